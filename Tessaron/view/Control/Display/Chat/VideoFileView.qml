import QtQuick
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The single video of a message as a dark tile with a play icon; a press opens it outside.
Rectangle {
	id: mainItem

	property var contentGui: null

	color: DefaultStyle.grey_1000

	EffectImage {
		anchors.centerIn: parent
		width: Utils.getSizeWithScreenRatio(24)
		height: Utils.getSizeWithScreenRatio(24)
		imageSource: AppIcons.playFill
		colorizationColor: DefaultStyle.main2_0
	}
	OverrideCursor {
		shape: Qt.PointingHandCursor
		active: pointerArea.containsMouse
	}
	MouseArea {
		id: pointerArea
		anchors.fill: parent
		enabled: mainItem.visible
		hoverEnabled: true
		acceptedButtons: Qt.LeftButton
		cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
		onPressed: mouse => {
			mouse.accepted = true
			if (mainItem.contentGui) mainItem.contentGui.core.lOpenFile()
		}
	}
}
