import QtQuick

// The one place where the interface's graphic effects are made: colourisation, masking and drop shadows of a
// source item, with the property names of Qt Quick's MultiEffect. Qt 6.4 has no MultiEffect, so this draws with
// shaders of its own, compiled with the program; a later Qt can swap the inside of this file and keep every user
// unchanged. None of Qt5Compat's effects is used: loading their module loads Qt's shader compiler, whose tables
// alone keep 7 MB in memory from the start, and its DropShadow keeps 16 MB more once it has built its shaders.
Item {
	id: mainItem

	property Item source
	property Item maskSource
	// 0 draws the source in its own colours, anything above draws it entirely in colorizationColor.
	property real colorization: 0.0
	property color colorizationColor: "black"
	property bool shadowEnabled: false
	property color shadowColor: "black"
	// 0 to 1, as in MultiEffect whose largest blur is 32 pixels.
	property real shadowBlur: 1.0
	property real shadowOpacity: 1.0
	property real shadowHorizontalOffset: 0
	property real shadowVerticalOffset: 0
	// Only the shadow, under a source that draws itself: the effect does not draw a copy of it.
	property bool shadowOnly: false
	// How far inside its edges the source hides what lies under it (an opaque rounded rectangle: its corner radius),
	// negative when it hides nothing. The shadow is not drawn there: a frame of a large card then costs its edges.
	property real coveredInset: -1

	// One part of the blurred shadow, kept in a texture of its own.
	component ShadowPiece: ShaderEffectSource {
		property rect area
		visible: area.width > 0 && area.height > 0
		x: sourceItem.x + area.x
		y: sourceItem.y + area.y
		width: area.width
		height: area.height
		sourceRect: area
		hideSource: true
	}

	// Set when the item is first on screen. Each effect builds its shaders when it is created: one is made when it is
	// first needed on screen (never for a closed popup or an icon without colour), then kept and only hidden.
	property bool shownOnce: false
	onVisibleChanged: {
		if (visible)
			shownOnce = true
	}
	Component.onCompleted: {
		if (visible)
			shownOnce = true
	}

	// Under the content: its shape blurred across, then down and painted in the shadow's colour, moved by the offsets.
	Loader {
		anchors.fill: parent
		visible: mainItem.shadowEnabled
		active: mainItem.shownOnce && (mainItem.shadowEnabled || item !== null)
		sourceComponent: Item {
			id: shadow
			// As in MultiEffect, whose largest blur is 32 pixels; the textures leave room around the content for it.
			readonly property real radius: Math.max(0, mainItem.shadowBlur) * 32
			readonly property real margin: Math.ceil(radius) + 1
			readonly property real paddedWidth: content.width + 2 * margin
			readonly property real paddedHeight: content.height + 2 * margin
			readonly property color tint: mainItem.shadowColor

			ShaderEffectSource {
				id: shape
				opacity: 0
				sourceItem: mainItem.shadowOnly ? mainItem.source : content
				sourceRect: Qt.rect(-shadow.margin, -shadow.margin, shadow.paddedWidth, shadow.paddedHeight)
			}
			ShaderEffect {
				id: across
				width: shadow.paddedWidth
				height: shadow.paddedHeight
				property var source: shape
				property vector2d delta: Qt.vector2d(shadow.radius / 16 / Math.max(1, width), 0)
				property vector4d paint: Qt.vector4d(1, 1, 1, 1)
				fragmentShader: "qrc:/data/shaders/shadowBlur.frag.qsb"
			}
			ShaderEffectSource {
				id: blurredAcross
				opacity: 0
				sourceItem: across
				hideSource: true
			}
			ShaderEffect {
				id: down
				x: -shadow.margin + mainItem.shadowHorizontalOffset
				y: -shadow.margin + mainItem.shadowVerticalOffset
				width: shadow.paddedWidth
				height: shadow.paddedHeight
				property var source: blurredAcross
				property vector2d delta: Qt.vector2d(0, shadow.radius / 16 / Math.max(1, height))
				readonly property real strength: shadow.tint.a * mainItem.shadowOpacity
				property vector4d paint: Qt.vector4d(shadow.tint.r * strength, shadow.tint.g * strength,
					shadow.tint.b * strength, strength)
				fragmentShader: "qrc:/data/shaders/shadowBlur.frag.qsb"
			}
			// The blurred shadow in the places where it shows, each kept in a texture of its own: a frame that
			// changes nothing under the shadow draws them as pictures instead of blurring again. A band along each
			// side of what the source hides; when it hides nothing, that is an empty line at the bottom, and the band
			// above it is the whole shadow.
			readonly property rect hidden: {
				const inset = mainItem.coveredInset
				const left = Math.max(0, inset - down.x), top = Math.max(0, inset - down.y)
				const right = Math.min(paddedWidth, content.width - inset - down.x)
				const bottom = Math.min(paddedHeight, content.height - inset - down.y)
				return inset < 0 || right <= left || bottom <= top ? Qt.rect(0, paddedHeight, paddedWidth, 0)
					: Qt.rect(left, top, right - left, bottom - top)
			}
			ShadowPiece {
				sourceItem: down
				area: Qt.rect(0, 0, shadow.paddedWidth, shadow.hidden.y)
			}
			ShadowPiece {
				sourceItem: down
				area: Qt.rect(0, shadow.hidden.y + shadow.hidden.height, shadow.paddedWidth,
					shadow.paddedHeight - shadow.hidden.y - shadow.hidden.height)
			}
			ShadowPiece {
				sourceItem: down
				area: Qt.rect(0, shadow.hidden.y, shadow.hidden.x, shadow.hidden.height)
			}
			ShadowPiece {
				sourceItem: down
				area: Qt.rect(shadow.hidden.x + shadow.hidden.width, shadow.hidden.y,
					shadow.paddedWidth - shadow.hidden.x - shadow.hidden.width, shadow.hidden.height)
			}
		}
	}
	Item {
		id: content
		anchors.fill: parent
		visible: !mainItem.shadowOnly

		// A picture is a texture already and the effects read it as it is; any other item is drawn into a texture
		// first. Drawn as it is when no effect applies.
		readonly property bool plain: mainItem.colorization <= 0 && mainItem.maskSource === null
		readonly property Item texture: mainItem.source instanceof Image && !plain ? mainItem.source : sourceTexture

		// Refers to the source only while it is drawn: a source referred to is drawn into a layer of its own.
		ShaderEffectSource {
			id: sourceTexture
			anchors.fill: parent
			opacity: content.plain ? 1 : 0
			sourceItem: content.visible && (content.plain || !(mainItem.source instanceof Image)) ? mainItem.source
				: null
		}
		Loader {
			anchors.fill: parent
			visible: mainItem.colorization > 0
			active: mainItem.shownOnce && (mainItem.colorization > 0 || item !== null)
			sourceComponent: ShaderEffect {
				readonly property var source: content.texture
				readonly property color color: mainItem.colorizationColor
				fragmentShader: "qrc:/data/shaders/colorize.frag.qsb"
			}
		}
		Loader {
			anchors.fill: parent
			visible: mainItem.colorization <= 0 && mainItem.maskSource !== null
			active: mainItem.shownOnce && ((mainItem.colorization <= 0 && mainItem.maskSource !== null) || item !== null)
			sourceComponent: Item {
				ShaderEffectSource {
					id: maskTexture
					anchors.fill: parent
					opacity: 0
					sourceItem: mainItem.maskSource instanceof Image ? null : mainItem.maskSource
				}
				ShaderEffect {
					anchors.fill: parent
					readonly property var source: content.texture
					readonly property var maskSource: mainItem.maskSource instanceof Image ? mainItem.maskSource
						: maskTexture
					fragmentShader: "qrc:/data/shaders/opacityMask.frag.qsb"
				}
			}
		}
	}
}
