import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import QtCore
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// Where to write a file: its name and its folder, each kept whatever the other becomes. Qt's own save dialog puts
// the new folder's first file in place of the name typed; here the folder is chosen in a folder dialog of its own
// and the name stays. A name typed without an extension gets `defaultSuffix`, as Qt's file dialogs give theirs. The
// accepting button waits for a name and a folder that can be written to, and a file of that name is replaced only
// once the user agreed; then saveRequested(path) tells where.
Dialog {
	id: mainItem

	property alias fileName: nameField.text
	// A local path.
	property string folder: Utils.getSystemPathFromUri(UtilsCpp.userFolder(StandardPaths.DocumentsLocation))
	property string acceptLabel: qsTr("save_file_dialog_save")
	property string defaultSuffix: ""
	readonly property string trimmedName: fileName.trim()
	readonly property string savedName: defaultSuffix.length > 0 && trimmedName.indexOf(".") < 0
		? trimmedName + "." + defaultSuffix : trimmedName
	readonly property bool nameValid: trimmedName.length > 0 && trimmedName !== "." && trimmedName !== ".."
		&& trimmedName.indexOf("/") < 0
	readonly property bool folderWritable: UtilsCpp.isWritableFolder(folder)
	readonly property string filePath: folder.replace(/\/+$/, "") + "/" + savedName

	signal saveRequested(string path)

	function save() {
		if (!nameValid || !folderWritable)
			return
		var path = filePath
		close()
		if (!UtilsCpp.fileExists(path)) {
			saveRequested(path)
			return
		}
		UtilsCpp.getMainWindow().showConfirmationLambdaPopup("", qsTr("save_file_dialog_replace_message")
			.arg(Utils.escapeHtml(savedName)), "", function (confirmed) {
				if (confirmed === 1)
					mainItem.saveRequested(path)
				else
					mainItem.open()
			})
	}

	width: Utils.getSizeWithScreenRatio(637)
	onOpened: nameField.forceActiveFocus()

	FolderDialog {
		id: folderDialog
		objectName: "saveFolderDialog"
		onAccepted: mainItem.folder = Utils.getSystemPathFromUri(selectedFolder)
	}

	content: ColumnLayout {
		Layout.preferredWidth: mainItem.width - mainItem.leftPadding - mainItem.rightPadding
		spacing: Utils.getSizeWithScreenRatio(20)
		FormItemLayout {
			Layout.fillWidth: true
			label: qsTr("save_file_dialog_name_label")
			mandatory: true
			contentItem: TextField {
				id: nameField
				objectName: "saveNameField"
				width: parent.width
				isError: mainItem.fileName.length > 0 && !mainItem.nameValid
				Accessible.name: qsTr("save_file_dialog_name_label")
				onAccepted: mainItem.save()
			}
		}
		FormItemLayout {
			Layout.fillWidth: true
			label: qsTr("save_file_dialog_folder_label")
			contentItem: RowLayout {
				width: parent.width
				spacing: Utils.getSizeWithScreenRatio(10)
				Text {
					objectName: "saveFolderText"
					Layout.fillWidth: true
					text: mainItem.folder
					textFormat: Text.PlainText
					elide: Text.ElideMiddle
					font: Typography.p1
					color: DefaultStyle.main2_600
				}
				SmallButton {
					objectName: "saveFolderButton"
					text: qsTr("save_file_dialog_choose_folder")
					style: ButtonStyle.secondary()
					onClicked: {
						folderDialog.currentFolder = Utils.getUriFromSystemPath(mainItem.folder)
						Utils.openDialog(folderDialog)
					}
				}
			}
		}
		Text {
			objectName: "saveFolderError"
			Layout.fillWidth: true
			visible: !mainItem.folderWritable
			text: qsTr("save_file_dialog_folder_not_writable")
			font: Typography.p1
			color: DefaultStyle.danger_500_main
			wrapMode: Text.Wrap
		}
	}
	buttons: [
		MediumButton {
			objectName: "saveCancelButton"
			text: qsTr("cancel")
			style: ButtonStyle.secondary()
			onClicked: mainItem.close()
		},
		MediumButton {
			objectName: "saveAcceptButton"
			text: mainItem.acceptLabel
			style: ButtonStyle.main()
			enabled: mainItem.nameValid && mainItem.folderWritable
			onClicked: mainItem.save()
		}
	]
}
