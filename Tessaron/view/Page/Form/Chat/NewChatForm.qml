import QtQuick
import Tessaron

// The form in which the user picks with whom to talk: the contact search, the group entry and the contact list.
// It opens nothing itself: its host acts on the chosen contact or the group request.
CreationFormLayout {
	id: mainItem
	objectName: "newChatForm"

	startGroupButtonText: qsTr("chat_start_group_chat_title")
}
