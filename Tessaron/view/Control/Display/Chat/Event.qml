import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A conversation event (joined, left, subject, security...) as a centred line between two rules, with its time.
RowLayout {
	id: mainItem

	property var eventLogGui: null
	readonly property var core: eventLogGui ? eventLogGui.core : null

	height: Utils.getSizeWithScreenRatio(40)
	visible: !!core && core.handled
	spacing: 0

	Rectangle {
		Layout.fillWidth: true
		Layout.preferredHeight: 1
		color: DefaultStyle.main2_200
	}
	ColumnLayout {
		Layout.leftMargin: Utils.getSizeWithScreenRatio(20)
		Layout.rightMargin: Utils.getSizeWithScreenRatio(20)
		Layout.alignment: Qt.AlignVCenter
		spacing: 0
		Text {
			id: message
			objectName: "eventMessage"
			Layout.alignment: Qt.AlignHCenter
			horizontalAlignment: Text.AlignHCenter
			text: mainItem.core ? mainItem.core.eventDetails : ""
			font: Typography.p3
			color: mainItem.core && mainItem.core.important ? DefaultStyle.danger_500_main : DefaultStyle.main2_500_main
		}
		Text {
			id: date
			objectName: "eventDate"
			Layout.alignment: Qt.AlignHCenter
			horizontalAlignment: Text.AlignHCenter
			text: mainItem.core ? UtilsCpp.toDateTimeString(mainItem.core.timestamp) : ""
			font: Typography.p3
			color: DefaultStyle.main2_500_main
		}
	}
	Rectangle {
		Layout.fillWidth: true
		Layout.preferredHeight: 1
		color: DefaultStyle.main2_200
	}
}
