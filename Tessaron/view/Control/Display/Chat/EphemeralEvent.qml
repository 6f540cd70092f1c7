import QtQuick
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A change of the ephemeral-message setting, in an outlined box with a countdown clock.
Rectangle {
	property var eventLogGui: null
	readonly property var core: eventLogGui ? eventLogGui.core : null

	anchors.centerIn: parent
	visible: !!core && core.handled
	width: row.width + Utils.getSizeWithScreenRatio(15)
	height: row.height + Utils.getSizeWithScreenRatio(15)
	radius: Utils.getSizeWithScreenRatio(10)
	border.width: Utils.getSizeWithScreenRatio(2)
	border.color: DefaultStyle.main2_200
	color: "transparent"

	Row {
		id: row
		anchors.centerIn: parent
		spacing: Utils.getSizeWithScreenRatio(5)
		EffectImage {
			anchors.verticalCenter: parent.verticalCenter
			width: Utils.getSizeWithScreenRatio(20)
			height: Utils.getSizeWithScreenRatio(20)
			imageSource: AppIcons.clockCountDown
			colorizationColor: DefaultStyle.main2_400
		}
		Text {
			id: message
			objectName: "ephemeralEventMessage"
			text: core ? core.eventDetails : ""
			font: Typography.p3
			color: DefaultStyle.main2_400
			wrapMode: Text.NoWrap
		}
	}
}
