import QtQuick
import Qt5Compat.GraphicalEffects

// The one place where the interface's graphic effects are made: colourisation, masking and drop shadows of a
// source item, with the property names of Qt Quick's MultiEffect. Qt 6.4 has no MultiEffect, so this draws with
// the Qt5Compat effects; a later Qt can swap the inside of this file and keep every user unchanged.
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

	Item {
		id: content
		anchors.fill: parent
		visible: !mainItem.shadowEnabled

		Loader {
			anchors.fill: parent
			visible: mainItem.colorization > 0
			active: mainItem.shownOnce && (mainItem.colorization > 0 || item !== null)
			sourceComponent: ColorOverlay {
				source: mainItem.source
				color: mainItem.colorizationColor
			}
		}
		Loader {
			anchors.fill: parent
			visible: mainItem.colorization <= 0 && mainItem.maskSource !== null
			active: mainItem.shownOnce && ((mainItem.colorization <= 0 && mainItem.maskSource !== null) || item !== null)
			sourceComponent: OpacityMask {
				source: mainItem.source
				maskSource: mainItem.maskSource
			}
		}
		ShaderEffectSource {
			anchors.fill: parent
			visible: mainItem.colorization <= 0 && mainItem.maskSource === null
			sourceItem: mainItem.source
		}
	}
	Loader {
		anchors.fill: parent
		visible: mainItem.shadowEnabled
		active: mainItem.shownOnce && (mainItem.shadowEnabled || item !== null)
		sourceComponent: DropShadow {
			source: content
			transparentBorder: true
			radius: mainItem.shadowBlur * 32
			samples: Math.min(64, 1 + Math.ceil(radius) * 2)
			color: Qt.rgba(mainItem.shadowColor.r, mainItem.shadowColor.g, mainItem.shadowColor.b,
				mainItem.shadowColor.a * mainItem.shadowOpacity)
			horizontalOffset: mainItem.shadowHorizontalOffset
			verticalOffset: mainItem.shadowVerticalOffset
		}
	}
}
