import QtQuick
import Tessaron

// The side-panel content that shows the call's conversation.
CallPanelContent {
	id: chatContent
	objectName: "chatPanel"
	property CallGui call: null
	property var chat: null
	readonly property Item chatHeader: chatView.item && chatView.item.callHeaderContent
		? chatView.item.callHeaderContent : null
	// The conversation view belongs to the conversations interface, reached by its address.
	contentItem: Item {
		implicitHeight: chatContent.panelHeight
		Loader {
			id: chatView
			anchors.fill: parent
			source: "qrc:/qt/qml/Tessaron/view/Page/Form/Chat/SelectedChatView.qml"
			onLoaded: {
				item.call = Qt.binding(() => chatContent.call)
				item.chat = Qt.binding(() => chatContent.chat)
				item.forceActiveFocus()
				if (item.callHeaderContent)
					chatContent.panel.customHeaderButtons = item.callHeaderContent
			}
		}
	}
}
