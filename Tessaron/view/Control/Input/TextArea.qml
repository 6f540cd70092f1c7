import QtQuick
import UtilsCpp
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The multi-line text input: a placeholder while empty and unfocused, a slot for items drawn behind the text, and a
// rich-text display mode whose links start calls (SIP addresses) or open in the desktop's browser or mail client.
TextEdit {
	id: mainItem

	property string placeholderText: ""
	property real placeholderPixelSize: Typography.p1.pixelSize
	property real placeholderWeight: Typography.p1.weight
	property color placeholderTextColor: color
	property alias background: background.data
	property bool hoverEnabled: true
	property bool hovered: (mouseArea.hoverEnabled && mouseArea.containsMouse)
		|| (displayAsRichText && formattedText.hoveredLink.length > 0)
	property bool displayAsRichText: false
	// The text is encoded only for the rich-text display, the one reader of the result.
	property var encodeTextObj: displayAsRichText ? UtilsCpp.encodeTextToQmlRichFormat(text) : null
	property string richFormatText: encodeTextObj && encodeTextObj.value ? encodeTextObj.value : ""
	property color textAreaColor

	// SIP addresses start a call; only web and mail links leave the application, other schemes are ignored.
	function activateLink(link) {
		const kind = Utils.linkKind(link)
		if (kind === "call")
			UtilsCpp.createCall(link)
		else if (kind === "open")
			Qt.openUrlExternally(link)
	}

	topPadding: Utils.getSizeWithScreenRatio(5)
	bottomPadding: Utils.getSizeWithScreenRatio(5)
	activeFocusOnTab: true
	KeyNavigation.priority: KeyNavigation.BeforeItem

	Component.onCompleted: {
		textAreaColor = color
		if (displayAsRichText)
			color = "transparent"
	}

	Item {
		id: background
		anchors.fill: parent
		z: -1
	}
	MouseArea {
		id: mouseArea
		anchors.fill: parent
		enabled: mainItem.hoverEnabled
		hoverEnabled: mainItem.hoverEnabled
		acceptedButtons: Qt.NoButton
		cursorShape: mainItem.hovered ? Qt.IBeamCursor : Qt.ArrowCursor
	}
	Text {
		objectName: "placeholder"
		x: mainItem.leftPadding
		anchors.verticalCenter: parent.verticalCenter
		visible: mainItem.text.length === 0 && !mainItem.activeFocus
		text: mainItem.placeholderText
		color: mainItem.placeholderTextColor
		font.pixelSize: mainItem.placeholderPixelSize
		font.weight: mainItem.placeholderWeight
	}
	Text {
		id: formattedText
		objectName: "formattedText"
		anchors.fill: parent
		visible: mainItem.displayAsRichText && mainItem.richFormatText.length > 0
		focus: false
		text: mainItem.richFormatText
		textFormat: Text.RichText
		wrapMode: mainItem.wrapMode
		font: mainItem.font
		color: mainItem.textAreaColor
		onLinkActivated: link => mainItem.activateLink(link)
	}
}
