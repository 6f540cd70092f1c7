import QtQuick
import Tessaron

// The drop shadow of an opaque rounded rectangle or disc, laid under it: the look of a ShadowLayer (the shape
// blurred), drawn as rings one pixel wide in the shade the blurred edge has there. A ShadowLayer blurs the shape into
// textures of their own when it first shows, and the software rasteriser reads them in every frame of the window: for
// a large shape, as much as a call tile's whole surface. The rings are plain rectangles: a frame costs their edges
// (for a small disc, about what its blurred pieces cost), and they show at once and keep no texture.
Item {
	id: mainItem

	property Item source
	// The corners' radius of the shape the source shows.
	property real radius: source instanceof Rectangle ? source.radius : 0
	property real strength: 0.5
	property color color: DefaultStyle.grey_1000
	// How wide the blur spreads the edge, in pixels: a ShadowLayer's shadowBlur times 32.
	property real blur: 3.2
	// The opacity of each ring, the first one just inside the source's edge (seen through its antialiased border), the
	// next ones a pixel further out each: the blurred edge's opacity at the middle of that ring of pixels, the taps of
	// the blur's shader (shadowBlur.frag) summed over the source's side of the edge. A ring fainter than half a level
	// of the colour is left out.
	property var shades: {
		const step = blur / 16
		let total = 0
		for (let i = -16; i <= 16; ++i)
			total += Math.exp(-i * i / 128)
		const found = []
		for (let ring = 0; ring - 0.5 < blur; ++ring) {
			let covered = 0
			for (let i = -16; i <= 16; ++i)
				covered += Math.exp(-i * i / 128) * Math.min(1, Math.max(0, 1 - ring - i * step))
			const shade = covered / total
			if (shade * strength * color.a * 255 < 0.5)
				break
			found.push(shade)
		}
		return found
	}

	anchors.fill: source
	z: -1

	Repeater {
		model: mainItem.shades
		Rectangle {
			required property real modelData
			required property int index
			anchors.fill: parent
			anchors.margins: -index
			radius: mainItem.radius + index
			color: "transparent"
			border.width: 1
			border.color: Qt.rgba(mainItem.color.r, mainItem.color.g, mainItem.color.b,
				mainItem.color.a * mainItem.strength * modelData)
		}
	}
}
