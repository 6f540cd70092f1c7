import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import QtQuick.Dialogs
import QtCore
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The bar where a message is written: emoji popup, attach button, a text area that grows up to 100 high, and the
// record or send button. Enter asks the parent to send (the parent empties the text once sent), Shift+Enter adds a
// line; files come from the dialog, a drop anywhere on the bar, or an image pasted with the paste key, and are handed
// to the parent as local paths in `dropped`. The record button covers the text with the voice face (cancel, the
// recording, send); the voice message is sent from there, in the conversation it was recorded in, never through
// `sendMessage`.
Control.Control {
	id: mainItem

	property string text: ""
	property var textArea
	property int selectedFilesCount: 0
	property bool dropEnabled: true
	property bool callOngoing: false
	property bool isEditing: false
	property var chat: null
	// The peer hears that the user is typing at most this often (ms): not at every keystroke.
	property int composeInterval: 5000
	property double _lastCompose: 0

	signal sendMessage
	signal dropped(var files)
	signal focusTextArea

	// The local paths of the file URLs among `files`, in their order; anything else (web links...) is left out.
	function _emitFiles(files) {
		let paths = []
		for (let i = 0; i < files.length; ++i) {
			const text = files[i].toString()
			if (text.startsWith("file:")) paths.push(Utils.getSystemPathFromUri(text))
		}
		if (paths.length > 0) dropped(paths)
	}
	// Asks the parent to send what is written; the parent empties `text` once it has gone, and only then: a message
	// that cannot go keeps its text. A text of blanks alone with no file is not a message and is only cleared.
	function _send() {
		if (text.trim().length > 0 || selectedFilesCount > 0)
			sendMessage()
		else if (textArea)
			textArea.clear()
	}
	function _compose() {
		if (!chat || text.length === 0) return
		const now = Date.now()
		if (now - _lastCompose < composeInterval) return
		_lastCompose = now
		chat.core.lCompose()
	}
	function openVoiceFace() {
		voiceFace.active = true
		height = Utils.getSizeWithScreenRatio(48) + topPadding + bottomPadding
	}
	function closeVoiceFace() {
		voiceFace.active = false
		updateTextAreaHeight()
	}
	function updateTextAreaHeight() {
		const content = Math.min(sendingAreaFlickable.contentHeight, Utils.getSizeWithScreenRatio(100))
		const inner = Math.max(content + Utils.getSizeWithScreenRatio(24), stackButton.height)
		const target = Math.max(inner + Utils.getSizeWithScreenRatio(32), Utils.getSizeWithScreenRatio(79))
		if (Math.abs(height - target) > 1) height = target
	}

	leftPadding: Utils.getSizeWithScreenRatio(15)
	rightPadding: Utils.getSizeWithScreenRatio(15)
	topPadding: Utils.getSizeWithScreenRatio(16)
	bottomPadding: Utils.getSizeWithScreenRatio(16)
	height: Utils.getSizeWithScreenRatio(79)

	// A text set from outside (a conversation's draft, an edited message) is not typing: the peer hears only of
	// the user's own changes in the area.
	onTextChanged: if (textArea && textArea.text !== text) textArea.text = text
	// A recording stays with its conversation: opening another one drops it (and its unsent message).
	onChatChanged: {
		_lastCompose = 0
		if (voiceFace.item)
			voiceFace.item.cancel()
	}
	onFocusTextArea: if (textArea) textArea.forceActiveFocus()

	// Named: unnamed, a control's background or content here would be made after the control by a creation of its own,
	// sized for this whole file.
	background: Rectangle {
		id: composerBackground
		color: DefaultStyle.grey_100
	}

	contentItem: RowLayout {
		visible: !voiceFace.active
		spacing: Utils.getSizeWithScreenRatio(16)

		PopupButton {
			id: emojiPickerButton
			objectName: "composerEmojiButton"
			visible: !mainItem.isEditing
			style: ButtonStyle.noBackground()
			icon.source: popup.opened ? AppIcons.closeX : AppIcons.smiley
			popup.width: Utils.getSizeWithScreenRatio(393)
			popup.height: Utils.getSizeWithScreenRatio(291)
			popupY: -popup.height
			// The picker (hundreds of pictures) is made at its first opening, then kept.
			popup.contentItem: PopupContentLoader {
				id: emojiPicker
				popup: emojiPickerButton.popup
				sourceComponent: EmojiPicker {
					objectName: "composerEmojiPicker"
					editor: sendingTextArea
				}
			}
			popup.onOpened: emojiPicker.item.forceActiveFocus()
			popup.onClosed: emojiPicker.item.clearSearchField()
		}
		BigButton {
			objectName: "attachButton"
			style: ButtonStyle.noBackground()
			icon.source: AppIcons.paperclip
			onClicked: Utils.openDialog(fileDialog)
		}
		Control.Control {
			id: sendingControl
			Layout.fillWidth: true
			Layout.alignment: Qt.AlignVCenter
			Layout.preferredHeight: mainItem.height - mainItem.topPadding - mainItem.bottomPadding
			leftPadding: Utils.getSizeWithScreenRatio(24)
			rightPadding: Utils.getSizeWithScreenRatio(20)
			topPadding: Utils.getSizeWithScreenRatio(12)
			bottomPadding: Utils.getSizeWithScreenRatio(12)
			background: Rectangle {
				id: sendingControlBackground
				color: DefaultStyle.grey_0
				radius: Utils.getSizeWithScreenRatio(35)
				MouseArea {
					anchors.fill: parent
					cursorShape: Qt.IBeamCursor
					onPressed: sendingTextArea.forceActiveFocus()
				}
			}
			contentItem: RowLayout {
				Flickable {
					id: sendingAreaFlickable
					Layout.fillWidth: true
					Layout.fillHeight: true
					clip: true
					contentHeight: sendingTextArea.contentHeight
					contentWidth: width
					onContentHeightChanged: mainItem.updateTextAreaHeight()

					function ensureVisible(r) {
						if (contentX >= r.x)
							contentX = r.x
						else if (contentX + width <= r.x + r.width)
							contentX = r.x + r.width - width
						if (contentY >= r.y)
							contentY = r.y
						else if (contentY + height <= r.y + r.height)
							contentY = r.y + r.height - height
					}

					TextArea {
						id: sendingTextArea
						objectName: "sendingTextArea"
						width: sendingAreaFlickable.width
						height: implicitHeight
						topPadding: 0
						bottomPadding: 0
						placeholderText: qsTr("chat_view_send_area_placeholder_text")
						placeholderTextColor: DefaultStyle.isDarkMode ? DefaultStyle.placeholders : DefaultStyle.main2_400
						textFormat: TextEdit.PlainText
						wrapMode: TextEdit.WordWrap
						color: DefaultStyle.main2_700
						font.pixelSize: Typography.p1.pixelSize
						font.weight: Typography.p1.weight
						Component.onCompleted: {
							mainItem.textArea = sendingTextArea
							text = mainItem.text
						}
						onTextChanged: {
							if (mainItem.text === text) return
							mainItem.text = text
							mainItem._compose()
						}
						onCursorRectangleChanged: sendingAreaFlickable.ensureVisible(cursorRectangle)
						Keys.priority: Keys.BeforeItem
						Keys.onPressed: event => {
							if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
								&& !(event.modifiers & Qt.ShiftModifier)) {
								mainItem._send()
								event.accepted = true
							} else if (mainItem.dropEnabled && (event.key === Qt.Key_Paste
								|| (event.key === Qt.Key_V && (event.modifiers & Qt.ControlModifier)))) {
								const path = UtilsCpp.saveClipboardImageToFile()
								if (path.length > 0) {
									mainItem._emitFiles([Utils.getUriFromSystemPath(path)])
									event.accepted = true
								}
							} else if (event.key === Qt.Key_Tab && (recordButton.visible || sendMessageButton.visible)) {
								(recordButton.visible ? recordButton : sendMessageButton).forceActiveFocus(Qt.TabFocusReason)
								event.accepted = true
							}
						}
					}
				}
				RowLayout {
					id: stackButton
					spacing: 0
					Layout.preferredHeight: Math.max(recordButton.height, sendMessageButton.height)
					// No recording beside a call: the button is not offered there.
					BigButton {
						id: recordButton
						objectName: "recordButton"
						visible: sendingTextArea.text.length === 0 && mainItem.selectedFilesCount === 0
							&& !mainItem.isEditing && !mainItem.callOngoing
						style: ButtonStyle.noBackground()
						icon.source: AppIcons.microphone
						onClicked: mainItem.openVoiceFace()
					}
					BigButton {
						id: sendMessageButton
						objectName: "sendMessageButton"
						visible: sendingTextArea.text.length > 0 || mainItem.selectedFilesCount > 0
						style: ButtonStyle.noBackgroundOrange()
						icon.source: mainItem.isEditing ? AppIcons.pencil : AppIcons.paperPlaneRight
						onClicked: mainItem._send()
					}
				}
			}
		}
	}

	Loader {
		id: voiceFace
		objectName: "voiceFace"
		active: false
		x: mainItem.leftPadding
		y: mainItem.topPadding
		width: mainItem.availableWidth
		height: mainItem.availableHeight
		sourceComponent: RowLayout {
			id: voiceRow
			// The conversation the recording was started in, kept while the face is open.
			property var chat: null
			property bool sendVoiceRecordingOnCreated: false

			function cancel() {
				if (voiceMessage.chatMessage && chat)
					chat.core.lDeleteMessage(voiceMessage.chatMessage)
				mainItem.closeVoiceFace()
			}
			function send(message) {
				message.core.lSend()
				mainItem.closeVoiceFace()
			}

			spacing: Utils.getSizeWithScreenRatio(16)
			Component.onCompleted: chat = mainItem.chat
			RoundButton {
				objectName: "cancelVoiceButton"
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
				width: Utils.getSizeWithScreenRatio(30)
				padding: Utils.getSizeWithScreenRatio(4)
				icon.width: Utils.getSizeWithScreenRatio(22)
				icon.height: Utils.getSizeWithScreenRatio(22)
				icon.source: AppIcons.closeX
				style: ButtonStyle.player()
				shadowEnabled: true
				onClicked: voiceRow.cancel()
			}
			ChatAudioContent {
				id: voiceMessage
				objectName: "voiceMessage"
				recording: true
				Layout.fillWidth: true
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(48)
				chatMessageContentGui: chatMessage ? chatMessage.core.getVoiceRecordingContent() : null
				onVoiceRecordingMessageCreationRequested: recorderGui => {
					chatMessageObj = UtilsCpp.createVoiceRecordingMessage(recorderGui, voiceRow.chat)
				}
				onChatMessageChanged: {
					if (chatMessage && voiceRow.sendVoiceRecordingOnCreated) {
						voiceRow.sendVoiceRecordingOnCreated = false
						voiceRow.send(chatMessage)
					}
				}
			}
			BigButton {
				objectName: "sendVoiceButton"
				style: ButtonStyle.noBackgroundOrange()
				icon.source: AppIcons.paperPlaneRight
				icon.width: Utils.getSizeWithScreenRatio(22)
				icon.height: Utils.getSizeWithScreenRatio(22)
				onClicked: {
					if (voiceMessage.chatMessage) {
						voiceRow.send(voiceMessage.chatMessage)
					} else {
						voiceRow.sendVoiceRecordingOnCreated = true
						voiceMessage.stopRecording()
					}
				}
			}
		}
	}

	FileDialog {
		id: fileDialog
		objectName: "attachDialog"
		fileMode: FileDialog.OpenFiles
		// The user's documents (their home without such a folder), not the folder the program was started from.
		currentFolder: UtilsCpp.userFolder(StandardPaths.DocumentsLocation)
		onAccepted: mainItem._emitFiles(selectedFiles)
	}

	DropArea {
		id: dropArea
		objectName: "dropArea"
		anchors.fill: parent
		enabled: mainItem.dropEnabled
		keys: ["text/uri-list"]
		onEntered: hoverContent.visible = true
		onExited: hoverContent.visible = false
		onDropped: drop => {
			hoverContent.visible = false
			if (drop.hasUrls) mainItem._emitFiles(drop.urls)
		}
	}
	Rectangle {
		id: hoverContent
		objectName: "dropOverlay"
		anchors.fill: parent
		visible: false
		color: DefaultStyle.main2_0
		radius: Utils.getSizeWithScreenRatio(20)
		EffectImage {
			anchors.centerIn: parent
			width: Utils.getSizeWithScreenRatio(37)
			height: Utils.getSizeWithScreenRatio(37)
			imageSource: AppIcons.filePlus
			colorizationColor: DefaultStyle.main2_500_main
		}
		DashRectangle {
			anchors.fill: parent
			radius: Utils.getSizeWithScreenRatio(20)
			color: DefaultStyle.main2_500_main
		}
	}
}
