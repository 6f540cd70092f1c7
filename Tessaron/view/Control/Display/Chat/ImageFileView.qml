import QtQuick
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The single picture of a message, large: the thumbnail the provider made of it, never the file itself. A press
// opens the file.
Image {
	id: mainItem

	property var contentGui: null

	mipmap: false
	autoTransform: true
	fillMode: Image.PreserveAspectFit
	source: contentGui && contentGui.core.thumbnail ? contentGui.core.thumbnail : ""

	OverrideCursor {
		shape: Qt.PointingHandCursor
		active: pointerArea.containsMouse
	}
	MouseArea {
		id: pointerArea
		anchors.fill: parent
		hoverEnabled: true
		acceptedButtons: Qt.LeftButton
		propagateComposedEvents: true
		cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
		onPressed: mouse => {
			mouse.accepted = true
			if (mainItem.contentGui) mainItem.contentGui.core.lOpenFile()
		}
	}
}
