import QtQuick
import QtQuick.Layouts
import Tessaron

// An image, mostly an AppIcons glyph, drawn in its own colours or as a silhouette of one colour (how icons take the
// theme's colours), with an optional shadow under it. The icon of every button. An icon of the internal image
// provider in an opaque colour is painted by the provider, as TintedImage paints it: only other pictures or a
// translucent colour make a colourising effect, whose shaders are built and kept at the first one.
Item {
	id: mainItem

	property url imageSource: ""
	property var fillMode: Image.PreserveAspectFit
	property var colorizationColor
	property real imageWidth: width
	property real imageHeight: height
	property bool useColor: colorizationColor != undefined
	readonly property color _tint: useColor && colorizationColor ? colorizationColor : "black"
	readonly property bool _painted: useColor && _tint.a === 1 && imageSource.toString().startsWith(
		"image://internal/") && imageSource.toString().indexOf("?") < 0
	property bool shadowEnabled: false
	property bool isImageReady: false
	// Kept for callers: Qt 6.4's Image always shows nothing while a new source loads.
	property bool retainWhileLoading: true
	property alias status: image.status

	TintedImage {
		id: image
		imageSource: mainItem.imageSource
		tinted: mainItem._painted
		colorizationColor: mainItem._tint
		fillMode: mainItem.fillMode
		width: mainItem.imageWidth
		height: mainItem.imageHeight
		Layout.preferredWidth: mainItem.imageWidth
		Layout.preferredHeight: mainItem.imageHeight
		anchors.centerIn: parent
		visible: !mainItem.useColor || mainItem._painted
		onStatusChanged: mainItem.isImageReady = status === Image.Ready
	}
	// The colourised copy and the shadow are made once the icon that has them is shown, then kept.
	Loader {
		id: effect
		anchors.fill: image
		active: mainItem.useColor && !mainItem._painted && (mainItem.visible || item !== null)
		visible: mainItem.useColor && !mainItem._painted
		sourceComponent: GraphicEffect {
			source: image
			colorization: 1.0
			colorizationColor: mainItem.colorizationColor ? mainItem.colorizationColor : "black"
		}
	}
	Loader {
		anchors.fill: image
		z: -1
		active: mainItem.shadowEnabled && (mainItem.visible || item !== null)
		visible: mainItem.shadowEnabled
		sourceComponent: GraphicEffect {
			source: effect.item && mainItem.useColor && !mainItem._painted ? effect.item : image
			shadowEnabled: true
			shadowColor: DefaultStyle.grey_1000
			shadowBlur: 0
			shadowOpacity: 0.7
		}
	}
}
