import QtQuick
import QtQuick.Layouts
import Tessaron
import SettingsCpp
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The advanced settings: start with the session, remote provisioning (downloaded and applied once the user has
// seen the address and confirmed), media encryption and the frame-rate counter.
AbstractSettingsLayout {
	id: mainItem
	objectName: "advancedSettings"

	// Shows the address and asks before the configuration is downloaded and applied (which restarts the
	// application); an address that is not https is named as such.
	function downloadAndApply(address) {
		if (!UtilsCpp.isValidURL(address)) {
			UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
				qsTr("settings_advanced_invalid_url_message"), false, UtilsCpp.getMainWindow())
			return
		}
		var secure = /^https:\/\//i.test(address)
		UtilsCpp.getMainWindow().showConfirmationLambdaPopup(qsTr("settings_remote_provisioning_title"),
			qsTr("settings_advanced_remote_provisioning_confirmation").arg(Utils.escapeHtml(address)),
			secure ? "" : qsTr("settings_advanced_remote_provisioning_not_secure"), function (confirmed) {
				if (confirmed)
					UtilsCpp.useFetchConfig(address)
			})
	}

	width: parent ? parent.width : 0
	contentModel: [{
			"title": qsTr("settings_system_title"),
			"subTitle": "",
			"contentComponent": systemComponent
		}, {
			"title": qsTr("settings_remote_provisioning_title"),
			"subTitle": "",
			"hideTopSeparator": true,
			"contentComponent": remoteProvisioningComponent
		}, {
			"title": qsTr("settings_security_title"),
			"subTitle": "",
			"contentComponent": securityComponent
		}, {
			"title": "",
			"subTitle": "",
			"contentComponent": hideFpsComponent
		}]

	onSave: SettingsCpp.save()

	Component {
		id: systemComponent
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(40)
			SwitchSetting {
				objectName: "autoStartSwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_advanced_auto_start_title").arg(applicationName)
				propertyName: "autoStart"
				propertyOwner: SettingsCpp
			}
		}
	}
	Component {
		id: remoteProvisioningComponent
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(6)
			DecoratedTextField {
				id: provisioningField
				objectName: "remoteProvisioningField"
				Layout.fillWidth: true
				title: qsTr("settings_advanced_remote_provisioning_url")
				toValidate: true
			}
			SmallButton {
				objectName: "downloadApplyButton"
				Layout.alignment: Qt.AlignRight
				Layout.topMargin: -Utils.getSizeWithScreenRatio(20)
				style: ButtonStyle.tertiary()
				text: qsTr("settings_advanced_download_apply_remote_provisioning")
				Accessible.name: qsTr("download_apply_remote_provisioning_accessible_name")
				onClicked: mainItem.downloadAndApply(provisioningField.text.trim())
			}
		}
	}
	Component {
		id: securityComponent
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(20)
			ColumnLayout {
				spacing: Utils.getSizeWithScreenRatio(5)
				Text {
					text: qsTr("settings_advanced_media_encryption_title")
					font.pixelSize: Typography.p2l.pixelSize
					font.weight: Typography.p2l.weight
					color: DefaultStyle.main2_600
				}
				ComboSetting {
					objectName: "mediaEncryptionChoice"
					Layout.fillWidth: true
					entries: SettingsCpp.mediaEncryptions
					textRole: "display_name"
					propertyOwner: SettingsCpp
					propertyName: "mediaEncryption"
					Accessible.name: qsTr("settings_advanced_media_encryption_title")
				}
			}
			SwitchSetting {
				objectName: "mediaEncryptionMandatorySwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_advanced_media_encryption_mandatory_title")
				propertyName: "mediaEncryptionMandatory"
				propertyOwner: SettingsCpp
			}
			SwitchSetting {
				objectName: "endToEndMeetingsSwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_advanced_create_endtoend_encrypted_meetings_title")
				propertyName: "createEndToEndEncryptedMeetingsAndGroupCalls"
				propertyOwner: SettingsCpp
			}
		}
	}
	Component {
		id: hideFpsComponent
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(40)
			SwitchSetting {
				objectName: "hideFpsSwitch"
				titleText: qsTr("settings_advanced_hide_fps_title")
				propertyName: "hideFps"
				propertyOwner: SettingsCpp
			}
		}
	}
}
