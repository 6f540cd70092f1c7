import QtQuick
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The large button size: main actions of pages, the keys of the numeric pad.
Button {
	textSize: Typography.b1.pixelSize
	textWeight: Typography.b1.weight
	leftPadding: Utils.getSizeWithScreenRatio(20)
	rightPadding: Utils.getSizeWithScreenRatio(20)
	topPadding: Utils.getSizeWithScreenRatio(11)
	bottomPadding: Utils.getSizeWithScreenRatio(11)
	icon.width: Utils.getSizeWithScreenRatio(24)
	icon.height: Utils.getSizeWithScreenRatio(24)
}
