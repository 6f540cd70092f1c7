import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import UtilsCpp
import ConstantsCpp
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The date picker: one month per page, from the current month to five years ahead, paged by its arrows or the
// keyboard; only today or a later day can be picked, and the picked day is selectedDate.
ListView {
	id: mainItem

	property var selectedDate
	property int currentMonth: calendarModel.monthAt(currentIndex) + 1
	property int currentYear: calendarModel.yearAt(currentIndex)

	// Local midnight of a date's day. Qt reads a date-time that falls on midnight UTC as a day of UTC, so every day
	// handed to the native helpers is made of its local numbers first.
	function dayOf(date) {
		return new Date(date.getFullYear(), date.getMonth(), date.getDate())
	}
	function isPickable(date) {
		return UtilsCpp.daysOffset(new Date(), date) >= 0
	}
	function pick(date) {
		if (isPickable(date))
			selectedDate = date
	}

	orientation: Qt.Horizontal
	snapMode: ListView.SnapOneItem
	clip: true
	highlightMoveDuration: 100
	keyNavigationEnabled: false
	// The page in view is the current page, whether reached by the arrows, the keyboard or a drag.
	highlightRangeMode: ListView.StrictlyEnforceRange
	preferredHighlightBegin: 0
	preferredHighlightEnd: width
	// The neighbouring months exist before they become current, so that paging moves the focus into them.
	cacheBuffer: width

	model: Control.CalendarModel {
		id: calendarModel
		from: new Date()
		to: UtilsCpp.addYears(new Date(), 5)
	}

	onCurrentYearChanged: console.debug("currentyear " + currentYear)
	onCurrentMonthChanged: console.debug("current month " + currentMonth)

	delegate: FocusScope {
		id: page

		readonly property bool isCurrentIndex: index === mainItem.currentIndex
		readonly property int pageYear: model.year
		readonly property int pageMonth: model.month

		width: mainItem.width
		height: mainItem.height

		onIsCurrentIndexChanged: if (isCurrentIndex) monthGrid.forceActiveFocus()

		ColumnLayout {
			anchors.fill: parent
			spacing: Utils.getSizeWithScreenRatio(18)

			RowLayout {
				Layout.fillWidth: true
				spacing: Utils.getSizeWithScreenRatio(38)
				Text {
					objectName: "monthTitle"
					text: UtilsCpp.toDateMonthAndYearString(new Date(page.pageYear, page.pageMonth, 15))
					font.pixelSize: Typography.p2l.pixelSize
					font.weight: Typography.p2l.weight
					font.capitalization: Font.Capitalize
				}
				Item {
					Layout.fillWidth: true
				}
				Button {
					id: previousButton
					objectName: "previousButton"
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
					icon.width: width
					icon.height: height
					style: ButtonStyle.noBackground()
					icon.source: AppIcons.leftArrow
					onClicked: if (mainItem.currentIndex > 0) --mainItem.currentIndex
				}
				Button {
					id: nextButton
					objectName: "nextButton"
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
					icon.width: width
					icon.height: height
					style: ButtonStyle.noBackground()
					icon.source: AppIcons.rightArrow
					onClicked: if (mainItem.currentIndex < mainItem.count - 1) ++mainItem.currentIndex
				}
			}
			ColumnLayout {
				Layout.fillWidth: true
				Layout.fillHeight: true
				spacing: Utils.getSizeWithScreenRatio(12)

				Control.DayOfWeekRow {
					Layout.fillWidth: true
					locale: monthGrid.locale
					delegate: Text {
						text: model.shortName
						color: DefaultStyle.main2_400
						horizontalAlignment: Text.AlignHCenter
						verticalAlignment: Text.AlignVCenter
						font.pixelSize: Utils.getSizeWithScreenRatio(12)
						font.weight: Utils.getSizeWithScreenRatio(300)
					}
				}
				Control.MonthGrid {
					id: monthGrid
					objectName: "monthGrid"
					Layout.fillWidth: true
					Layout.fillHeight: true
					year: page.pageYear
					month: page.pageMonth
					locale: Qt.locale(ConstantsCpp.DefaultLocale)

					delegate: FocusScope {
						id: focusDay
						objectName: "focusDay"

						// The cell's day at local midnight, built from its numbers: the grid's own date is midnight UTC.
						readonly property var cellDate: new Date(model.year, model.month, model.day)
						readonly property bool isSelectedDay: mainItem.selectedDate
							? UtilsCpp.datesAreEqual(mainItem.dayOf(mainItem.selectedDate), cellDate)
							: false
						readonly property bool isToday: UtilsCpp.isCurrentDay(cellDate)

						activeFocusOnTab: true
						focus: (UtilsCpp.isCurrentMonth(cellDate) && isToday) || index === 0

						Keys.onPressed: event => {
							if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
								mainItem.pick(focusDay.cellDate)
								event.accepted = true
							} else if (event.key === Qt.Key_Left) {
								var previous = focusDay.nextItemInFocusChain(false)
								if (!previous || previous.objectName !== "focusDay")
									previousButton.clicked()
								else if (mainItem.isPickable(focusDay.cellDate))
									previous.forceActiveFocus()
							} else if (event.key === Qt.Key_Right) {
								var next = focusDay.nextItemInFocusChain()
								if (!next || next.objectName !== "focusDay")
									nextButton.clicked()
								else
									next.forceActiveFocus()
							}
						}

						MouseArea {
							id: hoveringArea
							anchors.fill: parent
							hoverEnabled: true
							acceptedButtons: Qt.LeftButton
							cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
							onPressed: focusDay.forceActiveFocus()
							onClicked: mainItem.pick(focusDay.cellDate)
						}
						Rectangle {
							objectName: "ring"
							anchors.centerIn: parent
							width: Utils.getSizeWithScreenRatio(30)
							height: Utils.getSizeWithScreenRatio(30)
							radius: Utils.getSizeWithScreenRatio(50)
							color: focusDay.isSelectedDay ? DefaultStyle.main1_500_main : "transparent"
							border.width: focusDay.activeFocus || hoveringArea.containsMouse ? 1 : 0
							// A token of the theme: the ring stays visible on a dark surface.
							border.color: DefaultStyle.main2_900
						}
						Text {
							objectName: "dayNumber"
							anchors.centerIn: parent
							wrapMode: Text.NoWrap
							text: UtilsCpp.toDateDayString(focusDay.cellDate)
							font.pixelSize: Utils.getSizeWithScreenRatio(12)
							font.weight: Utils.getSizeWithScreenRatio(300)
							color: focusDay.isSelectedDay ? DefaultStyle.grey_0 : focusDay.isToday
								? DefaultStyle.main1_500_main : UtilsCpp.dateisInMonth(focusDay.cellDate,
								mainItem.currentMonth, mainItem.currentYear) ? DefaultStyle.main2_700 : DefaultStyle.main2_400
						}
					}
				}
			}
		}
	}
}
