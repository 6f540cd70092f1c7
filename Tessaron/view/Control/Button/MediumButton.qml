import QtQuick
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The medium button size: the answers of dialogs and the actions of settings layouts.
Button {
	textSize: Typography.b2.pixelSize
	textWeight: Typography.b2.weight
	leftPadding: Utils.getSizeWithScreenRatio(16)
	rightPadding: Utils.getSizeWithScreenRatio(16)
	topPadding: Utils.getSizeWithScreenRatio(10)
	bottomPadding: Utils.getSizeWithScreenRatio(10)
	icon.width: Utils.getSizeWithScreenRatio(16)
	icon.height: Utils.getSizeWithScreenRatio(16)
}
