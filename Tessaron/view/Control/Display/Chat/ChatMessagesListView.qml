import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The history of one conversation, newest at the bottom: messages and room events, 20 more older entries each
// time the top is reached (new messages push the oldest out beyond those while the bottom is in view), the conversation marked read at the bottom, the search stepping from hit to hit, jumps
// to a replied message, consecutive voice messages played in a row, and deletions asked first. Above the oldest
// row the encryption banner, over the bottom edge who is writing.
ListView {
	id: mainItem

	property var chat: null
	property color backgroundColor
	property bool lastItemVisible: false
	property int lastIndexFoundWithFilter: -1
	property real busyIndicatorSize: Utils.getSizeWithScreenRatio(60)
	property bool loading: false
	property bool isEncrypted: !!chat && chat.core.isEncrypted
	property bool showEncryptedInfo: !!AppCpp.currentAccount && AppCpp.currentAccount.core.veskServerUrl !== ""
		&& AppCpp.currentAccount.core.conferenceFactoryAddress !== ""
	property string filterText: ""
	property bool searchForward: true
	// A message to mark read once the window is active again: read receipts never leave a window in the background.
	property int _indexToMarkRead: -1
	readonly property bool windowActive: !!Window.window && Window.window.active

	signal showReactionsForMessageRequested(var chatMessage)
	signal showImdnStatusForMessageRequested(var chatMessage)
	signal replyToMessageRequested(var chatMessage)
	signal forwardMessageRequested(var chatMessage)
	signal editMessageRequested(var chatMessage)
	signal requestHighlight(int indexToHighlight)
	signal requestAutoPlayVoiceRecording(int indexToPlay)
	signal searchMessageByIdRequested(string id)
	signal findIndexWithFilter(bool forward)

	function markIndexAsRead(index) {
		if (windowActive) {
			eventLogProxy.markIndexAsRead(index)
			_indexToMarkRead = -1
		} else {
			_indexToMarkRead = index
		}
	}
	// Whether the newest row is wholly in view, read again once the rows have moved.
	function _updateLastItemVisible() {
		const newest = itemAtIndex(0)
		lastItemVisible = !!newest && newest.isFullyVisible
	}
	function centerOn(index) {
		currentIndex = index
		positionViewAtIndex(index, ListView.Center)
		requestHighlight(index)
	}
	function requestDeletion(chatMessage) {
		messageDeletionDialog.chatMessage = chatMessage
		const core = chatMessage.core
		messageDeletionDialog.retractable = core.isOutgoing && core.isRetractable && !core.isRetracted
		messageDeletionDialog.open()
	}

	verticalLayoutDirection: ListView.BottomToTop
	spacing: Utils.getSizeWithScreenRatio(4)
	currentIndex: -1
	highlightFollowsCurrentItem: true
	headerPositioning: ListView.OverlayHeader
	footerPositioning: contentHeight > height ? ListView.InlineFooter : ListView.PullBackFooter

	onContentYChanged: Qt.callLater(_updateLastItemVisible)
	onContentHeightChanged: Qt.callLater(_updateLastItemVisible)
	onCountChanged: Qt.callLater(_updateLastItemVisible)
	onHeightChanged: Qt.callLater(_updateLastItemVisible)
	onWindowActiveChanged: if (windowActive && _indexToMarkRead >= 0) markIndexAsRead(_indexToMarkRead)
	// Checked again once the rows are laid out: while a page is being laid out the view briefly reads as at its top.
	function _displayMoreAtTop() {
		if (atYBeginning && count > 0 && !loading) eventLogProxy.displayMore()
	}
	onAtYBeginningChanged: if (atYBeginning) Qt.callLater(_displayMoreAtTop)
	onAtYEndChanged: if (atYEnd && chat && count > 0) chat.core.lMarkAsRead()
	onFilterTextChanged: {
		lastIndexFoundWithFilter = -1
		if (filterText === "") return
		eventLogProxy.filterText = filterText
		eventLogProxy.findIndexCorrespondingToFilter(indexAt(contentX, contentY), true, true)
	}
	onFindIndexWithFilter: forward => {
		searchForward = forward
		eventLogProxy.findIndexCorrespondingToFilter(currentIndex, forward, false)
	}
	onSearchMessageByIdRequested: id => eventLogProxy.findChatMessageById(id)

	Connections {
		target: mainItem.chat ? mainItem.chat.core : null
		function onUnreadMessagesCountChanged() {
			if (mainItem.atYEnd) mainItem.chat.core.lMarkAsRead()
		}
	}

	model: EventLogProxy {
		id: eventLogProxy
		chatGui: mainItem.chat
		initialDisplayItems: 20
		displayItemsStep: 20
		atNewestEnd: mainItem.atYEnd
		onModelAboutToBeReset: mainItem.loading = true
		onModelReset: mainItem.loading = false
		onModelUpdated: {
			mainItem.loading = false
			const index = findFirstUnreadIndex()
			mainItem.positionViewAtIndex(index, ListView.Beginning)
			mainItem._updateLastItemVisible()
			mainItem.markIndexAsRead(index)
		}
		onEventInsertedByUser: index => mainItem.positionViewAtIndex(index, ListView.Beginning)
		onIndexWithFilterFound: index => {
			if (index !== -1) {
				mainItem.centerOn(index)
				mainItem.lastIndexFoundWithFilter = index
			} else if (mainItem.lastIndexFoundWithFilter !== -1) {
				UtilsCpp.showInformationPopup(qsTr("popup_info_find_message_title"), mainItem.searchForward
					? qsTr("info_popup_last_result_message") : qsTr("info_popup_first_result_message"), false,
					mainItem.Window.window)
				mainItem.positionViewAtIndex(mainItem.lastIndexFoundWithFilter, ListView.Center)
				mainItem.requestHighlight(mainItem.lastIndexFoundWithFilter)
			} else {
				UtilsCpp.showInformationPopup(qsTr("popup_info_find_message_title"),
					qsTr("info_popup_no_result_message"), false, mainItem.Window.window)
			}
		}
		onFoundMessagById: index => {
			if (index !== -1) mainItem.centerOn(index)
		}
	}

	// One history row: a message, an event line or an ephemeral-setting box, by the row's "eventType".
	delegate: Item {
		id: historyRow
		required property int index
		required property var modelData
		required property string eventType
		readonly property real yoff: Math.round(y - mainItem.contentY)
		// A row touching an edge of the view is wholly in view (the newest row sits exactly on the bottom edge).
		readonly property bool isFullyVisible: yoff >= 0 && yoff + height <= mainItem.height
		readonly property bool showTopMargin: index === 0 && !mainItem.headerItem.visible
		objectName: (eventType === "chatMessage" ? "messageRow" : "eventRow") + index
		width: mainItem.width
		height: rowLoader.item ? rowLoader.item.height : 0
		visible: !mainItem.loading
		onIsFullyVisibleChanged: if (index === 0) Qt.callLater(mainItem._updateLastItemVisible)

		Loader {
			id: rowLoader
			width: parent.width
			sourceComponent: historyRow.eventType === "chatMessage" ? messageComponent
				: historyRow.eventType === "event" ? eventComponent : ephemeralEventComponent
		}

		Component {
			id: messageComponent
			Item {
				id: messageRow
				readonly property var chatMessage: historyRow.modelData.core.chatMessageGui
				readonly property var messageCore: chatMessage ? chatMessage.core : null
				readonly property int index: historyRow.index
				// The neighbours are read again whenever rows come (older history arrives after the row was made):
				// the start of a run follows them.
				readonly property var previousEvent: {
					eventLogProxy.count
					return eventLogProxy.getEventAtIndex(index + 1)
				}
				readonly property var previousMessage: previousEvent ? previousEvent.core.chatMessageGui : null
				readonly property string previousFromAddress: previousMessage ? previousMessage.core.fromAddress : ""
				readonly property var nextEvent: {
					eventLogProxy.count
					return index > 0 ? eventLogProxy.getEventAtIndex(index - 1) : null
				}
				readonly property var nextChatMessage: nextEvent ? nextEvent.core.chatMessageGui : null
				width: mainItem.width
				height: chatMessageDelegate.implicitHeight
				Component.onCompleted: if (index === 0) Qt.callLater(mainItem._updateLastItemVisible)

				ChatMessage {
					id: chatMessageDelegate
					objectName: "chatMessage"
					chatMessage: messageRow.chatMessage
					searchedTextPart: mainItem.filterText
					maxWidth: Math.round(mainItem.width * 3 / 4)
					width: mainItem.width
					anchors.right: isRemoteMessage ? undefined : parent.right
					backgroundColor: isRemoteMessage ? DefaultStyle.chatBubbleRemote : DefaultStyle.chatBubbleOwn
					isFirstMessage: !messageRow.previousMessage
						|| messageRow.previousFromAddress !== (messageRow.messageCore ? messageRow.messageCore.fromAddress : "")
					onMessageEditionRequested: mainItem.editMessageRequested(messageRow.chatMessage)
					onShowReactionsForMessageRequested: mainItem.showReactionsForMessageRequested(messageRow.chatMessage)
					onShowImdnStatusForMessageRequested: mainItem.showImdnStatusForMessageRequested(messageRow.chatMessage)
					onReplyToMessageRequested: mainItem.replyToMessageRequested(messageRow.chatMessage)
					onForwardMessageRequested: mainItem.forwardMessageRequested(messageRow.chatMessage)
					onSearchMessageByIdRequested: id => mainItem.searchMessageByIdRequested(id)
					onMessageDeletionRequested: mainItem.requestDeletion(messageRow.chatMessage)
					onEndOfVoiceRecordingReached: {
						if (messageRow.nextChatMessage && messageRow.nextChatMessage.core.isVoiceRecording)
							mainItem.requestAutoPlayVoiceRecording(messageRow.index - 1)
					}
					Connections {
						target: mainItem
						function onRequestHighlight(indexToHighlight) {
							if (indexToHighlight === messageRow.index) chatMessageDelegate.requestHighlight()
						}
						function onRequestAutoPlayVoiceRecording(indexToPlay) {
							if (indexToPlay === messageRow.index) chatMessageDelegate.requestAutoPlayVoiceRecording()
						}
					}
					Connections {
						target: messageRow.messageCore
						function onIsRetractedChanged() {
							if (messageRow.messageCore.isRetracted && !messageRow.messageCore.isRemoteMessage)
								UtilsCpp.showInformationPopup(qsTr("info_toast_deleted_title"),
									qsTr("info_toast_deleted_message"), true)
						}
					}
				}
			}
		}
		Component {
			id: eventComponent
			Item {
				height: eventItem.implicitHeight + (historyRow.showTopMargin ? Utils.getSizeWithScreenRatio(30) : 0)
				Event {
					id: eventItem
					anchors.top: parent.top
					anchors.topMargin: historyRow.showTopMargin ? Utils.getSizeWithScreenRatio(30) : 0
					width: parent.width
					eventLogGui: historyRow.modelData
				}
			}
		}
		Component {
			id: ephemeralEventComponent
			Item {
				height: ephemeralItem.height + (historyRow.showTopMargin ? Utils.getSizeWithScreenRatio(30) : 0)
				Item {
					anchors.top: parent.top
					anchors.topMargin: historyRow.showTopMargin ? Utils.getSizeWithScreenRatio(30) : 0
					width: parent.width
					height: ephemeralItem.height
					EphemeralEvent {
						id: ephemeralItem
						eventLogGui: historyRow.modelData
					}
				}
			}
		}
	}

	footer: Item {
		readonly property real margins: (mainItem.contentHeight > mainItem.height ? Utils.getSizeWithScreenRatio(30)
			: Utils.getSizeWithScreenRatio(50)) + Utils.getSizeWithScreenRatio(30)
		width: mainItem.width
		visible: !!mainItem.chat && !mainItem.loading
		height: visible && headerMessage.visible ? headerMessage.height + margins : Utils.getSizeWithScreenRatio(30)
		Control.Control {
			id: headerMessage
			objectName: "headerMessage"
			anchors.horizontalCenter: parent.horizontalCenter
			y: mainItem.contentHeight > mainItem.height ? Utils.getSizeWithScreenRatio(30) : Utils.getSizeWithScreenRatio(50)
			visible: mainItem.showEncryptedInfo
			padding: Utils.getSizeWithScreenRatio(10)
			// Named: unnamed, a control's background or content here would be made after the control by a creation of
			// its own, sized for this whole file.
			background: Rectangle {
				id: headerMessageBackground
				color: "transparent"
				border.width: Utils.getSizeWithScreenRatio(2)
				border.color: DefaultStyle.main2_200
				radius: Utils.getSizeWithScreenRatio(10)
			}
			contentItem: RowLayout {
				id: headerMessageContent
				width: Math.min(implicitWidth, mainItem.width - Utils.getSizeWithScreenRatio(10))
				EffectImage {
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(23)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(23)
					imageSource: mainItem.isEncrypted ? AppIcons.lockSimple : AppIcons.lockSimpleOpen
					colorizationColor: mainItem.isEncrypted ? DefaultStyle.info_500_main : DefaultStyle.warning_700
				}
				ColumnLayout {
					spacing: Utils.getSizeWithScreenRatio(2)
					Layout.maximumWidth: mainItem.width
					Text {
						objectName: "headerMessageTitle"
						Layout.fillWidth: true
						text: mainItem.isEncrypted ? qsTr("chat_message_list_encrypted_header_title")
							: qsTr("unencrypted_conversation_warning")
						color: mainItem.isEncrypted ? DefaultStyle.info_500_main : DefaultStyle.warning_700
						font.pixelSize: Typography.p2.pixelSize
						font.weight: Typography.p2.weight
					}
					Text {
						Layout.fillWidth: true
						text: mainItem.isEncrypted ? qsTr("chat_message_list_encrypted_header_message")
							: qsTr("chat_message_list_not_encrypted_header_message")
						color: DefaultStyle.grey_400
						font.pixelSize: Typography.p3.pixelSize
						font.weight: Typography.p3.weight
					}
				}
			}
		}
	}

	header: Control.Control {
		id: composeLayout
		objectName: "composeLayout"
		property var composingName: mainItem.chat ? mainItem.chat.core.composingName : undefined
		width: mainItem.width
		z: mainItem.z + 2
		visible: composingName !== undefined && composingName !== ""
		height: visible ? implicitHeight : 0
		topPadding: Utils.getSizeWithScreenRatio(5)
		bottomPadding: Utils.getSizeWithScreenRatio(5)
		background: Rectangle {
			id: composeLayoutBackground
			color: mainItem.backgroundColor
		}
		contentItem: RowLayout {
			id: composeLayoutContent
			Avatar {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
				_address: mainItem.chat ? mainItem.chat.core.composingAddress : ""
				shadowEnabled: false
			}
			Text {
				objectName: "composingText"
				Layout.fillWidth: true
				text: qsTr("chat_message_is_writing_info").arg(composeLayout.composingName || "")
				font.pixelSize: Typography.p3.pixelSize
				font.weight: Typography.p3.weight
			}
		}
	}

	BusyIndicator {
		parent: mainItem
		anchors.centerIn: parent
		visible: mainItem.loading
		width: mainItem.busyIndicatorSize
		height: visible ? mainItem.busyIndicatorSize : 0
		indicatorWidth: mainItem.busyIndicatorSize
		indicatorHeight: mainItem.busyIndicatorSize
		indicatorColor: DefaultStyle.main1_500_main
	}

	Button {
		id: scrollDownButton
		objectName: "scrollDownButton"
		parent: mainItem
		anchors.bottom: parent.bottom
		anchors.right: parent.right
		anchors.bottomMargin: Utils.getSizeWithScreenRatio(18)
		anchors.rightMargin: Utils.getSizeWithScreenRatio(18)
		z: mainItem.z + 3
		visible: !mainItem.lastItemVisible
		icon.source: AppIcons.downArrow
		topPadding: Utils.getSizeWithScreenRatio(20)
		bottomPadding: Utils.getSizeWithScreenRatio(20)
		leftPadding: Utils.getSizeWithScreenRatio(20)
		rightPadding: Utils.getSizeWithScreenRatio(20)
		style: ButtonStyle.main()
		onClicked: {
			const index = eventLogProxy.findFirstUnreadIndex()
			mainItem.positionViewAtIndex(index, ListView.Contain)
			mainItem.markIndexAsRead(index)
		}
		UnreadNotification {
			objectName: "scrollDownBadge"
			anchors.top: parent.top
			anchors.right: parent.right
			anchors.topMargin: -5
			anchors.rightMargin: -5
			unread: mainItem.chat ? mainItem.chat.core.unreadMessagesCount : 0
		}
	}

	Dialog {
		id: messageDeletionDialog
		objectName: "messageDeletionDialog"
		property var chatMessage: null
		// Deleting for everyone is offered for an own message the peer may still drop; deleting locally is always
		// asked first too.
		property bool retractable: false
		parent: mainItem
		width: Utils.getSizeWithScreenRatio(637)
		title: qsTr("conversation_dialog_delete_chat_message_title")
		buttons: RowLayout {
			Layout.alignment: Qt.AlignBottom | Qt.AlignRight
			spacing: Utils.getSizeWithScreenRatio(20)
			MediumButton {
				id: firstButtonId
				objectName: "deleteForMeButton"
				text: qsTr("conversation_dialog_delete_locally_label")
				style: ButtonStyle.main()
				KeyNavigation.right: secondButtonId.visible ? secondButtonId : thirdButtonId
				KeyNavigation.left: thirdButtonId
				onClicked: {
					messageDeletionDialog.chatMessage.core.lDelete()
					messageDeletionDialog.close()
				}
			}
			MediumButton {
				id: secondButtonId
				objectName: "deleteForEveryoneButton"
				visible: messageDeletionDialog.retractable
				text: qsTr("conversation_dialog_delete_for_everyone_label")
				style: ButtonStyle.main()
				KeyNavigation.right: thirdButtonId
				KeyNavigation.left: firstButtonId
				onClicked: {
					messageDeletionDialog.chatMessage.core.lRetract()
					messageDeletionDialog.close()
				}
			}
			MediumButton {
				id: thirdButtonId
				objectName: "deleteCancelButton"
				text: qsTr("dialog_cancel")
				style: ButtonStyle.secondary()
				KeyNavigation.right: firstButtonId
				KeyNavigation.left: secondButtonId.visible ? secondButtonId : firstButtonId
				onClicked: messageDeletionDialog.close()
			}
		}
	}
}
