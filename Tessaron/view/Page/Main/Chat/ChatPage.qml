import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import AppCpp
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The conversations tab: the list of conversations (search, mark all read) with the new-conversation and new-group
// forms stacked over it on the left, and on the right the one open-conversation view showing the selected
// conversation, or an empty state inviting to start one. While shown it publishes the selection as
// AppCpp.currentChat.
AbstractMainPage {
	id: mainItem
	objectName: "chatPage"

	property AccountProxy accounts: AccountProxy {}
	property var account: accounts.defaultAccount
	property bool isRegistered: !!account && !!account.core
		&& account.core.registrationState === TessaronEnums.RegistrationState.Ok
	property var selectedChatGui: null
	property string remoteAddress: ""
	property var remoteChatObj: remoteAddress.length > 0 ? UtilsCpp.getChatForAddress(remoteAddress) : null
	property var remoteChat: remoteChatObj && remoteChatObj.value ? remoteChatObj.value : null
	readonly property var chatList: listStackView.depth > 0 && listStackView.get(0) ? listStackView.get(0).listView
		: null
	readonly property alias selectedChatView: selectedChatView

	signal openChatRequested(var chat)
	signal newChatItemOpen

	function goToNewChat() {
		if (!listStackView.currentItem || listStackView.currentItem.objectName !== "newChatItem")
			listStackView.push(newChatItem)
		newChatItemOpen()
	}
	function forceActiveFocus(reason) {
		const current = listStackView.currentItem
		if (current && current.objectName === "chatListItem")
			current.newChatButton.forceActiveFocus(reason)
	}
	function publishCurrentChat() {
		AppCpp.currentChat = visible ? selectedChatGui : null
	}

	emptyListText: qsTr("chat_empty_title")
	noItemButtonText: qsTr("chat_start_title")
	newItemIconSource: AppIcons.plusCircle
	leftPanelWidth: Utils.getSizeWithScreenRatio(320)
	rightPanelColor: DefaultStyle.grey_0
	showDefaultItem: !!listStackView.currentItem && listStackView.currentItem.objectName === "chatListItem"
		&& !!chatList && chatList.count === 0 && !chatList.loading && listStackView.currentItem.searchText.length === 0
		&& !selectedChatView.messagesLoading

	onNoItemButtonPressed: goToNewChat()
	onSelectedChatGuiChanged: {
		if (selectedChatGui && listStackView.depth > 1)
			listStackView.pop(null)
		selectedChatView.chat = selectedChatGui
		publishCurrentChat()
	}
	onVisibleChanged: publishCurrentChat()
	Component.onDestruction: AppCpp.currentChat = null
	onRemoteChatChanged: {
		if (remoteChat && remoteChat.core && remoteChat.core.state === TessaronEnums.ChatRoomState.Created)
			openChatRequested(remoteChat)
	}
	Connections {
		target: mainItem.remoteChat ? mainItem.remoteChat.core : null
		function onChatRoomStateChanged() {
			const state = mainItem.remoteChat.core.state
			if (state === TessaronEnums.ChatRoomState.CreationPending) {
				UtilsCpp.getMainWindow().showLoadingPopup(qsTr("loading_popup_chatroom_creation_pending_message"), false)
				return
			}
			UtilsCpp.getMainWindow().closeLoadingPopup()
			if (state === TessaronEnums.ChatRoomState.CreationFailed)
				UtilsCpp.showInformationPopup(qsTr("info_popup_error_title"), qsTr("info_popup_chatroom_creation_failed"),
					false)
		}
	}
	// The conversations are the default account's: another one closes the conversation open, through the selection
	// that the view shows, so that a click on a row opens it again. A save of the account, told as a change of the
	// default account too, is no other account: the conversation stays open.
	Connections {
		target: AppCpp
		function onCurrentAccountChanged() {
			if (mainItem.chatList)
				mainItem.chatList.currentIndex = -1
			mainItem.selectedChatGui = null
		}
	}

	leftPanelContent: Control.StackView {
		id: listStackView
		objectName: "listStackView"
		Layout.fillWidth: true
		Layout.fillHeight: true
		Layout.leftMargin: Utils.getSizeWithScreenRatio(24)
		clip: true
		focus: true
		initialItem: chatListItem
		onActiveFocusChanged: {
			if (activeFocus && currentItem)
				currentItem.forceActiveFocus()
		}
	}

	Component.onCompleted: rightPanelStackView.push(openChatArea, {}, Control.StackView.Immediate)

	// The one open-conversation view of the page, kept for its whole life: only its conversation changes.
	Item {
		id: openChatArea
		objectName: "openChatArea"
		SelectedChatView {
			id: selectedChatView
			anchors.fill: parent
			visible: !!chat
		}
	}

	Component {
		id: chatListItem
		FocusScope {
			id: chatListScope
			objectName: "chatListItem"
			property alias listView: chatListView
			property alias newChatButton: newChatButton
			readonly property string searchText: searchBar.text

			// The conversation asked for from outside, selected again after the reload that the page's opening
			// starts, should that reload end after the request.
			property var requestedChat: null
			Connections {
				target: mainItem
				function onOpenChatRequested(chat) {
					requestedChat = chat
					chatListView.chatToSelect = chat
				}
				function onNewChatItemOpen() {
					chatListView.currentIndex = -1
				}
			}
			ColumnLayout {
				anchors.fill: parent
				spacing: 0
				RowLayout {
					Layout.rightMargin: Utils.getSizeWithScreenRatio(24)
					spacing: Utils.getSizeWithScreenRatio(16)
					Text {
						objectName: "chatListTitle"
						Layout.fillWidth: true
						text: qsTr("chat_list_title")
						maximumLineCount: 1
						color: DefaultStyle.main2_700
						font: Typography.h2
						// A title longer than the panel's room ("Conversations", "Unterhaltungen") is made smaller,
						// not cut.
						fontSizeMode: Text.HorizontalFit
						minimumPixelSize: Typography.h3.pixelSize
					}
					PopupButton {
						id: listMenu
						objectName: "chatListMenuButton"
						KeyNavigation.right: newChatButton
						KeyNavigation.down: listStackView
						// Named: unnamed, a control's background or content here would be made after the control by a
						// creation of its own, sized for this whole file.
						popup.contentItem: ColumnLayout {
							id: listMenuContent
							IconLabelButton {
								objectName: "markAllAsReadEntry"
								Layout.fillWidth: true
								focus: visible
								icon.source: AppIcons.checks
								text: qsTr("menu_mark_all_as_read")
								onClicked: {
									chatListView.markAllAsRead()
									listMenu.close()
								}
							}
						}
					}
					Button {
						id: newChatButton
						objectName: "newChatButton"
						focus: true
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(34)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(34)
						style: ButtonStyle.noBackground()
						icon.source: AppIcons.plusCircle
						icon.width: Utils.getSizeWithScreenRatio(28)
						icon.height: Utils.getSizeWithScreenRatio(28)
						Accessible.name: qsTr("chat_action_start_new_chat")
						KeyNavigation.down: searchBar
						onClicked: mainItem.goToNewChat()
					}
				}
				SearchBar {
					id: searchBar
					objectName: "chatSearchBar"
					Layout.fillWidth: true
					Layout.topMargin: Utils.getSizeWithScreenRatio(18)
					Layout.rightMargin: Utils.getSizeWithScreenRatio(24)
					placeholderText: qsTr("chat_search_in_history")
					visible: chatListView.count > 0 || text.length > 0
					KeyNavigation.up: newChatButton
					KeyNavigation.down: chatListView
				}
				Item {
					Layout.fillWidth: true
					Layout.fillHeight: true
					Layout.topMargin: Utils.getSizeWithScreenRatio(24)
					Text {
						objectName: "chatListEmptyText"
						anchors.horizontalCenter: parent.horizontalCenter
						anchors.top: parent.top
						anchors.topMargin: Utils.getSizeWithScreenRatio(113)
						visible: chatListView.count === 0 && !chatListView.loading
						text: searchBar.text.length > 0 ? qsTr("list_filter_no_result_found")
							: qsTr("chat_list_empty_history")
						font: Typography.h4
					}
					ChatListView {
						id: chatListView
						objectName: "chatListView"
						anchors.fill: parent
						anchors.rightMargin: Utils.getSizeWithScreenRatio(12)
						chatProxy.model: AppCpp.chats
						searchBar: searchBar
						Control.ScrollBar.vertical: chatScrollbar
						onResearchDone: {
							if (chatListScope.requestedChat)
								chatToSelect = chatListScope.requestedChat
							chatListScope.requestedChat = null
							searchBar.forceActiveFocus()
						}
						onChatClicked: chatListScope.requestedChat = null
						onCurrentChatGuiChanged: mainItem.selectedChatGui = currentChatGui
					}
					ScrollBar {
						id: chatScrollbar
						anchors.top: parent.top
						anchors.bottom: parent.bottom
						anchors.right: parent.right
						visible: chatListView.contentHeight > parent.height
						policy: Control.ScrollBar.AsNeeded
					}
				}
			}
		}
	}
	Component {
		id: newChatItem
		FocusScope {
			objectName: "newChatItem"
			ColumnLayout {
				anchors.fill: parent
				spacing: 0
				RowLayout {
					spacing: Utils.getSizeWithScreenRatio(10)
					Button {
						objectName: "newChatBackButton"
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
						focus: true
						style: ButtonStyle.noBackground()
						icon.source: AppIcons.leftArrow
						icon.width: Utils.getSizeWithScreenRatio(24)
						icon.height: Utils.getSizeWithScreenRatio(24)
						Accessible.name: qsTr("return_accessible_name")
						KeyNavigation.down: listStackView
						onClicked: {
							listStackView.pop()
							listStackView.forceActiveFocus()
						}
					}
					Text {
						Layout.fillWidth: true
						text: qsTr("chat_action_start_new_chat")
						color: DefaultStyle.main2_700
						font: Typography.h2
					}
				}
				NewChatForm {
					objectName: "newChatForm"
					Layout.topMargin: Utils.getSizeWithScreenRatio(18)
					Layout.fillWidth: true
					Layout.fillHeight: true
					startGroupButtonVisible: !!mainItem.account && !!mainItem.account.core
						&& mainItem.account.core.conferenceFactoryAddress.length > 0
					onGroupCreationRequested: listStackView.push(groupChatItem)
					onContactClicked: contact => {
						if (!contact || !contact.core)
							return
						mainItem.remoteAddress = ""
						mainItem.remoteAddress = contact.core.defaultAddress
					}
				}
			}
		}
	}
	Component {
		id: groupChatItem
		GroupCreationFormLayout {
			id: groupForm
			objectName: "groupChatItem"
			property var groupChatObj: null
			property var groupChat: groupChatObj && groupChatObj.value ? groupChatObj.value : null
			// Requests the user cancelled before their conversation was known: each conversation is deleted when it
			// comes, whatever request followed. Held here so that they live until they answer.
			property var cancelledRequests: []
			formTitle: qsTr("chat_start_group_chat_title")
			createGroupButtonText: qsTr("chat_action_start_group_chat")
			Control.StackView.onActivated: {
				if (addParticipantsLayout)
					addParticipantsLayout.forceActiveFocus()
			}
			function opened() {
				UtilsCpp.getMainWindow().closeLoadingPopup()
				mainItem.selectedChatGui = groupChat
			}
			function cancelCreation() {
				if (groupChat && groupChat.core) {
					groupChat.core.lDelete()
				} else if (groupChatObj) {
					const request = groupChatObj
					cancelledRequests = cancelledRequests.concat([request])
					request.valueChanged.connect(value => {
						if (value && value.core)
							value.core.lDelete()
						cancelledRequests = cancelledRequests.filter(pending => pending !== request)
					})
				}
				groupChatObj = null
			}
			onGroupChatChanged: {
				if (groupChat && groupChat.core && groupChat.core.state === TessaronEnums.ChatRoomState.Created)
					opened()
			}
			Connections {
				target: groupForm.groupChat ? groupForm.groupChat.core : null
				function onChatRoomStateChanged() {
					const core = groupForm.groupChat.core
					if (core.state === TessaronEnums.ChatRoomState.Created) {
						groupForm.opened()
					} else if (core.state === TessaronEnums.ChatRoomState.CreationFailed) {
						UtilsCpp.getMainWindow().closeLoadingPopup()
						UtilsCpp.getMainWindow().showInformationPopup(qsTr("information_popup_error_title"),
							qsTr("information_popup_chat_creation_failed_message"), false)
						core.lDelete()
					}
				}
			}
			onReturnRequested: {
				listStackView.pop()
				if (listStackView.currentItem)
					listStackView.currentItem.forceActiveFocus()
			}
			onGroupCreationRequested: {
				let valid = true
				if (groupName.text.length === 0) {
					groupNameItem.errorMessage = qsTr("group_chat_error_must_have_name")
					valid = false
				}
				if (!addParticipantsLayout || addParticipantsLayout.selectedParticipantsCount === 0) {
					UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
						qsTr("group_chat_error_no_participant"), false)
					valid = false
				}
				if (!mainItem.isRegistered) {
					UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
						qsTr("group_call_error_not_connected"), false)
					valid = false
				}
				if (!valid)
					return
				UtilsCpp.getMainWindow().showLoadingPopup(qsTr("chat_creation_in_progress"), true, () => {
					groupForm.cancelCreation()
					UtilsCpp.getMainWindow().closeLoadingPopup()
				})
				groupChatObj = UtilsCpp.createGroupChat(groupName.text, addParticipantsLayout.selectedParticipants)
			}
		}
	}
}
