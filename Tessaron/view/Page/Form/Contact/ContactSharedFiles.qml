import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The contacts tab's panel of the files exchanged with one contact in the one-to-one conversation with them: its
// medias or its documents. Opening it for a contact without a conversation creates the conversation.
MainRightPanel {
	id: mainItem

	property FriendGui contact: null
	property int filter: 0
	property string title: filter === ChatMessageFileProxy.FilterContentType.Medias ? qsTr("contact_shared_medias_title")
		: qsTr("contact_shared_documents_title")
	readonly property string address: contact && contact.core ? contact.core.defaultAddress : ""
	// Asked again for each contact and each default address; no contact asks nothing.
	readonly property var chatRequest: contact ? UtilsCpp.getChatForAddress(address) : null
	readonly property var chat: chatRequest && chatRequest.value ? chatRequest.value : null

	signal close

	contentTopPadding: Utils.getSizeWithScreenRatio(24)

	headerContentItem: RowLayout {
		Text {
			objectName: "sharedFilesTitle"
			text: mainItem.title
			font.pixelSize: Utils.getSizeWithScreenRatio(20)
			font.weight: Typography.h4.weight
		}
		Item {
			Layout.fillWidth: true
		}
		Button {
			objectName: "closeSharedFilesButton"
			style: ButtonStyle.noBackground()
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
			icon.source: AppIcons.closeX
			icon.width: Utils.getSizeWithScreenRatio(24)
			icon.height: Utils.getSizeWithScreenRatio(24)
			Accessible.name: qsTr("close_accessible_name").arg(mainItem.title)
			onClicked: mainItem.close()
		}
	}
	content: MessageSharedFilesInfos {
		objectName: "contactSharedFiles"
		showTitle: false
		chatGui: mainItem.chat
		filter: mainItem.filter
	}
}
