import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The contents of one message in one column, always in this order: one file shown large (a picture, an animation
// or a video) or the files as a grid, then the texts. Hands the conversation search to the texts and keeps the
// text the user last selected in one of them.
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

	signal mouseEvent(var event)
	signal endOfVoiceRecordingReached
	signal requestAutoPlayVoiceRecording

	spacing: Utils.getSizeWithScreenRatio(5)

	ImageFileView {
		id: singleImageFile
		objectName: "singleImageFile"
		contentGui: mainItem.singleFile
		visible: !!mainItem.singleFile && source.toString().length > 0 && UtilsCpp.isImage(mainItem.singleFilePath)
		Layout.fillWidth: true
		Layout.alignment: Qt.AlignHCenter
		fillMode: Image.PreserveAspectFit
		cache: false
	}
	AnimatedImageFileView {
		id: singleAnimatedImageFile
		objectName: "singleAnimatedImageFile"
		contentGui: mainItem.singleFile
		visible: !!mainItem.singleFile && source.toString().length > 0
			&& UtilsCpp.isAnimatedImage(mainItem.singleFilePath)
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
