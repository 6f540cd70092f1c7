import QtQuick
import Tessaron

// The drop shadow of one item of a control, laid under it. It is shown and hidden through its visibility and
// opacity, never through the effect's own shadow switch, the way every shadow of the interface is switched.
GraphicEffect {
	property bool shown: true
	property real strength: 0.5

	anchors.fill: source
	z: -1
	shadowEnabled: true
	shadowColor: DefaultStyle.grey_1000
	shadowBlur: 0.1
	shadowOpacity: shown ? strength : 0.0
	shadowOnly: true
	// An opaque rectangle hides the shadow inside its rounded corners and its border.
	coveredInset: source instanceof Rectangle && source.color.a >= 1 && source.opacity >= 1
		? source.radius + source.border.width : -1
	enabled: shown
	visible: shown
}
