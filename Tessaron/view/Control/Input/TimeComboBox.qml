import QtQuick
import QtQuick.Controls.Basic as Control
import UtilsCpp
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The time picker of the meeting form: an editable "hh:mm" field and a list of the day's half hours. The value is
// a full date-time whose date is kept, held between an optional earliest and latest time of day.
ComboBox {
	id: mainItem

	property var selectedDateTime
	readonly property string selectedTimeString: selectedDateTime ? Qt.formatDateTime(selectedDateTime, "hh:mm") : ""
	property int selectedHour: toNumber(timeInput.hour)
	property int selectedMin: toNumber(timeInput.min)
	property alias contentText: timeInput
	property var minTime
	property var maxTime

	function toNumber(text) {
		var number = parseInt(text, 10)
		return isNaN(number) ? 0 : number
	}
	function isSet(limit) {
		return limit !== undefined && limit !== null
	}
	// The value's day with another time. Qt reads a date-time that falls on midnight UTC as a day of UTC: noon of
	// the local day is read as that day in every time zone.
	function atTime(dateTime, hour, minute) {
		var day = new Date(dateTime.getFullYear(), dateTime.getMonth(), dateTime.getDate(), 12)
		return UtilsCpp.createDateTime(day, hour, minute)
	}
	function commitTypedTime() {
		if (selectedDateTime)
			selectedDateTime = atTime(selectedDateTime, timeInput.hour, timeInput.min)
	}
	// Brings the time of day between the limits; only the time of a limit is taken, the value keeps its date.
	function clampTime() {
		if (!selectedDateTime)
			return
		var limit = null
		if (isSet(minTime) && UtilsCpp.timeOffset(minTime, selectedDateTime) < 0)
			limit = minTime
		if (isSet(maxTime) && UtilsCpp.timeOffset(maxTime, limit ? limit : selectedDateTime) > 0)
			limit = maxTime
		if (!limit)
			return
		var clamped = atTime(selectedDateTime, limit.getHours(), limit.getMinutes())
		if (clamped.getTime() !== selectedDateTime.getTime())
			selectedDateTime = clamped
	}

	indicatorRightMargin: Utils.getSizeWithScreenRatio(10)
	editable: true
	listView.model: 48
	listView.height: Math.min(Utils.getSizeWithScreenRatio(204), listView.contentHeight)
	popup.height: Math.min(Utils.getSizeWithScreenRatio(204), listView.contentHeight)
	popup.width: Utils.getSizeWithScreenRatio(73)
	popup.closePolicy: Control.Popup.CloseOnPressOutsideParent | Control.Popup.CloseOnPressOutside

	onSelectedDateTimeChanged: clampTime()

	Connections {
		target: mainItem.popup
		function onOpened() {
			timeInput.forceActiveFocus()
		}
	}

	listView.delegate: Text {
		id: entry
		readonly property int hour: Math.floor(index / 2)
		readonly property int minute: index % 2 === 0 ? 0 : 30
		readonly property var entryDateTime: UtilsCpp.createDateTime(new Date(), hour, minute)
		readonly property bool shown: !mainItem.isSet(mainItem.minTime)
			|| UtilsCpp.timeOffset(mainItem.minTime, entryDateTime) > 0

		width: mainItem.width
		height: shown ? Utils.getSizeWithScreenRatio(25) : 0
		visible: shown
		text: Qt.formatDateTime(entryDateTime, "hh:mm")
		horizontalAlignment: Text.AlignHCenter
		verticalAlignment: Text.AlignVCenter
		font.pixelSize: Typography.p1.pixelSize
		font.weight: Typography.p1.weight

		MouseArea {
			id: entryArea
			anchors.fill: parent
			hoverEnabled: true
			cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
			onClicked: {
				mainItem.listView.currentIndex = index
				mainItem.selectedDateTime = mainItem.atTime(mainItem.selectedDateTime, entry.hour, entry.minute)
				mainItem.popup.close()
			}
			Rectangle {
				anchors.fill: parent
				visible: entryArea.containsMouse
				z: -1
				color: DefaultStyle.main2_200
			}
		}
	}

	contentItem: TextInput {
		id: timeInput
		readonly property string hour: text.split(":")[0]
		readonly property string min: text.split(":").length > 1 ? text.split(":")[1] : ""

		inputMask: "00:00"
		validator: IntValidator {}
		horizontalAlignment: TextInput.AlignHCenter
		verticalAlignment: TextInput.AlignVCenter
		color: DefaultStyle.main2_600
		font.family: DefaultStyle.defaultFont
		font.pixelSize: Typography.p2l.pixelSize
		font.weight: Typography.p2l.weight
		text: mainItem.selectedTimeString

		onActiveFocusChanged: {
			if (activeFocus) {
				selectAll()
			} else {
				mainItem.listView.currentIndex = -1
				mainItem.commitTypedTime()
			}
		}
		onFocusChanged: {
			if (!focus) {
				mainItem.commitTypedTime()
				console.debug("set time " + hour + " " + min)
			}
		}
		Keys.onPressed: event => {
			if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return)
				timeInput.focus = false
		}
	}
}
