import QtQuick
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The popup the module's popups and dialogs derive from: no padding, a card in the window's background colour with
// a coloured strip showing under its bottom edge and a faint shadow, and a hover flag for the popups that pause or
// reveal things under the pointer. Opening, placement, modality and closing are left to each user.
Control.Popup {
	id: mainItem

	property color underlineColor: DefaultStyle.main1_500_main
	property real radius: Utils.getSizeWithScreenRatio(16)
	// Follows the pointer over the card; a user that replaces the background has no hover flag.
	readonly property bool hovered: !!background && background.cardHovered === true

	padding: 0

	background: Item {
		readonly property bool cardHovered: hoverArea.containsMouse

		// The strip is two pixels taller than the card, which hides all of it but its bottom edge.
		Rectangle {
			objectName: "underline"
			width: mainItem.width
			height: mainItem.height + Utils.getSizeWithScreenRatio(2)
			color: mainItem.underlineColor
			radius: mainItem.radius
		}
		// The card's faint shadow, over the strip and under the card: three rounded rings around it, the steps of a
		// Gaussian blur of 1.6 px at a tenth of the shadow's colour, 1 px apart. Plain rectangles: a blur drew
		// textures of the card's size at each change of its size, most of the cost of a popup's first opening.
		component ShadowRing: Rectangle {
			property int spread
			property real strength
			readonly property color shade: DefaultStyle.grey_1000
			x: -spread
			y: -spread
			width: mainItem.width + 2 * spread
			height: mainItem.height + 2 * spread
			radius: mainItem.radius + spread
			color: Qt.rgba(shade.r, shade.g, shade.b, strength)
		}
		ShadowRing {
			spread: 1
			strength: 0.0207
		}
		ShadowRing {
			spread: 2
			strength: 0.0115
		}
		ShadowRing {
			spread: 3
			strength: 0.006
		}
		Rectangle {
			id: card
			objectName: "card"
			width: mainItem.width
			height: mainItem.height
			radius: mainItem.radius
			color: DefaultStyle.grey_0
			border.color: DefaultStyle.grey_0
			border.width: 1
		}
		// Takes the presses on the card, so that they do nothing.
		MouseArea {
			id: hoverArea
			anchors.fill: parent
			hoverEnabled: true
		}
	}
}
