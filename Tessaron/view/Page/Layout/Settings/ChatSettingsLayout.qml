import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The conversation settings: automatic download of received files, their download folder and whether message
// notifications show the content. All buffered until Save.
AbstractSettingsLayout {
	id: mainItem
	objectName: "chatSettings"

	width: parent ? parent.width : 0
	contentModel: [{
			"title": qsTr("settings_chat_attached_files_title"),
			"subTitle": "",
			"contentComponent": attachedFilesParamComp
		}, {
			"title": qsTr("settings_chat_notifications_title"),
			"subTitle": "",
			"contentComponent": displayNotifParamComp
		}]

	onSave: SettingsCpp.save()

	FolderDialog {
		id: folderDialog
		currentFolder: "file://" + SettingsCpp.downloadFolder
		options: FolderDialog.DontResolveSymlinks
		onAccepted: SettingsCpp.downloadFolder = Utils.getSystemPathFromUri(selectedFolder)
	}

	Component {
		id: attachedFilesParamComp
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(20)
			SwitchSetting {
				objectName: "autoDownloadSwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_chat_attached_files_auto_download_title")
				subTitleText: qsTr("settings_chat_attached_files_auto_download_subtitle")
				propertyName: "autoDownloadReceivedFiles"
				propertyOwner: SettingsCpp
			}
			DecoratedTextField {
				id: downloadFolderTextField
				objectName: "downloadFolderField"
				Layout.fillWidth: true
				title: qsTr("settings_chat_download_folder_title")
				toValidate: true
				propertyName: "downloadFolder"
				propertyOwner: SettingsCpp
				customButtonIcon: AppIcons.arrowSquareOut
				customButtonAccessibleName: qsTr("settings_chat_download_folder_browse_button")
				customCallback: function () {
					Utils.openDialog(folderDialog)
				}
				Connections {
					target: SettingsCpp
					function onDownloadFolderChanged() {
						if (downloadFolderTextField.text !== SettingsCpp.downloadFolder)
							downloadFolderTextField.text = SettingsCpp.downloadFolder
					}
				}
			}
		}
	}
	Component {
		id: displayNotifParamComp
		SwitchSetting {
			objectName: "displayContentSwitch"
			titleText: qsTr("settings_chat_display_notification_content_title")
			subTitleText: qsTr("settings_chat_display_notification_content_subtitle")
			propertyName: "displayNotificationContent"
			propertyOwner: SettingsCpp
		}
	}
}
