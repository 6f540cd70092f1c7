import QtQuick
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// One text content of a message: the rich text its core made (markup from the peer escaped, links and mentions,
// the searched part in bold), selectable, drawn large when it holds emojis only. Links act by kind: addresses
// call, mentions open the contact, web and mail links open outside; any other link is only shown.
TextEdit {
	id: mainItem

	property var contentGui: null
	property string searchedTextPart: ""
	property string lastTextSelected: ""
	readonly property var core: contentGui ? contentGui.core : null

	function activateLink(link) {
		const kind = Utils.linkKind(link)
		if (kind === "call")
			UtilsCpp.createCall(link)
		else if (kind === "mention")
			UtilsCpp.openContactAtAddress(link.substring(8))
		else if (kind === "open")
			Qt.openUrlExternally(link)
	}

	visible: !!core && core.isText
	text: core ? core.richFormatText : ""
	textFormat: Text.RichText
	wrapMode: TextEdit.Wrap
	textMargin: 0
	readOnly: true
	selectByMouse: true
	color: DefaultStyle.main2_700
	// The program's font, whose missing glyphs (emoji) come from the bundled colour emoji font.
	font.family: DefaultStyle.defaultFont
	font.pixelSize: core && UtilsCpp.isOnlyEmojis(core.utf8Text) ? Typography.h1.pixelSize : Typography.p1.pixelSize
	font.weight: Typography.p1.weight

	onSearchedTextPartChanged: if (core) core.setSearchedTextPart(searchedTextPart)
	onCoreChanged: if (core && searchedTextPart.length > 0) core.setSearchedTextPart(searchedTextPart)
	onSelectedTextChanged: if (selectedText.length > 0) lastTextSelected = selectedText
	onActiveFocusChanged: if (activeFocus) lastTextSelected = ""
	onLinkActivated: link => activateLink(link)

	OverrideCursor {
		shape: Qt.IBeamCursor
		active: mainItem.visible && mouseArea.containsMouse
	}
	OverrideCursor {
		shape: Qt.PointingHandCursor
		active: mainItem.visible && mouseArea.containsMouse && mainItem.hoveredLink.length > 0
	}

	MouseArea {
		id: mouseArea
		anchors.fill: parent
		hoverEnabled: true
		propagateComposedEvents: true
		scrollGestureEnabled: false
		acceptedButtons: Qt.LeftButton
		cursorShape: mainItem.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.IBeamCursor
		onPressed: mouse => mouse.accepted = false
	}
}
