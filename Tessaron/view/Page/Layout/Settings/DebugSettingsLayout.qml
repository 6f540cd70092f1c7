import QtQuick
import QtQuick.Layouts
import Tessaron
import AppCpp
import SettingsCpp
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// Troubleshooting: the versions, the trace switches, deleting the traces, and uploading them to share the link by
// the clipboard or by e-mail.
AbstractSettingsLayout {
	id: mainItem
	objectName: "debugSettings"

	property string logsUrl: ""

	function mailtoLink() {
		return "mailto:" + encodeURIComponent(SettingsCpp.logsEmail) + "?subject=" + encodeURIComponent(qsTr(
			"debug_settings_trace").arg(applicationName)) + "&body=" + encodeURIComponent(logsUrl)
	}

	width: parent ? parent.width : 0
	contentModel: [{
			"title": "",
			"subTitle": "",
			"contentComponent": versionsComponent
		}, {
			"title": "",
			"subTitle": "",
			"contentComponent": logsComponent
		}]

	onSave: SettingsCpp.save()

	Connections {
		target: SettingsCpp
		function onLogsUploadTerminated(status, url) {
			UtilsCpp.getMainWindow().closeLoadingPopup()
			if (status) {
				mainItem.logsUrl = url
				shareLogs.open()
			} else {
				UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
					qsTr("settings_debug_share_logs_error").arg(Utils.escapeHtml(SettingsCpp.logsFolder)), false,
					UtilsCpp.getMainWindow())
			}
		}
	}

	Dialog {
		id: deleteLogs
		objectName: "deleteLogsDialog"
		text: qsTr("settings_debug_clean_logs_message")
		onAccepted: SettingsCpp.cleanLogs()
	}
	Dialog {
		id: shareLogs
		objectName: "shareLogsDialog"
		text: qsTr("settings_debug_share_logs_message")
		buttons: [
			BigButton {
				objectName: "shareByClipboardButton"
				style: ButtonStyle.main()
				text: qsTr("settings_debug_clipboard")
				onClicked: {
					shareLogs.close()
					UtilsCpp.copyToClipboard(mainItem.logsUrl)
				}
			},
			BigButton {
				objectName: "shareByEmailButton"
				style: ButtonStyle.main()
				text: qsTr("settings_debug_email")
				onClicked: {
					shareLogs.close()
					if (!Qt.openUrlExternally(mainItem.mailtoLink()))
						UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
							qsTr("information_popup_email_sharing_failed").arg(Utils.escapeHtml(mainItem.logsUrl)).arg(
								Utils.escapeHtml(SettingsCpp.logsEmail)), false, UtilsCpp.getMainWindow())
				}
			}
		]
	}

	Component {
		id: versionsComponent
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(20)
			HelpIconLabelButton {
				objectName: "appVersion"
				Layout.fillWidth: true
				enabled: false
				iconSize: Utils.getSizeWithScreenRatio(24)
				iconSource: AppIcons.appWindow
				title: qsTr("settings_debug_app_version_title")
				subTitle: AppCpp.shortApplicationVersion + " (" + AppCpp.gitBranchName + ")"
			}
			HelpIconLabelButton {
				objectName: "sdkVersion"
				Layout.fillWidth: true
				enabled: false
				iconSize: Utils.getSizeWithScreenRatio(24)
				iconSource: AppIcons.resourcePackage
				title: qsTr("settings_debug_sdk_version_title")
				subTitle: AppCpp.sdkVersion
			}
			HelpIconLabelButton {
				objectName: "qtVersion"
				Layout.fillWidth: true
				enabled: false
				iconSize: Utils.getSizeWithScreenRatio(24)
				iconSource: AppIcons.qtLogo
				title: qsTr("settings_debug_qt_version_title")
				subTitle: AppCpp.qtVersion
			}
		}
	}
	Component {
		id: logsComponent
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(20)
			SwitchSetting {
				objectName: "logsSwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_debug_enable_logs_title")
				propertyName: "logsEnabled"
				propertyOwner: SettingsCpp
			}
			SwitchSetting {
				objectName: "fullLogsSwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_debug_enable_full_logs_title")
				propertyName: "fullLogsEnabled"
				propertyOwner: SettingsCpp
			}
			RowLayout {
				Layout.alignment: Qt.AlignRight
				spacing: Utils.getSizeWithScreenRatio(20)
				MediumButton {
					objectName: "deleteLogsButton"
					style: ButtonStyle.tertiary()
					text: qsTr("settings_debug_delete_logs_title")
					onClicked: deleteLogs.open()
				}
				MediumButton {
					objectName: "shareLogsButton"
					style: ButtonStyle.tertiary()
					enabled: SettingsCpp.logsEnabled || SettingsCpp.fullLogsEnabled
					text: qsTr("settings_debug_share_logs_title")
					onClicked: {
						UtilsCpp.getMainWindow().showLoadingPopup(qsTr("settings_debug_share_logs_loading_message"),
							false)
						SettingsCpp.sendLogs()
					}
				}
			}
		}
	}
}
