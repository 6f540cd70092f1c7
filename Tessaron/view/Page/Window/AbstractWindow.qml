import QtQuick
import QtQuick.Window

// The base of the program's two windows: the toasts that native code raises through showInformationPopup,
// stacked in the top-right corner and dismissed after a while or on a click. Descriptions are rich text whose
// links open with the desktop's handler.
Window {
	id: mainWindow

	function showInformationPopup(title, description, isSuccess) {
		toasts.model.append({
			"title": title,
			"description": description,
			"isSuccess": isSuccess === undefined ? true : !!isSuccess
		})
	}

	Column {
		z: 100
		spacing: 8
		anchors.top: parent.top
		anchors.right: parent.right
		anchors.margins: 16

		Repeater {
			id: toasts
			objectName: "toasts"
			model: ListModel {}
			delegate: Rectangle {
				required property int index
				required property string title
				required property string description
				required property bool isSuccess
				width: 320
				height: toastContent.implicitHeight + 24
				radius: 10
				color: isSuccess ? "#2E7D32" : "#C62828"
				Column {
					id: toastContent
					x: 12
					y: 12
					width: parent.width - 24
					spacing: 4
					Text {
						width: parent.width
						text: title
						color: "white"
						font.bold: true
						wrapMode: Text.Wrap
					}
					Text {
						width: parent.width
						visible: text.length > 0
						text: description
						color: "white"
						wrapMode: Text.Wrap
						textFormat: Text.RichText
						onLinkActivated: link => Qt.openUrlExternally(link)
					}
				}
				MouseArea {
					anchors.fill: parent
					acceptedButtons: Qt.LeftButton
					onClicked: toasts.model.remove(index)
				}
				Timer {
					interval: 5000
					running: true
					onTriggered: toasts.model.remove(index)
				}
			}
		}
	}
}
