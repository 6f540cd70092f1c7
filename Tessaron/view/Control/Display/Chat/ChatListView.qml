import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The default account's conversations: avatar, title, last message (or who is typing, or the draft), date, state
// icons and unread count per row, with a menu to mute, pin, mark read, leave or delete. The current conversation
// stays current while the list is searched, re-sorted or loses rows.
ListView {
	id: mainItem

	property SearchBar searchBar: null
	property string searchText: searchBar ? searchBar.text : ""
	property bool loading: false
	property alias chatProxy: chatProxy
	property real busyIndicatorSize: Utils.getSizeWithScreenRatio(60)
	property var currentChatGui: null
	property var chatToSelect: null
	property var chatToSelectLater: null
	property bool makingResearch: false
	property int lastMouseContainsIndex: -1
	property var _currentItemY: currentItem ? currentItem.y : undefined
	readonly property bool showUnencrypted: !!AppCpp.currentAccount && AppCpp.currentAccount.core.veskServerUrl !== ""
		&& AppCpp.currentAccount.core.conferenceFactoryAddress !== ""

	signal chatClicked(var chat)
	signal markAllAsRead
	signal researchDone

	function selectChat(chatGui, force) {
		let index = chatProxy.findChatIndex(chatGui)
		if (index === -1 && force === true && chatGui && chatProxy.addChatInList(chatGui))
			index = chatProxy.findChatIndex(chatGui)
		currentIndex = index
	}
	function moveToCurrentItem() {
		if (currentIndex >= 0) Utils.updatePosition(mainItem, mainItem)
	}
	// After a reload: the conversation asked for or shown before. None is chosen for the user: opening one reads it.
	function _reselect() {
		loading = false
		if (chatToSelectLater) {
			selectChat(chatToSelectLater)
			chatToSelectLater = null
		} else {
			selectChat(currentChatGui)
		}
	}

	clip: true
	spacing: Utils.getSizeWithScreenRatio(10)
	currentIndex: -1

	onCurrentIndexChanged: {
		const chat = currentIndex >= 0 ? chatProxy.getAt(currentIndex) : null
		currentChatGui = chat ? chat : null
	}
	onCurrentChatGuiChanged: positionViewAtIndex(currentIndex, ListView.Center)
	onCurrentItemChanged: moveToCurrentItem()
	on_CurrentItemYChanged: if (_currentItemY !== undefined && _currentItemY !== 0 && moveAnimation.running)
		moveToCurrentItem()
	onChatToSelectChanged: {
		if (!chatToSelect) return
		const chat = chatToSelect
		chatToSelect = null
		selectChat(chat, true)
	}
	onChatClicked: chat => selectChat(chat)
	onResearchDone: makingResearch = false
	onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
	// The list holds the first conversations: more come as the view reaches its end.
	onAtYEndChanged: if (atYEnd && chatProxy.haveMore) chatProxy.displayMore()
	// Every matching conversation, listed or not.
	onMarkAllAsRead: chatProxy.markAllAsRead()

	Behavior on contentY {
		NumberAnimation {
			id: moveAnimation
			duration: 500
			easing.type: Easing.OutExpo
			alwaysRunToEnd: true
		}
	}

	model: ChatProxy {
		id: chatProxy
		filterText: mainItem.searchText
		onFilterTextChanged: {
			mainItem.makingResearch = true
			mainItem.chatToSelectLater = mainItem.currentChatGui
		}
		onModelAboutToBeReset: mainItem.loading = true
		onModelReset: {
			mainItem._reselect()
			mainItem.researchDone()
		}
		onLayoutChanged: mainItem._reselect()
		onChatAdded: chat => mainItem.chatToSelect = chat
		onRowsRemoved: {
			const index = mainItem.currentIndex
			mainItem.currentIndex = -1
			mainItem.currentIndex = Math.min(index, count - 1)
		}
	}

	BusyIndicator {
		anchors.horizontalCenter: parent.horizontalCenter
		visible: mainItem.loading
		width: mainItem.busyIndicatorSize
		height: visible ? mainItem.busyIndicatorSize : 0
		indicatorWidth: mainItem.busyIndicatorSize
		indicatorHeight: mainItem.busyIndicatorSize
		indicatorColor: DefaultStyle.main1_500_main
	}

	delegate: FocusScope {
		id: chatRow
		required property var modelData
		required property int index
		readonly property var core: modelData ? modelData.core : null
		readonly property var lastCore: core && core.lastMessage ? core.lastMessage.core : null
		readonly property bool typingOrDraft: !!core && (core.composingName.length > 0 || core.sendingText.length > 0)
		readonly property bool hoveredRow: mainItem.lastMouseContainsIndex === index
		objectName: "chatRow" + index
		width: mainItem.width
		height: Utils.getSizeWithScreenRatio(60)
		visible: !mainItem.loading

		MouseArea {
			id: rowArea
			anchors.fill: parent
			hoverEnabled: true
			acceptedButtons: Qt.LeftButton | Qt.RightButton
			onContainsMouseChanged: {
				if (containsMouse)
					mainItem.lastMouseContainsIndex = chatRow.index
				else if (mainItem.lastMouseContainsIndex === chatRow.index)
					mainItem.lastMouseContainsIndex = -1
			}
			onPressed: mouse => {
				if (mouse.button === Qt.RightButton)
					chatroomPopup.open()
				else
					mainItem.chatClicked(chatRow.modelData)
			}

			Rectangle {
				anchors.fill: parent
				radius: Utils.getSizeWithScreenRatio(8)
				opacity: 0.9
				visible: chatRow.hoveredRow || mainItem.currentIndex === chatRow.index
				color: mainItem.currentIndex === chatRow.index ? DefaultStyle.main2_100 : DefaultStyle.grey_0
			}

			RowLayout {
				anchors.fill: parent
				anchors.leftMargin: Utils.getSizeWithScreenRatio(12)
				anchors.rightMargin: Utils.getSizeWithScreenRatio(12)
				anchors.topMargin: Utils.getSizeWithScreenRatio(8)
				anchors.bottomMargin: Utils.getSizeWithScreenRatio(8)
				spacing: Utils.getSizeWithScreenRatio(8)

				Avatar {
					readonly property var contactObj: chatRow.core && chatRow.core.peerAddress.length > 0
						? UtilsCpp.findFriendByAddress(chatRow.core.peerAddress) : null
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(40)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(40)
					asynchronous: false
					shadowEnabled: false
					contact: contactObj && contactObj.value ? contactObj.value : null
					_address: chatRow.core ? chatRow.core.peerAddress : ""
					displayNameVal: chatRow.core ? chatRow.core.avatarUri : ""
					isSavedMessages: !!chatRow.core && (chatRow.core.isSavedMessages
						|| (!!contact && contact.core.isSavedMessages))
					secured: !!chatRow.core && chatRow.core.isSecured
				}
				ColumnLayout {
					Layout.fillWidth: true
					Layout.fillHeight: true
					spacing: Utils.getSizeWithScreenRatio(3)
					RowLayout {
						spacing: Utils.getSizeWithScreenRatio(6)
						EffectImage {
							Layout.preferredWidth: visible ? Utils.getSizeWithScreenRatio(14) : 0
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
							visible: !!chatRow.core && chatRow.core.pinned && !chatRow.core.isSavedMessages
							imageSource: AppIcons.pushPin
							colorizationColor: DefaultStyle.main1_500_main
						}
						Text {
							objectName: "chatTitle"
							Layout.fillWidth: true
							textFormat: Text.PlainText
							text: chatRow.core ? chatRow.core.title : ""
							maximumLineCount: 1
							elide: Text.ElideRight
							color: DefaultStyle.dashboardTextPrimary
							font.pixelSize: Utils.getSizeWithScreenRatio(14)
							font.weight: chatRow.core && chatRow.core.unreadMessagesCount > 0 ? Typography.p2.weight
								: Typography.p1.weight
						}
					}
					RowLayout {
						spacing: Utils.getSizeWithScreenRatio(5)
						// What the last message is, one icon each, made once: the row's next message only shows or
						// hides them.
						Repeater {
							model: [AppIcons.reply, AppIcons.forward, AppIcons.paperclip, AppIcons.waveform,
								AppIcons.calendarBlank]
							delegate: EffectImage {
								required property string modelData
								required property int index
								readonly property var last: chatRow.lastCore
								visible: !!last && !chatRow.typingOrDraft && [last.isReply, last.isForward,
									last.hasFileContent, last.isVoiceRecording, last.isCalendarInvite][index]
								Layout.preferredWidth: Utils.getSizeWithScreenRatio(14)
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
								imageSource: modelData
								colorizationColor: DefaultStyle.main2_500_main
							}
						}
						Text {
							objectName: "lastMessageText"
							Layout.fillWidth: true
							visible: !chatRow.typingOrDraft
							// The peer wrote it: plain text, never markup. A deleted message's label is drawn in
							// italics rather than with its markup.
							readonly property bool retracted: !!chatRow.lastCore && chatRow.lastCore.isRetracted
							textFormat: Text.PlainText
							text: chatRow.core ? (retracted ? chatRow.core.lastMessageText.replace(/<\/?i>/g, "")
								: chatRow.core.lastMessageText) : ""
							font.italic: retracted
							maximumLineCount: 1
							elide: Text.ElideRight
							color: DefaultStyle.dashboardTextSecondary
							font.pixelSize: Utils.getSizeWithScreenRatio(13)
							font.weight: chatRow.core && chatRow.core.unreadMessagesCount > 0 ? Typography.p2.weight
								: Typography.p1.weight
						}
						Text {
							objectName: "typingOrDraftText"
							Layout.fillWidth: true
							visible: chatRow.typingOrDraft
							textFormat: Text.PlainText
							text: !chatRow.core ? "" : chatRow.core.composingName.length > 0
								? qsTr("chat_message_is_writing_info").arg(chatRow.core.composingName)
								: qsTr("chat_message_draft_sending_text").arg(chatRow.core.sendingText)
							maximumLineCount: 1
							elide: Text.ElideRight
							font.pixelSize: Typography.p3.pixelSize
							font.weight: Typography.p3.weight
							font.italic: !!chatRow.core && chatRow.core.sendingText.length > 0
						}
					}
				}
				ColumnLayout {
					Layout.alignment: Qt.AlignRight
					RowLayout {
						Item {
							Layout.fillWidth: true
						}
						Text {
							objectName: "chatDate"
							text: chatRow.core ? UtilsCpp.formatDate(chatRow.core.lastUpdatedTime, true, false,
								UtilsCpp.isCurrentYear(chatRow.core.lastUpdatedTime) ? "dd/MM" : "dd/MM/yy") : ""
							color: DefaultStyle.main2_500_main
							font.pixelSize: Typography.p3.pixelSize
							font.weight: Typography.p3.weight
							font.capitalization: Font.Capitalize
						}
					}
					RowLayout {
						spacing: Utils.getSizeWithScreenRatio(10)
						Item {
							Layout.fillWidth: true
						}
						EffectImage {
							visible: !!chatRow.core && chatRow.core.ephemeralEnabled
							Layout.preferredWidth: visible ? Utils.getSizeWithScreenRatio(14) : 0
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
							imageSource: AppIcons.clockCountDown
							colorizationColor: DefaultStyle.main2_400
						}
						EffectImage {
							visible: !!chatRow.core && !chatRow.core.isEncrypted && mainItem.showUnencrypted
							Layout.preferredWidth: visible ? Utils.getSizeWithScreenRatio(14) : 0
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
							imageSource: AppIcons.lockSimpleOpen
							colorizationColor: DefaultStyle.warning_700
						}
						EffectImage {
							objectName: "mutedIcon"
							visible: !!chatRow.core && chatRow.core.muted
							Layout.preferredWidth: visible ? Utils.getSizeWithScreenRatio(14) : 0
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
							imageSource: AppIcons.bellSlash
							colorizationColor: DefaultStyle.main2_400
						}
						UnreadNotification {
							objectName: "unreadBadge"
							visible: unread > 0
							Layout.preferredWidth: visible ? Utils.getSizeWithScreenRatio(14) : 0
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
							unread: chatRow.core ? chatRow.core.unreadMessagesCount : 0
						}
						EffectImage {
							objectName: "lastMessageState"
							readonly property var state: chatRow.core ? chatRow.core.lastMessageState
								: TessaronEnums.ChatMessageState.StateIdle
							visible: !!chatRow.lastCore && state !== TessaronEnums.ChatMessageState.StateIdle
								&& !chatRow.lastCore.isRemoteMessage
							Layout.preferredWidth: visible ? Utils.getSizeWithScreenRatio(14) : 0
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
							imageSource: state === TessaronEnums.ChatMessageState.StateDelivered ? AppIcons.envelope
								: state === TessaronEnums.ChatMessageState.StateDeliveredToUser ? AppIcons.check
								: state === TessaronEnums.ChatMessageState.StateNotDelivered ? AppIcons.warningCircle
								: state === TessaronEnums.ChatMessageState.StateDisplayed ? AppIcons.checks : ""
							colorizationColor: DefaultStyle.main2_500_main
						}
					}
				}
				PopupButton {
					id: chatroomPopup
					objectName: "chatroomPopup"
					visible: rowArea.containsMouse || hovered || popup.opened
					enabled: visible
					popup.x: 0
					popup.padding: Utils.getSizeWithScreenRatio(10)
					popup.contentItem: PopupContentLoader {
						popup: chatroomPopup.popup
						sourceComponent: ColumnLayout {
							IconLabelButton {
								objectName: "muteEntry"
								Layout.fillWidth: true
								spacing: Utils.getSizeWithScreenRatio(10)
								text: chatRow.core && chatRow.core.muted ? qsTr("chat_room_unmute") : qsTr("chat_room_mute")
								icon.source: chatRow.core && chatRow.core.muted ? AppIcons.bell : AppIcons.bellSlash
								onClicked: {
									chatRow.core.muted = !chatRow.core.muted
									chatroomPopup.close()
								}
							}
							IconLabelButton {
								objectName: "pinEntry"
								Layout.fillWidth: true
								spacing: Utils.getSizeWithScreenRatio(10)
								visible: !!chatRow.core && !chatRow.core.isSavedMessages
								text: chatRow.core && chatRow.core.pinned ? qsTr("chat_room_unpin") : qsTr("chat_room_pin")
								icon.source: AppIcons.pushPin
								onClicked: {
									chatRow.core.pinned = !chatRow.core.pinned
									chatroomPopup.close()
								}
							}
							IconLabelButton {
								objectName: "markAsReadEntry"
								Layout.fillWidth: true
								spacing: Utils.getSizeWithScreenRatio(10)
								visible: !!chatRow.core && chatRow.core.unreadMessagesCount !== 0
								text: qsTr("chat_room_mark_as_read")
								icon.source: AppIcons.checks
								onClicked: {
									chatRow.core.lMarkAsRead()
									chatroomPopup.close()
								}
							}
							Rectangle {
								Layout.fillWidth: true
								Layout.preferredHeight: 1
								visible: leaveEntry.visible
								color: DefaultStyle.main2_400
							}
							IconLabelButton {
								id: leaveEntry
								objectName: "leaveEntry"
								Layout.fillWidth: true
								spacing: Utils.getSizeWithScreenRatio(10)
								visible: !!chatRow.core && !chatRow.core.isReadOnly && chatRow.core.isGroupChat
								style: ButtonStyle.hoveredBackground()
								text: qsTr("chat_room_leave")
								icon.source: AppIcons.trashCan
								onClicked: UtilsCpp.getMainWindow().showConfirmationLambdaPopup(qsTr("chat_list_leave_chat_popup_title"),
									qsTr("chat_list_leave_chat_popup_message"), "", function (confirmed) {
										if (!confirmed) return
										chatRow.core.lLeave()
										chatroomPopup.close()
									})
							}
							Rectangle {
								Layout.fillWidth: true
								Layout.preferredHeight: 1
								color: DefaultStyle.main2_400
							}
							IconLabelButton {
								objectName: "deleteEntry"
								Layout.fillWidth: true
								spacing: Utils.getSizeWithScreenRatio(10)
								style: ButtonStyle.hoveredBackgroundRed()
								text: qsTr("chat_room_delete")
								icon.source: AppIcons.trashCan
								onClicked: UtilsCpp.getMainWindow().showConfirmationLambdaPopup(qsTr("chat_list_delete_chat_popup_title"),
									qsTr("chat_list_delete_chat_popup_message"), "", function (confirmed) {
										if (!confirmed) return
										chatRow.core.lDelete()
										chatroomPopup.close()
									})
							}
						}
					}
				}
			}
		}
	}
}
