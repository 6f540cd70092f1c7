import QtQuick
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The icon-only button: one colourised icon on a softly rounded background that lights up while hovered, pressed
// or focused. Compact actions beside other content (a contact row's call and message buttons).
Button {
	id: mainItem

	icon.width: Utils.getSizeWithScreenRatio(24)
	icon.height: Utils.getSizeWithScreenRatio(24)
	radius: Utils.getSizeWithScreenRatio(5)
	style: ButtonStyle.hoveredBackground()

	background: Rectangle {
		objectName: "buttonBackground"
		radius: mainItem.radius
		color: mainItem.pressed ? mainItem.pressedColor : mainItem.hovered || mainItem.hasNavigationFocus
			? mainItem.hoveredColor : mainItem.color
		border.color: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderColor : mainItem.borderColor
		border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
	}
	contentItem: EffectImage {
		imageSource: mainItem.icon.source
		imageWidth: mainItem.icon.width
		imageHeight: mainItem.icon.height
		colorizationColor: mainItem.pressed ? mainItem.pressedImageColor : mainItem.hovered ? mainItem.hoveredImageColor
			: mainItem.contentImageColor
	}
}
