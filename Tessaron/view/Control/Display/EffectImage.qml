import QtQuick
import QtQuick.Layouts
import Tessaron

// An image, mostly an AppIcons glyph, drawn in its own colours or as a silhouette of one colour (how icons take the
// theme's colours), with an optional shadow under it. The icon of every button.
Item {
	id: mainItem

	property url imageSource: ""
	property var fillMode: Image.PreserveAspectFit
	property var colorizationColor
	property real imageWidth: width
	property real imageHeight: height
	property bool useColor: colorizationColor != undefined
	property bool shadowEnabled: false
	property bool isImageReady: false
	// Kept for callers: Qt 6.4's Image always shows nothing while a new source loads.
	property bool retainWhileLoading: true
	property alias status: image.status

	Image {
		id: image
		source: mainItem.imageSource
		fillMode: mainItem.fillMode
		width: mainItem.imageWidth
		height: mainItem.imageHeight
		Layout.preferredWidth: mainItem.imageWidth
		Layout.preferredHeight: mainItem.imageHeight
		sourceSize.width: width
		sourceSize.height: height
		anchors.centerIn: parent
		visible: !effect.effectEnabled
		onStatusChanged: mainItem.isImageReady = status === Image.Ready
	}
	GraphicEffect {
		id: effect
		property bool effectEnabled: mainItem.useColor
		enabled: effectEnabled
		visible: mainItem.useColor
		anchors.fill: image
		source: image
		colorization: effectEnabled ? 1.0 : 0.0
		colorizationColor: effectEnabled && mainItem.colorizationColor ? mainItem.colorizationColor : "black"
	}
	GraphicEffect {
		id: shadow
		enabled: mainItem.shadowEnabled
		visible: mainItem.shadowEnabled
		anchors.fill: image
		source: effect.effectEnabled ? effect : image
		shadowEnabled: true
		shadowColor: DefaultStyle.grey_1000
		shadowBlur: 0
		shadowOpacity: mainItem.shadowEnabled ? 0.7 : 0.0
		z: mainItem.z - 1
	}
}
