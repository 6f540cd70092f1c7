import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The default account's meetings by month, one row per meeting (a day column on the first row of each day and a
// card), with "No meeting for today" in the current day's place when no meeting starts today. Keeps one selected
// meeting, follows the keyboard, scrolls to today on request, loads more rows at the end and turns a right click
// into a deletion request.
ListView {
	id: mainItem

	property string searchBarText
	property bool hoverEnabled: true
	property var selectedConference: null
	property var confToBeSelected: null
	property bool loading: false
	property real busyIndicatorSize: Utils.getSizeWithScreenRatio(60)
	property real _currentItemY: currentItem ? currentItem.y : 0

	signal meetingDeletionRequested(ConferenceInfoGui confInfo, bool canCancel)

	function selectIndex(index) {
		currentIndex = index
	}
	function resetSelections() {
		selectedConference = null
		currentIndex = -1
	}
	function scrollToCurrentDate() {
		currentIndex = -1
		confInfoProxy.selectData(confInfoProxy.getCurrentDateConfInfo())
		moveToCurrentItem()
	}
	function moveToCurrentItem() {
		if (currentIndex >= 0)
			positionViewAtIndex(currentIndex, ListView.Contain)
	}

	clip: true
	cacheBuffer: Math.trunc(height / 2)
	spacing: Utils.getSizeWithScreenRatio(8)
	highlightFollowsCurrentItem: false
	footer: Item {
		height: Utils.getSizeWithScreenRatio(38)
	}
	Control.ScrollBar.vertical: ScrollBar {
		rightPadding: Utils.getSizeWithScreenRatio(8)
		active: true
		interactive: true
		policy: mainItem.contentHeight > mainItem.height ? Control.ScrollBar.AlwaysOn : Control.ScrollBar.AlwaysOff
	}
	Behavior on contentY {
		NumberAnimation {
			id: moveAnimation
			duration: 500
			easing.type: Easing.OutExpo
			alwaysRunToEnd: true
		}
	}

	on_CurrentItemYChanged: {
		if (_currentItemY && moveAnimation.running)
			moveToCurrentItem()
	}
	onCurrentItemChanged: {
		moveToCurrentItem()
		if (currentItem)
			selectedConference = currentItem.itemGui
	}
	onCurrentIndexChanged: {
		if (currentIndex === -1)
			resetSelections()
	}
	onAtYEndChanged: {
		if (atYEnd)
			confInfoProxy.displayMore()
	}
	Component.onCompleted: confInfoProxy.invalidate()

	Keys.onPressed: event => {
		if (event.key === Qt.Key_Up) {
			selectIndex(currentIndex > 0 ? currentIndex - 1 : model.count - 1)
			event.accepted = true
		} else if (event.key === Qt.Key_Down) {
			selectIndex(currentIndex < model.count - 1 ? currentIndex + 1 : 0)
			event.accepted = true
		}
	}

	model: ConferenceInfoProxy {
		id: confInfoProxy
		filterText: mainItem.searchBarText
		filterType: ConferenceInfoProxy.None
		initialDisplayItems: Math.max(20, Math.round(2 * mainItem.height / Utils.getSizeWithScreenRatio(63)))
		displayItemsStep: Math.trunc(initialDisplayItems / 2)
		function selectData(confInfoGui) {
			mainItem.currentIndex = loadUntil(confInfoGui)
		}
		onModelAboutToBeReset: {
			mainItem.confToBeSelected = mainItem.selectedConference
			mainItem.loading = true
		}
		onModelReset: {
			mainItem.loading = false
			if (mainItem.confToBeSelected)
				selectData(mainItem.confToBeSelected)
			else
				selectData(getCurrentDateConfInfo())
		}
		onConferenceInfoUpdated: confInfoGui => selectData(confInfoGui)
	}

	section.property: "$sectionMonth"
	section.criteria: ViewSection.FullString
	section.delegate: Text {
		topPadding: Utils.getSizeWithScreenRatio(24)
		bottomPadding: Utils.getSizeWithScreenRatio(16)
		height: Utils.getSizeWithScreenRatio(29) + topPadding + bottomPadding
		wrapMode: Text.NoWrap
		text: section
		font.pixelSize: Utils.getSizeWithScreenRatio(20)
		font.weight: Utils.getSizeWithScreenRatio(800)
		font.capitalization: Font.Capitalize
	}

	BusyIndicator {
		anchors.horizontalCenter: mainItem.horizontalCenter
		visible: mainItem.loading
		width: mainItem.busyIndicatorSize
		height: visible ? mainItem.busyIndicatorSize : 0
		indicatorWidth: mainItem.busyIndicatorSize
		indicatorHeight: mainItem.busyIndicatorSize
		indicatorColor: DefaultStyle.main1_500_main
	}

	delegate: FocusScope {
		id: itemDelegate
		objectName: "meetingRow"
		property var itemGui: $modelData
		property var previousConfInfoGui: mainItem.model.getAt(index - 1)
		property var dateTime: itemGui.core ? itemGui.core.dateTime : UtilsCpp.getCurrentDateTime()
		property string day: UtilsCpp.toDateDayNameString(dateTime)
		property string dateString: UtilsCpp.toDateString(dateTime)
		property string previousDateString: previousConfInfoGui
		                                    ? UtilsCpp.toDateString(previousConfInfoGui.core ? previousConfInfoGui.core.dateTime
		                                                                                     : UtilsCpp.getCurrentDateTime())
		                                    : ""
		property bool isFirst: ListView.previousSection !== ListView.section
		property real topOffset: dateDay.visible && !isFirst ? Utils.getSizeWithScreenRatio(8) : 0
		property var endDateTime: itemGui.core ? itemGui.core.endDateTime : UtilsCpp.getCurrentDateTime()
		property bool haveModel: itemGui.core ? itemGui.core.haveModel : false
		property bool isCanceled: itemGui.core ? itemGui.core.state === TessaronEnums.ConferenceInfoState.Cancelled : false
		property bool isSelected: itemGui.core == mainItem.selectedConference?.core

		width: mainItem.width
		height: Utils.getSizeWithScreenRatio(63) + (!isFirst && dateDay.visible ? topOffset : 0)
		visible: !mainItem.loading
		enabled: haveModel

		RowLayout {
			id: delegateIn
			anchors.fill: parent
			anchors.topMargin: !itemDelegate.isFirst && dateDay.visible ? itemDelegate.topOffset : 0
			spacing: 0
			Item {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
				visible: !dateDay.visible
			}
			ColumnLayout {
				id: dateDay
				objectName: "dateDay"
				Layout.fillWidth: false
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
				Layout.minimumWidth: Utils.getSizeWithScreenRatio(32)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(51)
				spacing: 0
				visible: itemDelegate.previousDateString.length === 0
				         || itemDelegate.previousDateString !== itemDelegate.dateString
				Text {
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(19)
					Layout.alignment: Qt.AlignCenter
					text: itemDelegate.day.substring(0, 3) + '.'
					color: DefaultStyle.main2_500_main
					wrapMode: Text.NoWrap
					elide: Text.ElideNone
					font.pixelSize: Typography.p1.pixelSize
					font.weight: Typography.p1.weight
					font.capitalization: Font.Capitalize
				}
				Rectangle {
					id: dayNum
					objectName: "dayNum"
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(32)
					Layout.alignment: Qt.AlignCenter
					radius: height / 2
					property bool isCurrentDay: UtilsCpp.isCurrentDay(itemDelegate.dateTime)
					color: isCurrentDay ? DefaultStyle.main1_500_main : "transparent"
					Text {
						anchors.centerIn: parent
						verticalAlignment: Text.AlignVCenter
						horizontalAlignment: Text.AlignHCenter
						text: UtilsCpp.toDateDayString(itemDelegate.dateTime)
						color: dayNum.isCurrentDay ? DefaultStyle.grey_0 : DefaultStyle.main2_500_main
						wrapMode: Text.NoWrap
						font.pixelSize: Utils.getSizeWithScreenRatio(20)
						font.weight: Utils.getSizeWithScreenRatio(800)
					}
				}
				Item {
					Layout.fillHeight: true
				}
			}
			Item {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(265)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(63)
				Layout.leftMargin: Utils.getSizeWithScreenRatio(23)
				Rectangle {
					id: conferenceInfoDelegate
					objectName: "meetingCard"
					anchors.fill: parent
					anchors.rightMargin: 5
					radius: Utils.getSizeWithScreenRatio(10)
					color: itemDelegate.isSelected ? DefaultStyle.main2_200 : DefaultStyle.grey_0
					border.color: DefaultStyle.grey_200
					border.width: itemDelegate.haveModel ? 1 : 0
					visible: itemDelegate.haveModel || itemDelegate.ListView.isCurrentItem
					ColumnLayout {
						anchors.fill: parent
						anchors.leftMargin: Utils.getSizeWithScreenRatio(16)
						anchors.rightMargin: Utils.getSizeWithScreenRatio(16)
						anchors.topMargin: Utils.getSizeWithScreenRatio(10)
						anchors.bottomMargin: Utils.getSizeWithScreenRatio(10)
						spacing: Utils.getSizeWithScreenRatio(2)
						visible: itemDelegate.haveModel
						RowLayout {
							spacing: Utils.getSizeWithScreenRatio(8)
							EffectImage {
								imageSource: AppIcons.videoconference
								colorizationColor: DefaultStyle.main2_600
								Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
							}
							Text {
								objectName: "meetingSubject"
								Layout.fillWidth: true
								text: itemDelegate.itemGui.core ? itemDelegate.itemGui.core.subject : ""
								maximumLineCount: 1
								elide: Text.ElideRight
								font.pixelSize: Typography.p2.pixelSize
								font.weight: Typography.p2.weight
							}
						}
						Text {
							objectName: "meetingTime"
							text: itemDelegate.isCanceled
							      ? qsTr("meeting_info_cancelled")
							      : UtilsCpp.toDateHourString(itemDelegate.dateTime) + " - "
							        + UtilsCpp.toDateHourString(itemDelegate.endDateTime)
							color: itemDelegate.isCanceled ? DefaultStyle.danger_500_main : DefaultStyle.main2_500_main
							font.pixelSize: Typography.p1.pixelSize
							font.weight: Typography.p1.weight
						}
					}
				}
				Text {
					objectName: "noMeetingToday"
					anchors.fill: parent
					anchors.leftMargin: Utils.getSizeWithScreenRatio(16)
					anchors.rightMargin: Utils.getSizeWithScreenRatio(5)
					verticalAlignment: Text.AlignVCenter
					visible: !itemDelegate.haveModel
					text: qsTr("meetings_list_no_meeting_for_today")
					lineHeightMode: Text.FixedHeight
					lineHeight: Utils.getSizeWithScreenRatio(18)
					font.pixelSize: Typography.p2.pixelSize
					font.weight: Typography.p2.weight
				}
				MouseArea {
					id: mouseArea
					anchors.fill: parent
					visible: itemDelegate.haveModel
					hoverEnabled: mainItem.hoverEnabled
					acceptedButtons: Qt.LeftButton | Qt.RightButton
					cursorShape: itemDelegate.isCanceled ? Qt.ArrowCursor : Qt.PointingHandCursor
					onClicked: mouse => {
						if (mouse.button === Qt.RightButton) {
							deletePopup.x = mouse.x
							deletePopup.y = mouse.y
							deletePopup.open()
						} else if (!itemDelegate.isCanceled) {
							mainItem.selectIndex(index)
						}
					}
					Popup {
						id: deletePopup
						parent: mouseArea
						padding: Utils.getSizeWithScreenRatio(10)
						closePolicy: Control.Popup.CloseOnPressOutsideParent | Control.Popup.CloseOnPressOutside
						             | Control.Popup.CloseOnEscape
						contentItem: IconLabelButton {
							objectName: "deleteMeetingButton"
							property var isMeObj: UtilsCpp.isMe(itemDelegate.itemGui.core ? itemDelegate.itemGui.core.organizerAddress : "")
							property bool canCancel: isMeObj && isMeObj.value && !itemDelegate.isCanceled
							                         && UtilsCpp.daysOffset(new Date(), itemDelegate.endDateTime) >= 0
							style: ButtonStyle.hoveredBackgroundRed()
							icon.source: AppIcons.trashCan
							text: qsTr("meeting_info_delete")
							onClicked: {
								if (itemDelegate.itemGui) {
									mainItem.meetingDeletionRequested(itemDelegate.itemGui, canCancel)
									deletePopup.close()
								}
							}
						}
					}
				}
			}
		}
	}
}
