import QtQuick
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The small button size: compact actions such as copy buttons and the skip link of the welcome pages.
Button {
	textSize: Typography.b3.pixelSize
	textWeight: Typography.b3.weight
	leftPadding: Utils.getSizeWithScreenRatio(12)
	rightPadding: Utils.getSizeWithScreenRatio(12)
	topPadding: Utils.getSizeWithScreenRatio(6)
	bottomPadding: Utils.getSizeWithScreenRatio(6)
	icon.width: Utils.getSizeWithScreenRatio(14)
	icon.height: Utils.getSizeWithScreenRatio(14)
}
