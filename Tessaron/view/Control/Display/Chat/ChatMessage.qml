import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import ConstantsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// One message of a conversation: sender name, forwarded line and reply header with its quote, then the bubble with
// the contents and the footer (countdown, edited mark, time, delivery state), the reactions under it, and, while
// the pointer is over the message, the actions: its menu and the reactions popup.
// The backgrounds and contents of its controls (and its menu's) are named: an unnamed one is made after its control
// by a creation of its own, whose bookkeeping Qt sizes for this whole file, at every message shown.
Control.Control {
	id: mainItem

	property var chatMessage: null
	property color backgroundColor
	property bool isFirstMessage: false
	property string searchedTextPart: ""
	property real maxWidth: parent ? parent.width : Utils.getSizeWithScreenRatio(300)
	readonly property var core: chatMessage ? chatMessage.core : null
	property string ownReaction: core ? core.ownReaction : ""
	property string fromAddress: core ? core.fromAddress : ""
	property bool isRemoteMessage: !!core && core.isRemoteMessage
	property bool isFromChatGroup: !!core && core.isFromChatGroup
	property bool isReply: !!core && core.isReply
	property bool isForward: !!core && core.isForward
	property string replyText: core ? core.replyText : ""
	property string replyMessageId: core ? core.replyMessageId : ""
	property var msgState: core ? core.messageState : TessaronEnums.ChatMessageState.StateIdle
	readonly property real headerMargin: isFromChatGroup ? Utils.getSizeWithScreenRatio(9) + avatar.width : 0

	signal messageDeletionRequested
	signal messageEditionRequested
	signal showReactionsForMessageRequested
	signal showImdnStatusForMessageRequested
	signal replyToMessageRequested
	signal forwardMessageRequested
	signal endOfVoiceRecordingReached
	signal requestAutoPlayVoiceRecording
	signal searchMessageByIdRequested(string id)

	function requestHighlight() {
		highlightLayer.opacity = 0.8
		if (!hightlightTimer.running) hightlightTimer.start()
	}
	function handleDefaultMouseEvent(event) {
		if (event.button === Qt.RightButton) optionsMenu.open()
	}
	// The user's reaction is taken back when chosen again, else replaced.
	function react(reaction) {
		if (!core) return
		if (ownReaction === reaction)
			core.lRemoveReaction()
		else
			core.lSendReaction(reaction)
	}
	function copy() {
		const text = chatBubbleContent.selectedText.length > 0 ? chatBubbleContent.selectedText : core.text
		if (UtilsCpp.copyToClipboard(text))
			UtilsCpp.showInformationPopup(qsTr("chat_message_copied_to_clipboard_title"),
				qsTr("chat_message_copied_to_clipboard_toast"))
	}

	hoverEnabled: true
	leftPadding: isRemoteMessage ? Utils.getSizeWithScreenRatio(5) : 0
	onRequestAutoPlayVoiceRecording: chatBubbleContent.requestAutoPlayVoiceRecording()

	Timer {
		id: hightlightTimer
		interval: 1000
		repeat: false
		onTriggered: highlightLayer.opacity = 0
	}

	contentItem: ColumnLayout {
		spacing: Utils.getSizeWithScreenRatio(5)

		Text {
			objectName: "senderName"
			Layout.leftMargin: mainItem.headerMargin
			visible: mainItem.isFromChatGroup && mainItem.isRemoteMessage && mainItem.isFirstMessage && !mainItem.isReply
			textFormat: Text.PlainText
			text: mainItem.core ? mainItem.core.fromName : ""
			maximumLineCount: 1
			color: DefaultStyle.main2_500_main
			font: Typography.p4
			verticalAlignment: Text.AlignTop
		}
		RowLayout {
			objectName: "forwardedLine"
			Layout.leftMargin: mainItem.headerMargin
			Layout.alignment: mainItem.isRemoteMessage ? Qt.AlignLeft : Qt.AlignRight
			visible: mainItem.isForward
			spacing: Utils.getSizeWithScreenRatio(8)
			EffectImage {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(12)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(12)
				imageSource: AppIcons.forward
				colorizationColor: DefaultStyle.main2_500_main
			}
			Text {
				text: qsTr("chat_message_forwarded")
				color: DefaultStyle.main2_600
				font: Typography.p4
			}
		}
		RowLayout {
			objectName: "replyHeader"
			Layout.leftMargin: mainItem.headerMargin
			Layout.fillWidth: true
			visible: mainItem.isReply
			layoutDirection: mainItem.isRemoteMessage ? Qt.LeftToRight : Qt.RightToLeft
			ColumnLayout {
				spacing: Utils.getSizeWithScreenRatio(5)
				RowLayout {
					Layout.alignment: mainItem.isRemoteMessage ? Qt.AlignLeft : Qt.AlignRight
					spacing: Utils.getSizeWithScreenRatio(8)
					EffectImage {
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(12)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(12)
						imageSource: AppIcons.reply
						colorizationColor: DefaultStyle.main2_500_main
					}
					Text {
						objectName: "replyLabel"
						readonly property string repliedTo: mainItem.core ? mainItem.core.repliedToName : ""
						readonly property string from: mainItem.core ? mainItem.core.fromName : ""
						textFormat: Text.PlainText
						text: mainItem.isRemoteMessage
							? (repliedTo.length > 0 ? qsTr("chat_message_remote_replied_to").arg(from).arg(repliedTo)
								: qsTr("chat_message_remote_replied").arg(from))
							: (repliedTo.length > 0 ? qsTr("chat_message_user_replied_to").arg(repliedTo)
								: qsTr("chat_message_user_replied"))
						color: DefaultStyle.main2_600
						font: Typography.p4
					}
				}
				Control.Control {
					id: replyQuote
					objectName: "replyQuote"
					Layout.alignment: mainItem.isRemoteMessage ? Qt.AlignLeft : Qt.AlignRight
					Layout.preferredWidth: Math.min(implicitWidth, mainItem.maxWidth - avatar.implicitWidth)
					visible: mainItem.replyText.length > 0
					topPadding: Utils.getSizeWithScreenRatio(12)
					bottomPadding: Utils.getSizeWithScreenRatio(19)
					leftPadding: Utils.getSizeWithScreenRatio(18)
					rightPadding: Utils.getSizeWithScreenRatio(18)
					background: Rectangle {
						id: replyQuoteBackground
						color: DefaultStyle.chatBubbleReply
						radius: Utils.getSizeWithScreenRatio(16)
					}
					contentItem: Text {
						id: replyQuoteText
						objectName: "replyQuoteText"
						// The quoted message is the peer's text: shown as text, never as markup.
						textFormat: Text.PlainText
						text: mainItem.replyText
						wrapMode: Text.Wrap
						color: DefaultStyle.main2_800
						font: Typography.p1
					}
					MouseArea {
						anchors.fill: parent
						cursorShape: Qt.PointingHandCursor
						onClicked: mainItem.searchMessageByIdRequested(mainItem.replyMessageId)
					}
				}
			}
		}
		RowLayout {
			id: bubbleRow
			z: 1
			Layout.fillWidth: true
			Layout.topMargin: replyQuote.visible ? -Utils.getSizeWithScreenRatio(20) : 0
			spacing: 0
			layoutDirection: mainItem.isRemoteMessage ? Qt.LeftToRight : Qt.RightToLeft

			Avatar {
				id: avatar
				Layout.alignment: Qt.AlignTop
				Layout.preferredWidth: mainItem.isRemoteMessage ? 26 : 0
				Layout.preferredHeight: 26
				visible: mainItem.isFromChatGroup && mainItem.isRemoteMessage
				active: visible
				_address: mainItem.fromAddress
				shadowEnabled: false
			}
			Item {
				id: bubbleContainer
				Layout.leftMargin: mainItem.isFromChatGroup ? Utils.getSizeWithScreenRatio(9) : 0
				Layout.preferredWidth: childrenRect.width
				Layout.preferredHeight: childrenRect.height

				Control.Control {
					id: bubble
					objectName: "bubble"
					width: Math.min(implicitWidth, mainItem.maxWidth - avatar.implicitWidth)
					topPadding: Utils.getSizeWithScreenRatio(12)
					bottomPadding: Utils.getSizeWithScreenRatio(6)
					leftPadding: Utils.getSizeWithScreenRatio(18)
					rightPadding: Utils.getSizeWithScreenRatio(18)
					background: Item {
						Rectangle {
							anchors.fill: parent
							color: mainItem.backgroundColor
							radius: Utils.getSizeWithScreenRatio(16)
						}
						Rectangle {
							objectName: "squareCorner"
							visible: mainItem.isFirstMessage
							anchors.top: mainItem.isRemoteMessage ? parent.top : undefined
							anchors.left: mainItem.isRemoteMessage ? parent.left : undefined
							anchors.bottom: mainItem.isRemoteMessage ? undefined : parent.bottom
							anchors.right: mainItem.isRemoteMessage ? undefined : parent.right
							width: parent.width / 4
							height: parent.height / 4
							color: mainItem.backgroundColor
						}
						Rectangle {
							id: highlightLayer
							objectName: "highlightLayer"
							anchors.fill: parent
							radius: Utils.getSizeWithScreenRatio(16)
							color: Qt.lighter(mainItem.backgroundColor, 2)
							border.width: Utils.getSizeWithScreenRatio(2)
							border.color: mainItem.backgroundColor
							opacity: 0
							Behavior on opacity {
								NumberAnimation {
									duration: 300
									easing.type: Easing.InOutQuad
								}
							}
						}
						MouseArea {
							anchors.fill: parent
							acceptedButtons: Qt.RightButton
							onClicked: mouse => mainItem.handleDefaultMouseEvent(mouse)
						}
					}
					contentItem: ColumnLayout {
						spacing: Utils.getSizeWithScreenRatio(5)
						Text {
							objectName: "retractedText"
							visible: !!mainItem.core && mainItem.core.isRetracted
							// The label comes with italic markup: drawn in italics, as text.
							text: mainItem.core ? mainItem.core.text.replace(/<\/?i>/g, "") : ""
							font: Typography.p1i
							color: DefaultStyle.info_800_main
							Layout.fillWidth: true
							Layout.fillHeight: true
						}
						ChatMessageContent {
							id: chatBubbleContent
							objectName: "chatBubbleContent"
							Layout.fillWidth: true
							Layout.fillHeight: true
							visible: !mainItem.core || !mainItem.core.isRetracted
							chatMessageGui: mainItem.chatMessage
							searchedTextPart: mainItem.searchedTextPart
							maxWidth: Math.trunc(mainItem.maxWidth)
							onMouseEvent: event => mainItem.handleDefaultMouseEvent(event)
							onEndOfVoiceRecordingReached: mainItem.endOfVoiceRecordingReached()
						}
						RowLayout {
							Layout.alignment: mainItem.isRemoteMessage ? Qt.AlignLeft : Qt.AlignRight
							spacing: Utils.getSizeWithScreenRatio(7)
							layoutDirection: mainItem.isRemoteMessage ? Qt.RightToLeft : Qt.LeftToRight
							RowLayout {
								visible: !!mainItem.core && mainItem.core.isEphemeral
								spacing: Utils.getSizeWithScreenRatio(3)
								Text {
									objectName: "ephemeralCountdown"
									text: mainItem.core && mainItem.core.isEphemeral
										? UtilsCpp.formatDuration(mainItem.core.ephemeralDuration * 1000) : ""
									color: DefaultStyle.main2_500_main
									font: Typography.p3
								}
								EffectImage {
									Layout.preferredWidth: 14
									Layout.preferredHeight: 14
									imageSource: AppIcons.clockCountDown
									colorizationColor: DefaultStyle.main2_500_main
								}
							}
							// A row, not a layout: "Edited" appears beside a time already placed, and a row places its
							// children again as soon as one shows.
							Row {
								Layout.alignment: Qt.AlignVCenter
								spacing: mainItem.isRemoteMessage && !(mainItem.core && mainItem.core.isEdited) ? 0
									: Utils.getSizeWithScreenRatio(5)
								Text {
									anchors.verticalCenter: parent.verticalCenter
									objectName: "editedLabel"
									visible: !!mainItem.core && mainItem.core.isEdited
									text: qsTr("conversation_message_edited_label")
									color: DefaultStyle.main2_500_main
									font: Typography.p3
								}
								Text {
									anchors.verticalCenter: parent.verticalCenter
									objectName: "messageTime"
									text: mainItem.core ? UtilsCpp.formatDate(mainItem.core.timestamp, true, false, "dd/MM") : ""
									color: DefaultStyle.main2_500_main
									font: Typography.p3
								}
								Item {
									id: statusPlace
									readonly property string icon: {
										switch (mainItem.msgState) {
										case TessaronEnums.ChatMessageState.StateDelivered:
											return AppIcons.envelope
										case TessaronEnums.ChatMessageState.StateDeliveredToUser:
											return AppIcons.check
										case TessaronEnums.ChatMessageState.StateNotDelivered:
											return AppIcons.warningCircle
										case TessaronEnums.ChatMessageState.StateDisplayed:
											return AppIcons.checks
										case TessaronEnums.ChatMessageState.StatePendingDelivery:
											return AppIcons.hourglass
										default:
											return ""
										}
									}
									readonly property bool busy: mainItem.msgState === TessaronEnums.ChatMessageState.StateIdle
										|| mainItem.msgState === TessaronEnums.ChatMessageState.StateInProgress
										|| mainItem.msgState === TessaronEnums.ChatMessageState.StateFileTransferInProgress
									anchors.verticalCenter: parent.verticalCenter
									width: mainItem.isRemoteMessage ? 0 : 14
									height: mainItem.isRemoteMessage ? 0 : 14
									visible: !mainItem.isRemoteMessage
									EffectImage {
										objectName: "deliveryIcon"
										anchors.fill: parent
										visible: !statusPlace.busy && statusPlace.icon.length > 0
										imageSource: statusPlace.icon
										colorizationColor: DefaultStyle.main2_500_main
									}
									BusyIndicator {
										anchors.fill: parent
										visible: statusPlace.busy
										indicatorWidth: 14
										indicatorHeight: 14
									}
								}
							}
						}
					}
				}
				Button {
					id: reactionsButton
					objectName: "reactionsButton"
					readonly property var reactions: mainItem.core ? mainItem.core.reactionsSingleton : []
					// A deleted message keeps no reaction.
					visible: reactions.length > 0 && !(mainItem.core && mainItem.core.isRetracted)
					y: bubble.height - Utils.getSizeWithScreenRatio(6)
					x: mainItem.isRemoteMessage ? Math.max(bubble.width - width, 0) : 0
					topPadding: Utils.getSizeWithScreenRatio(8)
					bottomPadding: Utils.getSizeWithScreenRatio(8)
					leftPadding: Utils.getSizeWithScreenRatio(8)
					rightPadding: Utils.getSizeWithScreenRatio(8)
					background: Rectangle {
						id: reactionsBackground
						color: DefaultStyle.grey_100
						border.width: Utils.getSizeWithScreenRatio(2)
						border.color: DefaultStyle.grey_0
						radius: Utils.getSizeWithScreenRatio(20)
					}
					contentItem: Row {
						id: reactionsRow
						spacing: Utils.getSizeWithScreenRatio(6)
						Repeater {
							model: reactionsButton.reactions
							delegate: Row {
								required property var modelData
								spacing: Utils.getSizeWithScreenRatio(3)
								Text {
									objectName: "reactionBody"
									// A reaction is any text a peer sent: shown as text, never as markup.
									textFormat: Text.PlainText
									text: modelData.body
									font.pixelSize: Utils.getSizeWithScreenRatio(15)
									font.weight: 400
								}
								Text {
									anchors.bottom: parent.bottom
									visible: modelData.count > 1
									text: modelData.count
									font: Typography.p4
								}
							}
						}
					}
					onClicked: mainItem.showReactionsForMessageRequested()
				}
			}
			RowLayout {
				id: actionsLayout
				objectName: "actionsLayout"
				Layout.leftMargin: Utils.getSizeWithScreenRatio(8)
				Layout.rightMargin: Utils.getSizeWithScreenRatio(8)
				Layout.alignment: Qt.AlignVCenter
				spacing: Utils.getSizeWithScreenRatio(7)
				layoutDirection: mainItem.isRemoteMessage ? Qt.LeftToRight : Qt.RightToLeft
				visible: mainItem.hovered || optionsMenu.hovered || optionsMenu.popup.opened || emojiButton.hovered
					|| emojiButton.popup.opened

				PopupButton {
					id: optionsMenu
					objectName: "optionsMenu"
					popup.padding: 0
					popup.contentItem: PopupContentLoader {
						id: optionsMenuContent
						popup: optionsMenu.popup
						sourceComponent: ColumnLayout {
							spacing: 0
							IconLabelButton {
								objectName: "resendEntry"
								Layout.fillWidth: true
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
								inverseLayout: true
								visible: mainItem.msgState === TessaronEnums.ChatMessageState.StateNotDelivered
								text: qsTr("chat_message_send_again")
								icon.source: AppIcons.chatTeardropText
								onClicked: mainItem.core.lSend()
							}
							IconLabelButton {
								objectName: "receptionInfoEntry"
								Layout.fillWidth: true
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
								inverseLayout: true
								text: qsTr("chat_message_reception_info")
								icon.source: AppIcons.chatTeardropText
								onClicked: {
									mainItem.showImdnStatusForMessageRequested()
									optionsMenu.close()
								}
							}
							IconLabelButton {
								objectName: "editEntry"
								Layout.fillWidth: true
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
								inverseLayout: true
								// A retracted message has nothing left to edit.
								visible: !!mainItem.core && mainItem.core.isEditable && !mainItem.core.isRetracted
								text: qsTr("menu_edit_chat_message")
								icon.source: AppIcons.pencil
								onClicked: {
									mainItem.messageEditionRequested()
									optionsMenu.close()
								}
							}
							IconLabelButton {
								objectName: "replyEntry"
								Layout.fillWidth: true
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
								inverseLayout: true
								visible: !!mainItem.core && !mainItem.core.isRetracted
								text: qsTr("chat_message_reply")
								icon.source: AppIcons.reply
								onClicked: {
									mainItem.replyToMessageRequested()
									optionsMenu.close()
								}
							}
							IconLabelButton {
								objectName: "copyEntry"
								Layout.fillWidth: true
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
								inverseLayout: true
								visible: !!mainItem.core && !mainItem.core.isRetracted
								text: chatBubbleContent.selectedText.length > 0 ? qsTr("chat_message_copy_selection")
									: qsTr("chat_message_copy")
								icon.source: AppIcons.copy
								onClicked: {
									mainItem.copy()
									optionsMenu.close()
								}
							}
							IconLabelButton {
								objectName: "forwardEntry"
								Layout.fillWidth: true
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
								inverseLayout: true
								visible: !!mainItem.core && !mainItem.core.isRetracted
								text: qsTr("chat_message_forward")
								icon.source: AppIcons.forward
								onClicked: {
									mainItem.forwardMessageRequested()
									optionsMenu.close()
								}
							}
							Rectangle {
								Layout.fillWidth: true
								Layout.preferredHeight: 1
								color: DefaultStyle.main2_400
							}
							IconLabelButton {
								objectName: "deleteEntry"
								Layout.fillWidth: true
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
								inverseLayout: true
								style: ButtonStyle.hoveredBackgroundRed()
								text: qsTr("chat_message_delete")
								icon.source: AppIcons.trashCan
								onClicked: {
									mainItem.messageDeletionRequested()
									optionsMenu.close()
								}
							}
						}
					}
				}
				PopupButton {
					id: emojiButton
					objectName: "emojiButton"
					visible: !(mainItem.core && mainItem.core.isRetracted)
					style: ButtonStyle.noBackground()
					icon.source: AppIcons.smiley
					popup.contentItem: PopupContentLoader {
						popup: emojiButton.popup
						sourceComponent: RowLayout {
							Repeater {
								model: ConstantsCpp.reactionsList
								delegate: Button {
									required property string modelData
									required property int index
									objectName: "quickReaction" + index
									text: UtilsCpp.encodeEmojiToQmlRichFormat(modelData)
									textFormat: Text.PlainText
									style: ButtonStyle.noBackground()
									background: Rectangle {
										anchors.fill: parent
										color: DefaultStyle.grey_200
										radius: parent.width * 4
										visible: mainItem.ownReaction === modelData
									}
									onClicked: {
										mainItem.react(modelData)
										emojiButton.close()
									}
								}
							}
							PopupButton {
								id: emojiPickerButton
								objectName: "emojiPickerButton"
								icon.source: AppIcons.plusCircle
								popup.width: Utils.getSizeWithScreenRatio(393)
								popup.height: Utils.getSizeWithScreenRatio(291)
								// The picker (and its emoji table) is made at its first opening, then kept with its
								// search and skin tone.
								property bool pickerWanted: false
								popup.onOpened: pickerWanted = true
								popup.contentItem: Loader {
									active: emojiPickerButton.pickerWanted
									sourceComponent: EmojiPicker {
										objectName: "reactionEmojiPicker"
										onEmojiClicked: emoji => {
											mainItem.react(emoji)
											emojiPickerButton.close()
											emojiButton.close()
										}
									}
								}
							}
						}
					}
				}
			}
			Item {
				Layout.fillWidth: true
			}
		}
	}
}
