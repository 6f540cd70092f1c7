import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The contents of one message in one column, always in this order: the voice recordings, the meeting
// invitations, one file shown large (a picture, an animation or a video) or the files as a grid, then the texts.
// Hands the conversation search to the texts and keeps the text the user last selected in one of them. The voice
// recordings play one after the other, never together.
ColumnLayout {
	id: mainItem

	property var chatMessageGui: null
	property string searchedTextPart: ""
	property int maxWidth: 0
	property string selectedText: ""
	readonly property bool received: !!chatMessageGui && chatMessageGui.core.isRemoteMessage
	property ChatMessageContentProxy filescontentProxy: ChatMessageContentProxy {
		filterType: ChatMessageContentProxy.File
		chatMessageGui: mainItem.chatMessageGui
	}
	readonly property var singleFile: filescontentProxy.count === 1 ? filescontentProxy.getChatMessageContentAtIndex(0)
		: null
	readonly property string singleFilePath: singleFile ? singleFile.core.filePath : ""
	readonly property bool singleFileIsAnimation: UtilsCpp.isAnimatedImage(singleFilePath)
	// Too large an animation is shown still, from its thumbnail, like a picture.
	readonly property bool singleFileAnimates: singleFileIsAnimation
		&& Utils.animationFitsDecodeCap(UtilsCpp.getImageSize(singleFilePath))

	signal mouseEvent(var event)
	signal endOfVoiceRecordingReached
	signal requestAutoPlayVoiceRecording

	spacing: Utils.getSizeWithScreenRatio(5)

	onRequestAutoPlayVoiceRecording: {
		const first = voiceContents.itemAt(0)
		if (first)
			first.requestPlaying()
	}

	Repeater {
		id: voiceContents
		objectName: "voiceContents"
		model: ChatMessageContentProxy {
			filterType: ChatMessageContentProxy.Voice
			chatMessageGui: mainItem.chatMessageGui
		}
		delegate: ChatAudioContent {
			required property var modelData
			required property int index
			objectName: "chatAudioContent"
			width: Utils.getSizeWithScreenRatio(269)
			height: Utils.getSizeWithScreenRatio(48)
			Layout.preferredWidth: width
			Layout.preferredHeight: height
			chatMessageContentGui: modelData
			// The next recording of the message goes on; after the last one the next message may.
			onEndOfFileReached: {
				const next = voiceContents.itemAt(index + 1)
				if (next)
					next.requestPlaying()
				else
					mainItem.endOfVoiceRecordingReached()
			}
		}
	}
	Repeater {
		objectName: "invitationContents"
		model: ChatMessageContentProxy {
			filterType: ChatMessageContentProxy.Conference
			chatMessageGui: mainItem.chatMessageGui
		}
		delegate: ChatMessageInvitationBubble {
			required property var modelData
			objectName: "invitationBubble"
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(490)
			conferenceInfoGui: modelData.core.conferenceInfo
			onMouseEvent: event => mainItem.mouseEvent(event)
		}
	}

	ImageFileView {
		id: singleImageFile
		objectName: "singleImageFile"
		contentGui: mainItem.singleFile
		visible: !!mainItem.singleFile && source.toString().length > 0
			&& (UtilsCpp.isImage(mainItem.singleFilePath) || mainItem.singleFileIsAnimation && !mainItem.singleFileAnimates)
		Layout.fillWidth: true
		Layout.alignment: Qt.AlignHCenter
		fillMode: Image.PreserveAspectFit
		cache: false
	}
	AnimatedImageFileView {
		id: singleAnimatedImageFile
		objectName: "singleAnimatedImageFile"
		contentGui: mainItem.singleFileAnimates ? mainItem.singleFile : null
		visible: !!mainItem.singleFile && source.toString().length > 0 && mainItem.singleFileAnimates
		Layout.fillWidth: true
		Layout.preferredHeight: paintedHeight
		Layout.alignment: Qt.AlignHCenter
		fillMode: Image.PreserveAspectFit
		cache: false
	}
	VideoFileView {
		id: singleVideoFile
		objectName: "singleVideoFile"
		readonly property real side: Math.min(Utils.getSizeWithScreenRatio(285), mainItem.maxWidth)
		contentGui: mainItem.singleFile
		visible: !!mainItem.singleFile && UtilsCpp.isVideo(mainItem.singleFilePath)
		width: side
		height: side
		Layout.preferredWidth: side
		Layout.preferredHeight: side
		Layout.alignment: Qt.AlignHCenter
	}
	ChatFilesGridLayout {
		id: messageFilesList
		objectName: "messageFilesList"
		visible: mainItem.filescontentProxy.count > 0 && !singleImageFile.visible && !singleAnimatedImageFile.visible
			&& !singleVideoFile.visible
		maxWidth: Utils.getSizeWithScreenRatio(115 * 3)
		received: mainItem.received
		Layout.fillWidth: visible
		Layout.fillHeight: visible
		proxyModel: visible ? mainItem.filescontentProxy : null
	}
	Repeater {
		objectName: "textContents"
		model: ChatMessageContentProxy {
			filterType: ChatMessageContentProxy.Text
			chatMessageGui: mainItem.chatMessageGui
		}
		delegate: ChatTextContent {
			required property var modelData
			objectName: "chatTextContent"
			Layout.fillWidth: true
			horizontalAlignment: TextEdit.AlignLeft
			contentGui: modelData
			searchedTextPart: mainItem.searchedTextPart
			onLastTextSelectedChanged: mainItem.selectedText = selectedText
		}
	}
}
