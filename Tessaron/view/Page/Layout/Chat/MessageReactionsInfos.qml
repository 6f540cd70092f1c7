import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The reactions to one message: a tab for all of them and one per emoji, each with its count, and under the
// chosen tab who reacted with what. A click on the user's own reaction withdraws it.
MessageInfosLayout {
	id: mainItem
	objectName: "messageReactionsInfos"

	readonly property var messageCore: chatMessageGui && chatMessageGui.core ? chatMessageGui.core : null

	title: qsTr("message_details_reactions_title")
	tabbarModel: messageCore ? messageCore.reactionsSingletonAsStrings : []
	listModel: EmojiProxy {
		reactions: mainItem.messageCore ? mainItem.messageCore.reactions : []
		filter: {
			const index = mainItem.tabbar.currentIndex
			if (!mainItem.messageCore || index <= 0)
				return ""
			const entry = mainItem.messageCore.reactionsSingleton[index - 1]
			return entry ? entry.body : ""
		}
	}
	listView.delegate: Item {
		id: reactionRow
		required property var modelData
		property var isMeObj: UtilsCpp.isMe(modelData.address)
		readonly property bool mine: !!isMeObj && !!isMeObj.value
		property var contactObj: UtilsCpp.findFriendByAddress(modelData.address)
		property var nameObj: UtilsCpp.getDisplayName(modelData.address)
		width: mainItem.listView.width
		height: reactionLayout.implicitHeight
		MouseArea {
			objectName: "reactionRowArea"
			anchors.fill: parent
			enabled: reactionRow.mine
			hoverEnabled: true
			cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
			onClicked: mainItem.messageCore.lRemoveReaction()
		}
		RowLayout {
			id: reactionLayout
			anchors.left: parent.left
			anchors.right: parent.right
			spacing: Utils.getSizeWithScreenRatio(16)
			Avatar {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
				contact: reactionRow.contactObj && reactionRow.contactObj.value ? reactionRow.contactObj.value : null
				_address: reactionRow.modelData.address
			}
			ColumnLayout {
				spacing: 0
				Text {
					text: reactionRow.nameObj ? reactionRow.nameObj.value : ""
					textFormat: Text.PlainText
					font: Typography.p1
				}
				Text {
					visible: reactionRow.mine
					text: qsTr("click_to_delete_reaction_info")
					color: DefaultStyle.main2_400
					font: Typography.p3
				}
			}
			Item {
				Layout.fillWidth: true
			}
			Text {
				objectName: "reactionBody"
				// A reaction comes from a peer: shown as typed, never as markup.
				textFormat: Text.PlainText
				text: reactionRow.modelData.body
				font.pixelSize: Typography.h3.pixelSize
				font.weight: Typography.p3.weight
			}
		}
	}
}
