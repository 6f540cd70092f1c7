import QtQuick
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The circular button: as high as it is wide, with a radius that always rounds it fully. Close crosses, expand
// arrows, play and pause of media bars.
Button {
	id: mainItem

	textSize: Typography.p1s.pixelSize
	textWeight: Typography.p1s.weight
	padding: Utils.getSizeWithScreenRatio(16)
	radius: width * 2
	height: width
}
