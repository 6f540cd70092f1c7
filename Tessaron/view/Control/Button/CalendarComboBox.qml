import QtQuick
import QtQuick.Controls.Basic as Control
import UtilsCpp
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A date field with the combo box's look whose popup holds a month calendar; it shows the chosen day as a short
// text and closes as soon as the day changes. The day of the meeting form.
ComboBox {
	id: mainItem

	readonly property var selectedDate: calendar.selectedDate
	property alias calendar: calendar
	property alias contentText: contentText

	onSelectedDateChanged: popupItem.close()

	contentItem: Text {
		id: contentText
		anchors.fill: parent
		anchors.leftMargin: Utils.getSizeWithScreenRatio(15)
		verticalAlignment: Text.AlignVCenter
		horizontalAlignment: Text.AlignLeft
		font.pixelSize: Utils.getSizeWithScreenRatio(14)
		font.bold: true
		text: calendar.selectedDate ? UtilsCpp.formatDate(calendar.selectedDate, false, true, "ddd d, MMMM") : ""
	}

	popup: Control.Popup {
		id: popupItem
		x: 0
		y: mainItem.height
		width: Utils.getSizeWithScreenRatio(321)
		height: Utils.getSizeWithScreenRatio(270)
		closePolicy: Control.Popup.NoAutoClose
		topPadding: Utils.getSizeWithScreenRatio(25)
		bottomPadding: Utils.getSizeWithScreenRatio(24)
		leftPadding: Utils.getSizeWithScreenRatio(21)
		rightPadding: Utils.getSizeWithScreenRatio(19)

		onOpened: calendar.forceActiveFocus()

		background: Item {
			Rectangle {
				id: calendarBackground
				objectName: "calendarBackground"
				anchors.fill: parent
				color: DefaultStyle.grey_0
				radius: Utils.getSizeWithScreenRatio(16)
				border.color: DefaultStyle.main1_500_main
				border.width: calendar.activeFocus ? 1 : 0
			}
			RoundedShadow {
				source: calendarBackground
				strength: 0.1
				color: "black"
			}
		}
		contentItem: Calendar {
			id: calendar
		}
	}
}
