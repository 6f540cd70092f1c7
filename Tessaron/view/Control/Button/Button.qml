import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import CustomControls 1.0
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The base of every button: colours from a style preset (buttonStyle.js) with derived fallbacks, a pill background
// with an optional shadow, the keyboard-focus border, a veil while disabled and an icon, a label or both.
Control.Button {
	id: mainItem

	property var style
	property bool asynchronous: false
	property color disabledFilterColor: color.hslLightness > 0.5 ? DefaultStyle.grey_0 : DefaultStyle.grey_400
	property bool hasNavigationFocus: enabled && (activeFocus || hovered)
	property bool keyboardFocus: FocusHelper.keyboardFocus
	property color color: styleValue("color", "normal") || DefaultStyle.main1_500_main
	property color hoveredColor: styleValue("color", "hovered") || Qt.darker(color, 1.05)
	property color pressedColor: styleValue("color", "pressed") || Qt.darker(color, 1.1)
	property color checkedColor: styleValue("color", "checked") || styleValue("color", "pressed") || Qt.darker(color, 1.1)
	property bool shadowEnabled: false
	property int capitalization: Font.MixedCase
	property color backgroundColor: checkable && checked ? checkedColor : pressed ? pressedColor : hovered ? hoveredColor
		: color
	property bool underline: false
	property real textSize: Utils.getSizeWithScreenRatio(18)
	property real textWeight: Typography.b1.weight
	property color textColor: styleValue("text", "normal") || DefaultStyle.grey_0
	property color hoveredTextColor: styleValue("text", "hovered") || Qt.darker(textColor, 1.05)
	property color pressedTextColor: styleValue("text", "pressed") || Qt.darker(textColor, 1.1)
	property var textFormat: Text.AutoText
	property var textHAlignment: Text.AlignHCenter
	property color borderColor: styleValue("borderColor", "normal") || "transparent"
	property color keyboardFocusedBorderColor: styleValue("borderColor", "keybaordFocused") || DefaultStyle.main2_900
	property real borderWidth: Utils.getSizeWithScreenRatio(1)
	property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)
	property var contentImageColor: style && style.image ? style.image.normal : DefaultStyle.main2_600
	property var hoveredImageColor: styleValue("image", "hovered") || Qt.darker(contentImageColor, 1.05)
	property var checkedImageColor: styleValue("image", "checked") || Qt.darker(contentImageColor, 1.1)
	property var pressedImageColor: styleValue("image", "pressed") || Qt.darker(contentImageColor, 1.1)
	property color colorizationColor: checkable && checked ? checkedImageColor : pressed ? pressedImageColor : hovered
		? hoveredImageColor : contentImageColor
	property real radius: Math.ceil(height / 2)
	// The bold label on hover and press belongs to the text-only presets.
	readonly property bool boldWhenActive: !!style && (style.name === "noBackground" || style.name === "noBackgroundRed")

	// The value of one key of one entry of the style, or undefined when the style leaves it out.
	function styleValue(entry, key) {
		return mainItem.style && mainItem.style[entry] && mainItem.style[entry][key] ? mainItem.style[entry][key]
			: undefined
	}

	// The content and the paddings make the size; the background only follows it.
	implicitWidth: implicitContentWidth + leftPadding + rightPadding
	implicitHeight: implicitContentHeight + topPadding + bottomPadding
	hoverEnabled: enabled
	activeFocusOnTab: true
	ToolTip.visible: hovered && ToolTip.text.length > 0
	ToolTip.delay: 500
	icon.source: style && style.iconSource ? style.iconSource : ""
	spacing: Utils.getSizeWithScreenRatio(5)

	component ButtonText: Text {
		id: label
		text: mainItem.text
		textFormat: mainItem.textFormat
		horizontalAlignment: mainItem.textHAlignment
		verticalAlignment: Text.AlignVCenter
		// One line, cut with an ellipsis; without wrapping its natural width does not follow the width it is given.
		wrapMode: Text.NoWrap
		maximumLineCount: 1
		color: (mainItem.checkable && mainItem.checked) || mainItem.pressed ? mainItem.pressedTextColor : mainItem.hovered
			? mainItem.hoveredTextColor : mainItem.textColor
		font.pixelSize: mainItem.textSize
		font.weight: mainItem.boldWhenActive && (mainItem.hovered || mainItem.pressed) ? Font.Bold : mainItem.textWeight
		font.family: DefaultStyle.defaultFont
		font.capitalization: mainItem.capitalization
		font.underline: mainItem.underline
		ToolTip {
			parent: mainItem
			text: mainItem.text
			delay: 500
			visible: mainItem.hovered && label.implicitWidth > label.width
		}
	}
	component ButtonImage: EffectImage {
		imageSource: mainItem.icon.source
		imageWidth: mainItem.icon.width
		imageHeight: mainItem.icon.height
		colorizationColor: mainItem.colorizationColor
	}

	// The default background and content. Declared as types of their own: a background or content item holding an id
	// is made by every button, even by one that gives its own; without ids, only the one the button shows is made.
	component DefaultBackground: Item {
		Rectangle {
			id: buttonBackground
			objectName: "buttonBackground"
			anchors.fill: parent
			color: mainItem.backgroundColor
			radius: mainItem.radius
			border.color: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderColor : mainItem.borderColor
			border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
		}
		ButtonShadow {
			source: buttonBackground
			shown: mainItem.shadowEnabled
		}
	}
	// The label takes its natural width, cut where the button is too narrow for it.
	component ImageTextContent: Item {
		id: imageText
		implicitWidth: mainItem.icon.width + mainItem.spacing + imageTextLabel.implicitWidth
		implicitHeight: Math.max(mainItem.icon.height, imageTextLabel.implicitHeight)
		RowLayout {
			anchors.centerIn: parent
			spacing: mainItem.spacing
			ButtonImage {
				Layout.preferredWidth: mainItem.icon.width
				Layout.preferredHeight: mainItem.icon.height
			}
			ButtonText {
				id: imageTextLabel
				Layout.preferredWidth: Math.min(implicitWidth, imageText.width - mainItem.icon.width - 5)
			}
		}
	}
	component ImageContent: Item {
		ButtonImage {
			anchors.fill: parent
		}
		// The veil of a disabled icon, made when the button is first disabled.
		Loader {
			anchors.fill: parent
			active: !mainItem.enabled || item !== null
			visible: !mainItem.enabled
			sourceComponent: ButtonImage {
				colorizationColor: DefaultStyle.grey_0
				opacity: 0.5
			}
		}
	}

	background: Loader {
		asynchronous: mainItem.asynchronous
		sourceComponent: DefaultBackground {}
	}
	// A loader rather than a stack view: it keeps one item per kind of content just the same, and its implicit
	// size does not feed back into itself through the button's width.
	contentItem: Loader {
		readonly property Component imageTextContent: ImageTextContent {}
		readonly property Component textContent: ButtonText {}
		readonly property Component imageContent: ImageContent {}
		readonly property Component emptyContent: Item {}

		// The kind of content the button has (icon and label, label, icon, nothing); the same kind keeps its item,
		// whose bindings follow the new text and icon.
		sourceComponent: {
			const hasText = mainItem.text.length > 0
			const hasIcon = mainItem.icon.source.toString().length > 0
			return hasText && hasIcon ? imageTextContent : hasText ? textContent : hasIcon ? imageContent
				: emptyContent
		}
	}

	Rectangle {
		objectName: "disabledVeil"
		anchors.fill: parent
		z: 1
		color: mainItem.disabledFilterColor
		opacity: 0.5
		radius: mainItem.radius
		visible: !mainItem.enabled && mainItem.color.a !== 0
	}
	MouseArea {
		anchors.fill: parent
		z: 1
		hoverEnabled: true
		acceptedButtons: Qt.NoButton
		cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
	}
}
