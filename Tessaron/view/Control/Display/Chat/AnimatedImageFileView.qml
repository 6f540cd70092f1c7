import QtQuick
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The single animation of a message, playing from the file on disk. It is decoded at its natural size: its holder
// gives it only animations within the decode cap (utils.js animationFitsDecodeCap). A press opens the file.
AnimatedImage {
	id: mainItem

	property var contentGui: null

	mipmap: false
	autoTransform: true
	fillMode: Image.PreserveAspectFit
	source: contentGui && UtilsCpp.isAnimatedImage(contentGui.core.filePath)
		? Utils.getUriFromSystemPath(contentGui.core.filePath) : ""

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
