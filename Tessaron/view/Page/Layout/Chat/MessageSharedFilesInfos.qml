import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The files shared in one conversation, its medias or its documents, as a grid of file tiles: a busy indicator
// while they are collected, a text when there are none. The files are those of the moment the conversation was
// set.
MessageInfosLayout {
	id: mainItem

	property var chatGui: null
	property int filter: ChatMessageFileProxy.FilterContentType.All
	property bool showAsSquare: false
	readonly property bool documents: filter === ChatMessageFileProxy.FilterContentType.Documents

	tabbar.visible: false

	content: [
		GridView {
			id: grid
			objectName: "sharedFilesGrid"
			property bool loading: true
			Layout.fillWidth: true
			Layout.fillHeight: true
			Layout.preferredHeight: contentHeight
			clip: true
			cellWidth: mainItem.documents ? width : Math.round(width / 4)
			cellHeight: mainItem.documents ? Utils.getSizeWithScreenRatio(69) : cellWidth
			model: ChatMessageFileProxy {
				id: files
				chat: mainItem.chatGui
				filterType: mainItem.filter
				onModelAboutToBeReset: grid.loading = true
				onModelReset: grid.loading = false
			}
			delegate: Item {
				width: grid.cellWidth
				height: grid.cellHeight
				FileView {
					anchors.centerIn: parent
					width: grid.cellWidth - 2
					height: grid.cellHeight - 2
					contentGui: modelData
					showAsSquare: mainItem.showAsSquare
				}
			}
			BusyIndicator {
				objectName: "sharedFilesBusy"
				anchors.centerIn: parent
				visible: grid.loading
			}
			Text {
				objectName: "noSharedFiles"
				anchors.centerIn: parent
				visible: !grid.loading && grid.count === 0
				text: mainItem.filter === ChatMessageFileProxy.FilterContentType.Medias ? qsTr("no_shared_medias")
					: qsTr("no_shared_documents")
				font.pixelSize: Typography.p2l.pixelSize
				font.weight: Typography.p2l.weight
			}
		},
		Item {
			Layout.fillHeight: true
		}
	]
}
