import QtQuick
import Tessaron

// The shadow of a button's background, made when the button first shows one, then kept: rings under an opaque
// background, the blurred layer under a see-through one (whose shadow is its border's, or none). Hidden, it stays
// rings: a button whose background clears when the pointer leaves does not make a layer each time.
Loader {
	id: mainItem

	property Rectangle source
	property bool shown: true

	anchors.fill: source
	z: -1
	active: shown || item !== null
	sourceComponent: !shown || source.color.a >= 1 ? ringed : layered

	Component {
		id: ringed
		RoundedShadow {
			objectName: "shadow"
			anchors.fill: undefined
			radius: mainItem.source.radius
			visible: mainItem.shown
		}
	}
	Component {
		id: layered
		ShadowLayer {
			objectName: "shadow"
			anchors.fill: undefined
			source: mainItem.source
			shown: mainItem.shown
		}
	}
}
