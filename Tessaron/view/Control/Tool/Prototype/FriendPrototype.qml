import QtQuick
import QtQuick.Layouts
import Tessaron

// Sandbox: creating, editing, saving, reverting and removing contacts, presence and the contact search.
Window {
	width: 1000
	height: 800
	visible: true

	ColumnLayout {
		anchors.fill: parent
		RowLayout {
			property var friend: FriendGui {}
			id: newFriend
			TextField {
				placeholderText: "Name"
				text: newFriend.friend.core.givenName
				onTextChanged: newFriend.friend.core.givenName = text
			}
			TextField {
				placeholderText: "Address"
				text: newFriend.friend.core.defaultAddress
				onTextChanged: newFriend.friend.core.defaultAddress = text
			}
			Button {
				text: "Create"
				onClicked: newFriend.friend.core.save()
			}
			Text {
				text: "IsSaved:" + newFriend.friend.core.isSaved
			}
		}
		ListView {
			id: friendList
			Layout.fillWidth: true
			Layout.fillHeight: true
			model: MagicSearchProxy {
				id: search
				searchText: ""
				onCountChanged: console.log("count changed" + count)
			}
			delegate: RowLayout {
				property var contact: modelData.core
				height: 50
				Text {
					text: contact.presenceStatus
					color: contact.presenceColor
				}
				Button {
					text: "X"
					onClicked: contact.remove()
				}
				Text {
					text: contact.defaultAddress
				}
				TextField {
					text: contact.defaultAddress
					onTextChanged: {
						if (text !== contact.defaultAddress) {
							contact.defaultAddress = text
							text = contact.defaultAddress
						}
					}
				}
				Text {
					text: "IsSaved:" + contact.isSaved
				}
				Button {
					text: "Revert"
					onClicked: contact.undo()
				}
				Button {
					text: "Save"
					onClicked: contact.save()
				}
			}
		}
		Button {
			Layout.rightMargin: 20
			text: "Get"
			onClicked: search.searchText = "*"
		}
	}
}
