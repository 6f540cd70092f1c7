import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The window that announces received chat messages: the application's logo and name, the conversation's avatar
// and name, the sender in a group conversation, and the start of the message, all as plain text. A click opens the
// conversation in the main window; the cross only closes the card; the notifier removes it after ten seconds.
Notification {
	id: mainItem

	readonly property var chat: notificationData && notificationData.chat ? notificationData.chat : null
	// The conversation's name and picture follow its peer's contact, found later in a remote directory too.
	readonly property string avatarUri: chat && chat.core && chat.core.avatarUri ? chat.core.avatarUri
		: textOf("avatarUri")
	readonly property string chatRoomName: chat && chat.core && chat.core.title ? chat.core.title
		: textOf("chatRoomName")
	// The sender's name as shown, and the address its contact is found by.
	readonly property string remoteAddress: textOf("remoteAddress")
	readonly property string senderAddress: textOf("senderAddress")
	readonly property bool isGroupChat: !!notificationData && !!notificationData.isGroupChat
	readonly property string message: textOf("message")

	function textOf(key) {
		return notificationData && notificationData[key] ? notificationData[key] : ""
	}

	radius: Utils.getSizeWithScreenRatio(10)
	backgroundColor: DefaultStyle.grey_600
	backgroundOpacity: 0.8
	overriddenWidth: Utils.getSizeWithScreenRatio(400)
	// The popup's own height: its placed height depends on the window, whose height this is.
	overriddenHeight: popup.implicitHeight

	// The conversation object is this notification's own, shared by its windows on every screen: opening it from
	// one of them closes them all.
	Connections {
		target: mainItem.chat ? mainItem.chat.core : null
		ignoreUnknownSignals: true
		function onMessageOpen() {
			mainItem.close()
		}
	}

	component CardText: Text {
		Layout.fillWidth: true
		wrapMode: Text.WordWrap
		maximumLineCount: 1
	}

	Popup {
		id: popup
		width: mainItem.width
		visible: mainItem.visible
		leftPadding: Utils.getSizeWithScreenRatio(18)
		rightPadding: Utils.getSizeWithScreenRatio(18)
		topPadding: Utils.getSizeWithScreenRatio(32)
		bottomPadding: Utils.getSizeWithScreenRatio(18)

		background: Item {
			RowLayout {
				anchors.top: parent.top
				anchors.topMargin: Utils.getSizeWithScreenRatio(9)
				anchors.horizontalCenter: parent.horizontalCenter
				spacing: Utils.getSizeWithScreenRatio(4)
				Image {
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(12)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(12)
					source: AppIcons.logo
					sourceSize.width: Utils.getSizeWithScreenRatio(12)
					sourceSize.height: Utils.getSizeWithScreenRatio(12)
				}
				Text {
					text: applicationName
					color: DefaultStyle.grey_0
					font.pixelSize: Utils.getSizeWithScreenRatio(12)
					font.weight: Typography.b3.weight
					font.capitalization: Font.Capitalize
				}
			}
			Button {
				objectName: "closeButton"
				z: 1
				anchors.top: parent.top
				anchors.topMargin: Utils.getSizeWithScreenRatio(9)
				anchors.right: parent.right
				anchors.rightMargin: Utils.getSizeWithScreenRatio(12)
				width: Utils.getSizeWithScreenRatio(14)
				height: Utils.getSizeWithScreenRatio(14)
				padding: 0
				background: Item {}
				icon.source: AppIcons.closeX
				icon.width: Utils.getSizeWithScreenRatio(14)
				icon.height: Utils.getSizeWithScreenRatio(14)
				contentImageColor: DefaultStyle.grey_0
				onPressed: mainItem.close()
			}
			MouseArea {
				objectName: "clickArea"
				anchors.fill: parent
				onClicked: {
					UtilsCpp.openChat(mainItem.chat)
					mainItem.close()
				}
			}
		}

		contentItem: ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(9)
			RowLayout {
				spacing: Utils.getSizeWithScreenRatio(14)
				// The avatar belongs to the contacts interface, reached by its address: a card whose avatar cannot
				// load still announces the message.
				Loader {
					id: avatarLoader
					objectName: "avatarLoader"
					// The contact whose picture the avatar shows.
					property var friendLookup: UtilsCpp.findFriendByAddress(mainItem.senderAddress)
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(60)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(60)
					source: "qrc:/qt/qml/Tessaron/view/Control/Display/Contact/Avatar.qml"
					onLoaded: {
						item.displayNameVal = Qt.binding(() => mainItem.avatarUri)
						item.contact = Qt.binding(() => avatarLoader.friendLookup && avatarLoader.friendLookup.value
							? avatarLoader.friendLookup.value : null)
					}
				}
				ColumnLayout {
					spacing: 0
					CardText {
						objectName: "chatRoomName"
						text: mainItem.chatRoomName
						color: DefaultStyle.grey_100
						font.pixelSize: Typography.h4.pixelSize
						font.weight: Typography.h4.weight
						font.capitalization: Font.Capitalize
					}
					CardText {
						objectName: "sender"
						visible: mainItem.isGroupChat
						text: mainItem.remoteAddress
						color: DefaultStyle.main2_100
						font.pixelSize: Typography.p4.pixelSize
						font.weight: Typography.p4.weight
					}
					CardText {
						objectName: "message"
						text: mainItem.message
						maximumLineCount: 2
						color: DefaultStyle.grey_300
						font.pixelSize: Typography.p1s.pixelSize
						font.weight: Typography.p1s.weight
					}
				}
			}
		}
	}
}
