import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import AppCpp
import UtilsCpp
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// One open conversation: a header (who, status icons, call, search and details buttons, the history search bar),
// the history over the composer with the files and the message replied to or edited in between, and the side
// panel with the conversation's information or a panel about one message. Embedders set `chat` (and `call` in
// the call window); the draft and the chosen files live in the conversation, the history in the list.
FocusScope {
	id: mainItem
	objectName: "selectedChatView"

	enum PanelType {
		MessageReactions,
		SharedFiles,
		Medias,
		ImdnStatus,
		ForwardToList,
		ManageParticipants,
		EphemeralSettings,
		None
	}

	property var chat: null
	property var chatMessage: null
	property var contactObj: chat && chat.core ? UtilsCpp.findFriendByAddress(chat.core.peerAddress) : null
	property var contact: contactObj && contactObj.value ? contactObj.value : null
	readonly property bool messagesLoading: chatMessagesListView.loading
	property var call: null
	property alias callHeaderContent: chatHeader
	property bool replyingToMessage: false
	property bool editingMessage: false
	property bool backButtonVisible: false
	property string lastChar: ""
	property var currentAccount: AppCpp.currentAccount
	readonly property bool showEncryptedInfo: !!currentAccount && !!currentAccount.core
		&& currentAccount.core.veskServerUrl.length > 0 && currentAccount.core.conferenceFactoryAddress.length > 0
	readonly property var chatCore: chat && chat.core ? chat.core : null
	readonly property bool readOnly: !!chatCore && chatCore.isReadOnly
	// The files chosen for the next message.
	property alias contents: contents
	// Files go through the file-transfer server: none is set, none can be sent.
	readonly property bool filesCanBeSent: SettingsCpp.fileTransferServerUrl.length > 0
	property alias composer: messageSender
	property alias detailsPanel: detailsPanel
	property alias searchBarLayout: searchBarLayout

	signal oneOneCall(bool video)
	signal groupCall
	signal backButtonPressed

	// The window showing the view: its confirmations open there (the main window or the call window).
	function hostWindow() {
		const shown = Window.window
		return shown && shown.showConfirmationLambdaPopup ? shown : UtilsCpp.getMainWindow()
	}
	function showPanel(type) {
		detailsPanel.visible = true
		contentLoader.panelType = type
	}
	function hidePanel() {
		detailsPanel.visible = false
	}
	function startReply(message) {
		chatMessage = message
		editingMessage = false
		replyingToMessage = true
		messageSender.focusTextArea()
	}
	function startEdit(message) {
		chatMessage = message
		replyingToMessage = false
		editingMessage = true
		messageSender.text = message && message.core ? message.core.text : ""
		// Enter then sends what the user changed, not the text as it was.
		focusComposerAtEnd()
	}
	// The composer takes the keyboard focus, the caret after its text, where the user goes on writing.
	function focusComposerAtEnd() {
		if (messageSender.textArea)
			messageSender.textArea.cursorPosition = messageSender.text.length
		messageSender.focusTextArea()
	}
	function sendComposed() {
		if (!chatCore)
			return
		const files = contents.getAll()
		// The files and the text stay, with the line that says why the files cannot go.
		if (files.length > 0 && !filesCanBeSent)
			return
		const text = messageSender.text
		if (replyingToMessage) {
			replyingToMessage = false
			UtilsCpp.sendReplyMessage(chatMessage, chat, text, files)
		} else if (editingMessage) {
			UtilsCpp.sendReplaceMessage(chatMessage, chat, text, files)
			editingMessage = false
		} else if (files.length === 0) {
			chatCore.lSendTextMessage(text)
		} else {
			chatCore.lSendMessage(text, files)
		}
		contents.clear()
		messageSender.text = ""
	}
	function cancelComposedExtras() {
		contents.clear()
		if (replyingToMessage) {
			replyingToMessage = false
		} else if (editingMessage) {
			editingMessage = false
			messageSender.text = ""
		}
	}
	function runSearch(forward) {
		if (chatMessagesListView.filterText !== chatMessagesSearchBar.text)
			chatMessagesListView.filterText = chatMessagesSearchBar.text
		else
			chatMessagesListView.findIndexWithFilter(forward)
	}
	function startOneOneCall(video) {
		if (contact)
			hostWindow().startCallWithContact(contact, video, mainItem)
		else if (chatCore)
			UtilsCpp.createCall(chatCore.peerAddress, {
				"localVideoEnabled": video
			})
	}
	function startGroupCall() {
		const core = chatCore
		if (!core)
			return
		hostWindow().showConfirmationLambdaPopup("", qsTr("chat_view_group_call_toast_message"), "", confirmed => {
			if (!confirmed)
				return
			const addresses = core.participants.map(participant => participant.core.sipAddress)
			UtilsCpp.createGroupCall(core.title, addresses)
		})
	}

	onOneOneCall: video => startOneOneCall(video)
	onGroupCall: startGroupCall()
	onChatChanged: {
		chatMessage = null
		replyingToMessage = false
		editingMessage = false
		searchBarLayout.visible = false
		if (detailsPanel.visible)
			contentLoader.panelType = SelectedChatView.PanelType.None
		messageSender.text = chatCore ? chatCore.sendingText : ""
		if (chatCore)
			messageSender.focusTextArea()
	}

	Keys.onPressed: event => {
		if (event.key === Qt.Key_F && (event.modifiers & Qt.ControlModifier)) {
			searchBarLayout.visible = true
			event.accepted = true
		}
	}
	MouseArea {
		anchors.fill: parent
		z: -1
		onPressed: mainItem.forceActiveFocus()
	}
	onActiveFocusChanged: {
		if (activeFocus && chatMessagesListView.lastItemVisible && chatCore)
			chatCore.lMarkAsRead()
	}

	// The files chosen for the conversation's next message: they stay with it, as its draft does, and never go to
	// another conversation.
	ChatMessageContentProxy {
		id: contents
		chat: mainItem.chat
		filterType: ChatMessageContentProxy.FilterContentType.File
	}

	RowLayout {
		anchors.fill: parent
		spacing: 0

		MainRightPanel {
			id: splitPanel
			objectName: "conversationColumn"
			// In the call window's narrow panel the details take the place of the conversation while they are open.
			visible: !mainItem.call || !detailsPanel.visible
			Layout.fillWidth: true
			Layout.fillHeight: true
			panelColor: DefaultStyle.grey_0
			header.visible: !mainItem.call
			header.topPadding: Utils.getSizeWithScreenRatio(6)
			header.bottomPadding: Utils.getSizeWithScreenRatio(searchBarLayout.visible ? 3 : 6)
			header.leftPadding: Utils.getSizeWithScreenRatio(mainItem.call ? 0 : 32)
			header.rightPadding: Utils.getSizeWithScreenRatio(32)
			headerContentItem: ColumnLayout {
				id: chatHeader
				objectName: "chatHeader"
				readonly property bool isSavedMessages: !!mainItem.chatCore && (mainItem.chatCore.isSavedMessages
					|| (!!mainItem.contact && !!mainItem.contact.core && mainItem.contact.core.isSavedMessages))
				readonly property real minimumWidthForSwitchintToRowLayout: headerInfos.implicitWidth
					+ headerActionButtons.implicitWidth + Utils.getSizeWithScreenRatio(16)
				readonly property bool useVerticalLayout: width < minimumWidthForSwitchintToRowLayout
				spacing: searchBarLayout.visible ? Utils.getSizeWithScreenRatio(9) : 0

				GridLayout {
					Layout.fillWidth: true
					columns: chatHeader.useVerticalLayout ? 1 : 3
					rowSpacing: Utils.getSizeWithScreenRatio(6)
					columnSpacing: 0
					RowLayout {
						id: headerInfos
						spacing: Utils.getSizeWithScreenRatio(12)
						RoundButton {
							objectName: "chatBackButton"
							visible: mainItem.backButtonVisible
							style: ButtonStyle.noBackground()
							icon.source: AppIcons.leftArrow
							Accessible.name: qsTr("return_accessible_name")
							onPressed: mainItem.backButtonPressed()
						}
						Avatar {
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(40)
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(40)
							contact: mainItem.contact
							displayNameVal: mainItem.chatCore ? mainItem.chatCore.avatarUri : ""
							isSavedMessages: chatHeader.isSavedMessages
							secured: !!mainItem.chatCore && mainItem.chatCore.isSecured
						}
						ColumnLayout {
							spacing: 0
							Text {
								objectName: "chatTitle"
								Layout.maximumWidth: Utils.getSizeWithScreenRatio(400)
								// A group's subject comes from a peer: shown as typed, never as markup.
								textFormat: Text.PlainText
								text: mainItem.chatCore ? mainItem.chatCore.title : ""
								maximumLineCount: 1
								elide: Text.ElideRight
								color: DefaultStyle.main2_600
								font.pixelSize: Typography.h4.pixelSize
								font.weight: Typography.h4.weight
							}
							RowLayout {
								objectName: "ephemeralLabel"
								visible: !!mainItem.chatCore && mainItem.chatCore.ephemeralEnabled
								spacing: Utils.getSizeWithScreenRatio(4)
								EffectImage {
									Layout.preferredWidth: Utils.getSizeWithScreenRatio(14)
									Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
									imageSource: AppIcons.clockCountDown
									colorizationColor: DefaultStyle.main1_500_main
								}
								Text {
									text: mainItem.chatCore ? UtilsCpp.getEphemeralFormatedTime(
										mainItem.chatCore.ephemeralLifetime) : ""
									color: DefaultStyle.main1_500_main
									font: Typography.p3
								}
							}
						}
						EffectImage {
							objectName: "unencryptedIcon"
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(14)
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
							visible: mainItem.showEncryptedInfo && !!mainItem.chatCore && !mainItem.chatCore.isEncrypted
							imageSource: AppIcons.lockSimpleOpen
							colorizationColor: DefaultStyle.warning_700
						}
						EffectImage {
							objectName: "mutedIcon"
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
							visible: !!mainItem.chatCore && mainItem.chatCore.muted
							imageSource: AppIcons.bellSlash
							colorizationColor: DefaultStyle.main1_500_main
						}
					}
					Item {
						Layout.fillWidth: true
						visible: !chatHeader.useVerticalLayout
					}
					RowLayout {
						id: headerActionButtons
						spacing: Utils.getSizeWithScreenRatio(16)
						RoundButton {
							objectName: "chatCallButton"
							visible: !mainItem.call && !!mainItem.chatCore && !mainItem.chatCore.isReadOnly
								&& !chatHeader.isSavedMessages
							style: ButtonStyle.noBackground()
							icon.source: AppIcons.phone
							Accessible.name: qsTr("one_one_infos_call")
							onPressed: mainItem.chatCore.isGroupChat ? mainItem.groupCall() : mainItem.oneOneCall(false)
						}
						RoundButton {
							id: searchInHistoryButton
							objectName: "searchInHistoryButton"
							style: ButtonStyle.noBackground()
							icon.source: AppIcons.search
							checkable: true
							checked: searchBarLayout.visible
							Accessible.name: qsTr("popup_info_find_message_title")
							onToggled: searchBarLayout.visible = checked
						}
						RoundButton {
							objectName: "chatVideoCallButton"
							visible: SettingsCpp.videoEnabled && !!mainItem.chatCore && !mainItem.chatCore.isGroupChat
								&& !mainItem.call && !chatHeader.isSavedMessages
							style: ButtonStyle.noBackground()
							icon.source: AppIcons.videoCamera
							onPressed: mainItem.oneOneCall(true)
						}
						RoundButton {
							id: detailsPanelButton
							objectName: "detailsPanelButton"
							style: ButtonStyle.noBackground()
							icon.source: AppIcons.info
							checkable: true
							checked: detailsPanel.visible
							onToggled: detailsPanel.visible = checked
						}
					}
				}
				GridLayout {
					id: searchBarLayout
					objectName: "searchBarLayout"
					Layout.fillWidth: true
					visible: false
					columns: mainItem.call ? 1 : 4
					columnSpacing: Utils.getSizeWithScreenRatio(50)
					onVisibleChanged: {
						if (visible)
							chatMessagesSearchBar.forceActiveFocus()
						else
							chatMessagesSearchBar.clearText()
					}
					SearchBar {
						id: chatMessagesSearchBar
						objectName: "chatMessagesSearchBar"
						Layout.fillWidth: true
						delaySearch: false
						placeholderText: qsTr("chat_search_in_history")
						Keys.onPressed: event => {
							if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
								mainItem.runSearch(!(event.modifiers & Qt.ShiftModifier))
								event.accepted = true
							} else if (event.key === Qt.Key_Escape) {
								searchBarLayout.visible = false
								event.accepted = true
							}
						}
					}
					RoundButton {
						objectName: "searchUpButton"
						style: ButtonStyle.noBackground()
						icon.source: AppIcons.upArrow
						onPressed: mainItem.runSearch(false)
					}
					RoundButton {
						objectName: "searchDownButton"
						style: ButtonStyle.noBackground()
						icon.source: AppIcons.downArrow
						onPressed: mainItem.runSearch(true)
					}
					RoundButton {
						objectName: "searchCloseButton"
						visible: !mainItem.call
						style: ButtonStyle.noBackground()
						icon.source: AppIcons.closeX
						onPressed: {
							chatMessagesListView.filterText = ""
							searchBarLayout.visible = false
						}
					}
				}
			}

			content: Control.SplitView {
				id: messagesSplit
				orientation: Qt.Vertical
				handle: Rectangle {
					implicitHeight: Utils.getSizeWithScreenRatio(8)
					visible: !mainItem.readOnly
					enabled: !mainItem.readOnly
					color: handleHover.hovered ? DefaultStyle.grey_200 : DefaultStyle.grey_100
					HoverHandler {
						id: handleHover
					}
				}
				ColumnLayout {
					Control.SplitView.fillHeight: true
					spacing: 0
					Item {
						Layout.fillWidth: true
						Layout.fillHeight: true
						ChatMessagesListView {
							id: chatMessagesListView
							objectName: "chatMessagesListView"
							anchors.fill: parent
							anchors.leftMargin: Utils.getSizeWithScreenRatio(32)
							anchors.rightMargin: Utils.getSizeWithScreenRatio(32)
							chat: mainItem.chat
							backgroundColor: DefaultStyle.grey_0
							Control.ScrollBar.vertical: scrollbar
							onShowReactionsForMessageRequested: message => {
								mainItem.chatMessage = message
								mainItem.showPanel(SelectedChatView.PanelType.MessageReactions)
							}
							onShowImdnStatusForMessageRequested: message => {
								mainItem.chatMessage = message
								mainItem.showPanel(SelectedChatView.PanelType.ImdnStatus)
							}
							onForwardMessageRequested: message => {
								mainItem.chatMessage = message
								mainItem.showPanel(SelectedChatView.PanelType.ForwardToList)
								mainItem.editingMessage = false
							}
							onReplyToMessageRequested: message => mainItem.startReply(message)
							onEditMessageRequested: message => mainItem.startEdit(message)
						}
						ScrollBar {
							id: scrollbar
							anchors.top: parent.top
							anchors.bottom: parent.bottom
							anchors.right: parent.right
							anchors.rightMargin: Utils.getSizeWithScreenRatio(5)
							visible: chatMessagesListView.contentHeight > parent.height
							policy: Control.ScrollBar.AsNeeded
						}
						// The participants a mention can name, over the bottom of the history while the text ends
						// with "@".
						Rectangle {
							id: participantListPopup
							objectName: "participantListPopup"
							anchors.bottom: parent.bottom
							anchors.left: chatMessagesListView.left
							anchors.right: chatMessagesListView.right
							visible: mainItem.lastChar === "@"
							height: visible ? Math.min(participantList.contentHeight, Utils.getSizeWithScreenRatio(200))
								: 0
							radius: Utils.getSizeWithScreenRatio(20)
							color: DefaultStyle.grey_0
							border.color: DefaultStyle.main2_200
							onVisibleChanged: console.log("participant list visible changed", visible, height)
							ParticipantInfoListView {
								id: participantList
								anchors.fill: parent
								clip: true
								chatGui: visible ? mainItem.chat : null
								delegateHoverRectangleRadius: Utils.getSizeWithScreenRatio(20)
								onParticipantClicked: username => {
									messageSender.text = messageSender.text + username + " "
									mainItem.focusComposerAtEnd()
								}
							}
						}
					}
					Control.Control {
						id: selectedFilesArea
						objectName: "selectedFilesArea"
						Layout.fillWidth: true
						visible: contents.count > 0 || mainItem.replyingToMessage || mainItem.editingMessage
						topPadding: Utils.getSizeWithScreenRatio(12)
						bottomPadding: Utils.getSizeWithScreenRatio(12)
						leftPadding: Utils.getSizeWithScreenRatio(32)
						rightPadding: Utils.getSizeWithScreenRatio(32)
						// Named: unnamed, a control's background or content here would be made after the control by a
						// creation of its own, sized for this whole file.
						background: Rectangle {
							id: selectedFilesBackground
							color: DefaultStyle.grey_0
							Rectangle {
								width: parent.width
								height: Utils.getSizeWithScreenRatio(2)
								color: DefaultStyle.main2_100
							}
						}
						contentItem: ColumnLayout {
							spacing: Utils.getSizeWithScreenRatio(8)
							RowLayout {
								ColumnLayout {
									id: replyLayout
									objectName: "replyLayout"
									Layout.fillWidth: true
									visible: !!mainItem.chatMessage && (mainItem.replyingToMessage
										|| mainItem.editingMessage)
									spacing: 0
									Text {
										objectName: "replyBanner"
										Layout.fillWidth: true
										// The sender's name is escaped by boldTextPart before it is bolded.
										textFormat: Text.RichText
										text: mainItem.replyingToMessage && mainItem.chatMessage
											? qsTr("reply_to_label").arg(UtilsCpp.boldTextPart(
												mainItem.chatMessage.core.fromName, mainItem.chatMessage.core.fromName))
											: qsTr("conversation_editing_message_title")
										color: DefaultStyle.main2_500_main
										font: Typography.p3
									}
									Text {
										objectName: "replyText"
										Layout.fillWidth: true
										textFormat: Text.PlainText
										text: mainItem.chatMessage ? mainItem.chatMessage.core.text : ""
										maximumLineCount: 1
										elide: Text.ElideRight
										color: DefaultStyle.main2_400
										font: Typography.p3
									}
								}
								Item {
									Layout.fillWidth: !replyLayout.visible
								}
								RoundButton {
									objectName: "selectedFilesCloseButton"
									Layout.alignment: Qt.AlignTop
									style: ButtonStyle.noBackground()
									icon.source: AppIcons.closeX
									onPressed: mainItem.cancelComposedExtras()
								}
							}
							Rectangle {
								Layout.fillWidth: true
								Layout.preferredHeight: 1
								visible: replyLayout.visible && contents.count > 0
								color: DefaultStyle.main2_300
							}
							Text {
								objectName: "noFileServerText"
								Layout.fillWidth: true
								visible: contents.count > 0 && !mainItem.filesCanBeSent
								text: qsTr("chat_files_need_file_transfer_server")
								wrapMode: Text.WordWrap
								color: DefaultStyle.danger_500_main
								font: Typography.p3
							}
							ListView {
								id: selectedFiles
								objectName: "selectedFiles"
								Layout.fillWidth: true
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(104)
								visible: contents.count > 0
								orientation: ListView.Horizontal
								spacing: Utils.getSizeWithScreenRatio(16)
								clip: true
								model: contents
								Control.ScrollBar.horizontal: ScrollBar {
									policy: Control.ScrollBar.AsNeeded
								}
								delegate: Item {
									required property var modelData
									width: Utils.getSizeWithScreenRatio(80)
									height: Utils.getSizeWithScreenRatio(80)
									y: selectedFiles.height - height
									FileView {
										anchors.left: parent.left
										anchors.bottom: parent.bottom
										width: Utils.getSizeWithScreenRatio(69)
										height: Utils.getSizeWithScreenRatio(69)
										contentGui: modelData
										received: false
										showAsSquare: true
									}
									RoundButton {
										objectName: "removeFileButton"
										anchors.top: parent.top
										anchors.right: parent.right
										padding: Utils.getSizeWithScreenRatio(3)
										style: ButtonStyle.numericPad()
										icon.source: AppIcons.closeX
										icon.width: Utils.getSizeWithScreenRatio(12)
										icon.height: Utils.getSizeWithScreenRatio(12)
										onPressed: contents.removeContent(modelData)
									}
								}
							}
						}
					}
				}
				ChatDroppableTextArea {
					id: messageSender
					objectName: "messageSender"
					Control.SplitView.preferredHeight: mainItem.readOnly ? 0 : height
					Control.SplitView.minimumHeight: mainItem.readOnly ? 0 : Utils.getSizeWithScreenRatio(79)
					visible: !mainItem.readOnly
					chat: mainItem.chat
					selectedFilesCount: contents.count
					callOngoing: !!mainItem.call
					isEditing: mainItem.editingMessage
					onTextChanged: {
						mainItem.lastChar = text.length > 0 ? text.charAt(text.length - 1) : ""
						if (mainItem.chatCore)
							mainItem.chatCore.sendingText = text
					}
					onSendMessage: mainItem.sendComposed()
					onDropped: files => contents.addFiles(files)
				}
			}
		}
		Rectangle {
			Layout.preferredWidth: 1
			Layout.fillHeight: true
			visible: detailsPanel.visible && detailsPanel.width < mainItem.width
			color: DefaultStyle.main2_200
		}
		Rectangle {
			id: detailsPanel
			objectName: "detailsPanel"
			// Open beside a conversation of its own; in a call the conversation is what the user came for, the
			// details a click away.
			visible: !mainItem.call
			Layout.preferredWidth: Math.min(Utils.getSizeWithScreenRatio(320), mainItem.width)
			Layout.fillWidth: !!mainItem.call
			Layout.fillHeight: true
			color: DefaultStyle.grey_0
			onVisibleChanged: {
				if (!visible)
					contentLoader.panelType = SelectedChatView.PanelType.None
			}
			Loader {
				id: contentLoader
				objectName: "detailsContentLoader"
				property int panelType: SelectedChatView.PanelType.None
				anchors.fill: parent
				anchors.topMargin: Utils.getSizeWithScreenRatio(24)
				anchors.rightMargin: Utils.getSizeWithScreenRatio(12)
				active: detailsPanel.visible
				sourceComponent: panelType === SelectedChatView.PanelType.MessageReactions ? reactionsPanel
					: panelType === SelectedChatView.PanelType.ImdnStatus ? imdnPanel
					: panelType === SelectedChatView.PanelType.SharedFiles
					|| panelType === SelectedChatView.PanelType.Medias ? sharedFilesPanel
					: panelType === SelectedChatView.PanelType.ForwardToList ? forwardPanel
					: panelType === SelectedChatView.PanelType.ManageParticipants ? manageParticipantsPanel
					: panelType === SelectedChatView.PanelType.EphemeralSettings ? ephemeralPanel : infosPanel
			}
		}
	}

	Component {
		id: infosPanel
		ColumnLayout {
			spacing: 0
			RoundButton {
				objectName: "closeDetailsButton"
				style: ButtonStyle.noBackgroundOrange()
				icon.source: AppIcons.leftArrow
				Accessible.name: qsTr("return_accessible_name")
				onPressed: mainItem.hidePanel()
			}
			ConversationInfos {
				Layout.fillWidth: true
				Layout.fillHeight: true
				chatGui: mainItem.chat
				onEphemeralSettingsRequested: contentLoader.panelType = SelectedChatView.PanelType.EphemeralSettings
				onShowSharedFilesRequested: showMedias => contentLoader.panelType = showMedias
					? SelectedChatView.PanelType.Medias : SelectedChatView.PanelType.SharedFiles
				onManageParticipantsRequested: contentLoader.panelType = SelectedChatView.PanelType.ManageParticipants
				onOneOneCall: video => mainItem.oneOneCall(video)
				onGroupCall: mainItem.groupCall()
			}
		}
	}
	Component {
		id: reactionsPanel
		MessageReactionsInfos {
			chatMessageGui: mainItem.chatMessage
			onGoBackRequested: {
				mainItem.hidePanel()
				mainItem.chatMessage = null
			}
		}
	}
	Component {
		id: imdnPanel
		MessageImdnStatusInfos {
			chatMessageGui: mainItem.chatMessage
			onGoBackRequested: {
				mainItem.hidePanel()
				mainItem.chatMessage = null
			}
		}
	}
	Component {
		id: sharedFilesPanel
		MessageSharedFilesInfos {
			readonly property bool medias: contentLoader.panelType === SelectedChatView.PanelType.Medias
			chatGui: mainItem.chat
			showAsSquare: medias
			title: medias ? qsTr("shared_medias_title") : qsTr("shared_documents_title")
			filter: medias ? ChatMessageFileProxy.FilterContentType.Medias
				: ChatMessageFileProxy.FilterContentType.Documents
			onGoBackRequested: contentLoader.panelType = SelectedChatView.PanelType.None
		}
	}
	Component {
		id: manageParticipantsPanel
		ManageParticipants {
			chatGui: mainItem.chat
			onDone: contentLoader.panelType = SelectedChatView.PanelType.None
		}
	}
	Component {
		id: ephemeralPanel
		EphemeralSettings {
			chatGui: mainItem.chat
			onDone: contentLoader.panelType = SelectedChatView.PanelType.None
		}
	}
	Component {
		id: forwardPanel
		MessageInfosLayout {
			id: forwardList
			objectName: "forwardList"
			property var selectedFriend: null
			property var chatForSelectedAddressObj: selectedFriend && selectedFriend.core
				? UtilsCpp.getChatForAddress(selectedFriend.core.defaultAddress) : null
			property var chatForAddress: chatForSelectedAddressObj && chatForSelectedAddressObj.value
				? chatForSelectedAddressObj.value : null
			function forwardTo(target) {
				UtilsCpp.forwardMessageTo(mainItem.chatMessage, target)
				mainItem.chat = target
				mainItem.hidePanel()
			}
			title: qsTr("forward_to_title")
			chatMessageGui: mainItem.chatMessage
			onGoBackRequested: {
				mainItem.hidePanel()
				mainItem.chatMessage = null
			}
			onChatForAddressChanged: {
				if (chatForAddress)
					forwardTo(chatForAddress)
			}
			content: [
				SearchBar {
					id: forwardSearchBar
					objectName: "forwardSearchBar"
					Layout.fillWidth: true
					Layout.topMargin: Utils.getSizeWithScreenRatio(6)
				},
				Flickable {
					Layout.fillWidth: true
					Layout.fillHeight: true
					contentHeight: forwardColumn.implicitHeight
					clip: true
					ColumnLayout {
						id: forwardColumn
						width: parent.width
						spacing: Utils.getSizeWithScreenRatio(8)
						RowLayout {
							Text {
								Layout.fillWidth: true
								text: qsTr("conversations_title")
								font: Typography.h4
							}
							RoundButton {
								id: expandChats
								objectName: "forwardExpandChats"
								checkable: true
								checked: true
								style: ButtonStyle.noBackground()
								icon.source: checked ? AppIcons.upArrow : AppIcons.downArrow
							}
						}
						ChatListView {
							objectName: "forwardChatList"
							Layout.fillWidth: true
							Layout.preferredHeight: contentHeight
							visible: expandChats.checked
							interactive: false
							searchBar: forwardSearchBar
							onChatClicked: chat => forwardList.forwardTo(chat)
						}
						AllContactListView {
							objectName: "forwardContactList"
							Layout.fillWidth: true
							Layout.preferredHeight: contentHeight
							itemsRightMargin: 0
							showActions: false
							showContactMenu: false
							showFavorites: false
							searchBarText: forwardSearchBar.text
							onContactSelected: contact => {
								if (contact !== forwardList.selectedFriend)
									forwardList.selectedFriend = contact
							}
						}
					}
				}
			]
		}
	}
}
