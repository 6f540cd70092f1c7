import QtQuick
import Tessaron

// The drop shadow of an opaque rounded rectangle, laid under it: the look of a ShadowLayer (the rectangle blurred
// 3.2 pixels wide), drawn as rings one pixel wide in the shade the blurred edge has there. A ShadowLayer keeps its
// blurred pieces in textures of their own, which the software rasteriser reads at great cost in every frame of the
// window, as much as a call tile's whole surface; these rings are plain rectangles that cost next to nothing.
Item {
	id: mainItem

	property Rectangle source
	property real strength: 0.5
	property color color: DefaultStyle.grey_1000

	anchors.fill: source
	z: -1

	Repeater {
		// The blurred edge's opacity at the middle of each ring of pixels, from the one inside the edge (seen through
		// the source's antialiased border) to the third outside it.
		model: [0.6285, 0.3715, 0.1587, 0.0381]
		Rectangle {
			required property real modelData
			required property int index
			anchors.fill: parent
			anchors.margins: -index
			radius: mainItem.source ? mainItem.source.radius + index : 0
			color: "transparent"
			border.width: 1
			border.color: Qt.rgba(mainItem.color.r, mainItem.color.g, mainItem.color.b,
				mainItem.color.a * mainItem.strength * modelData)
		}
	}
}
