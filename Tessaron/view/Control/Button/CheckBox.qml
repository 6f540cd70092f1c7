import QtQuick
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A bare check box: a small rounded square outlined in the accent colour that fills and shows a tick when
// checked. Callers put their own label beside it.
Control.CheckBox {
	id: mainItem

	hoverEnabled: enabled

	indicator: Item {
		implicitWidth: Utils.getSizeWithScreenRatio(20)
		implicitHeight: Utils.getSizeWithScreenRatio(20)
		x: (mainItem.width - width) / 2
		y: (mainItem.height - height) / 2

		Rectangle {
			objectName: "square"
			anchors.fill: parent
			radius: Utils.getSizeWithScreenRatio(3)
			border.width: Utils.getSizeWithScreenRatio(2)
			border.color: mainItem.hovered || mainItem.activeFocus ? DefaultStyle.main1_600 : DefaultStyle.main1_500_main
			color: mainItem.checked ? DefaultStyle.main1_500_main : "transparent"

			EffectImage {
				objectName: "tick"
				anchors.fill: parent
				visible: mainItem.checked
				imageSource: AppIcons.check
				colorizationColor: DefaultStyle.grey_0
			}
		}
	}
	MouseArea {
		anchors.fill: parent
		z: 1
		hoverEnabled: true
		acceptedButtons: Qt.NoButton
		cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
	}
}
