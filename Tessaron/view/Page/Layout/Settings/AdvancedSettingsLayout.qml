import QtQuick
import QtQuick.Layouts
import Tessaron
import SettingsCpp
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The advanced settings: start with the session, remote provisioning (downloaded and applied once the user has
// seen the address and confirmed), media encryption, the codec switches, the installation of a downloadable video
// codec and the frame-rate counter. The codec lists (`model`) belong to the settings page, which saves them with
// the settings; Save here hands them over at once.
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
			"title": qsTr("settings_advanced_audio_codecs_title"),
			"subTitle": "",
			"contentComponent": audioCodecsComponent
		}, {
			"title": qsTr("settings_advanced_video_codecs_title"),
			"subTitle": "",
			"contentComponent": videoCodecsComponent
		}, {
			"title": "",
			"subTitle": "",
			"contentComponent": hideFpsComponent
		}]

	onSave: {
		if (model)
			model.save()
		SettingsCpp.save()
	}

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
	component CodecRow: SwitchSetting {
		required property var modelData
		objectName: "codec_" + modelData.core.mimeType
		Layout.fillWidth: true
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(32)
		titleText: Utils.capitalizeFirstLetter(modelData.core.mimeType)
	}
	// A codec whose switch the user changed leaves the settings unsaved, so that leaving asks first.
	component CodecSwitch: CodecRow {
		propertyName: "enabled"
		propertyOwner: modelData.core
		Connections {
			target: modelData.core
			function onChanged() {
				SettingsCpp.isSaved = false
			}
		}
	}
	Component {
		id: audioCodecsComponent
		ColumnLayout {
			objectName: "audioCodecs"
			spacing: Utils.getSizeWithScreenRatio(20)
			Repeater {
				model: mainItem.model ? mainItem.model.audio : []
				delegate: CodecSwitch {
					subTitleText: modelData.core.clockRate + " Hz"
				}
			}
		}
	}
	Component {
		id: videoCodecsComponent
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(20)
			ColumnLayout {
				objectName: "videoCodecs"
				spacing: Utils.getSizeWithScreenRatio(20)
				Repeater {
					model: mainItem.model ? mainItem.model.video : []
					delegate: CodecSwitch {
						subTitleText: modelData.core.encoderDescription
					}
				}
			}
			ColumnLayout {
				objectName: "downloadableCodecs"
				spacing: Utils.getSizeWithScreenRatio(20)
				Repeater {
					model: mainItem.model ? mainItem.model.downloadable : []
					// Starts off; turning it on asks to install the codec, and it turns off again unless it
					// was installed (the lists are then read again).
					delegate: CodecRow {
						id: downloadableRow
						subTitleText: modelData.core.encoderDescription
						onToggled: {
							if (!checked)
								return
							var codecs = mainItem.model
							Utils.openCodecOnlineInstallerDialog(UtilsCpp.getMainWindow(), modelData.core,
								function () {
									downloadableRow.checked = false
								}, function () {
									codecs.reloadVideo()
								}, function () {
									// The section may have gone while the codec was downloading.
									if (downloadableRow)
										downloadableRow.checked = false
								})
						}
					}
				}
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
