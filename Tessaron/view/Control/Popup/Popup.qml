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
		// The card's faint shadow, over the strip and under the card: rings around it at a tenth of the shadow's colour,
		// the steps of a Gaussian blur (sigma 1.6 px, uncut) 1 px apart; the card's antialiased edge shows the first
		// step, not the deeper shade of the blur inside it. A blur drew textures of the card's size at each change of
		// its size, most of the cost of a popup's first opening.
		RoundedShadow {
			source: card
			strength: 0.1
			shades: [0.378, 0.378, 0.175, 0.06]
			z: 0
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
