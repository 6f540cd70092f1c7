import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The call settings: echo cancellation, noise suppression, automatic recording and video (buffered), tones and the
// command run on an incoming call (applied at once), the ringtone file, and the devices with the microphone test
// running while the section is shown.
AbstractSettingsLayout {
	id: mainItem
	objectName: "callSettings"

	width: parent ? parent.width : 0
	contentModel: [{
			"title": "",
			"subTitle": "",
			"contentComponent": genericParametersComponent
		}, {
			"title": qsTr("settings_call_devices_title"),
			"subTitle": qsTr("settings_call_devices_subtitle"),
			"contentComponent": multiMediaParametersComponent,
			"width": 540,
			"customRightMargin": 36
		}]

	onSave: SettingsCpp.save()

	FileDialog {
		id: fileDialog
		currentFolder: SettingsCpp.ringtoneFolder.length > 0 ? "file://" + SettingsCpp.ringtoneFolder : ""
		nameFilters: ["WAV files (*.wav)", "MKV files (*.mkv)"]
		options: FileDialog.ReadOnly
		onAccepted: SettingsCpp.ringtonePath = Utils.getSystemPathFromUri(selectedFile)
	}

	Component {
		id: genericParametersComponent
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(20)
			SwitchSetting {
				objectName: "echoCancellerSwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_calls_echo_canceller_title")
				subTitleText: qsTr("settings_calls_echo_canceller_subtitle")
				propertyName: "echoCancellationEnabled"
				propertyOwner: SettingsCpp
			}
			SwitchSetting {
				objectName: "noiseSuppressionSwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_calls_noise_suppressor_title")
				subTitleText: qsTr("settings_calls_noise_suppressor_subtitle")
				propertyName: "noiseSuppressionEnabled"
				propertyOwner: SettingsCpp
			}
			SwitchSetting {
				objectName: "autoRecordSwitch"
				Layout.fillWidth: true
				visible: !SettingsCpp.disableCallRecordings
				titleText: qsTr("settings_calls_auto_record_title")
				propertyName: "automaticallyRecordCallsEnabled"
				propertyOwner: SettingsCpp
			}
			SwitchSetting {
				objectName: "tonesSwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_call_enable_tones_title")
				subTitleText: qsTr("settings_call_enable_tones_subtitle")
				propertyName: "callToneIndicationsEnabled"
				propertyOwner: SettingsCpp
			}
			// Video is off until the user turns it on here: the video buttons of the program follow this switch.
			SwitchSetting {
				objectName: "videoSwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_calls_enable_video_title")
				propertyName: "videoEnabled"
				propertyOwner: SettingsCpp
			}
			DecoratedTextField {
				objectName: "commandLineField"
				Layout.fillWidth: true
				visible: !SettingsCpp.disableCommandLine
				title: qsTr("settings_calls_command_line_title")
				placeHolder: qsTr("settings_calls_command_line_title_place_holder")
				useTitleAsPlaceHolder: false
				toValidate: true
				propertyName: "commandLine"
				propertyOwner: SettingsCpp
			}
			RowLayout {
				Layout.fillWidth: true
				spacing: 0
				ColumnLayout {
					Layout.fillWidth: true
					Text {
						Layout.fillWidth: true
						text: qsTr("settings_calls_change_ringtone_title")
						font: Typography.p2l
						color: DefaultStyle.main2_600
					}
					RowLayout {
						Layout.fillWidth: true
						spacing: Utils.getSizeWithScreenRatio(3)
						Text {
							text: qsTr("settings_calls_current_ringtone_filename")
							font: Typography.p1
							wrapMode: Text.WordWrap
							color: DefaultStyle.main2_600
						}
						Text {
							objectName: "ringtoneName"
							Layout.fillWidth: true
							text: SettingsCpp.ringtoneName
							font.italic: true
							font.pixelSize: Typography.p1.pixelSize
							color: DefaultStyle.main2_600
							elide: Text.ElideMiddle
						}
					}
				}
				Item {
					Layout.fillWidth: true
				}
				RoundButton {
					objectName: "ringtoneButton"
					style: ButtonStyle.noBackground()
					icon.source: AppIcons.arrowSquareOut
					Accessible.name: qsTr("choose_ringtone_file_accessible_name")
					onClicked: Utils.openDialog(fileDialog)
				}
			}
		}
	}
	Component {
		id: multiMediaParametersComponent
		MultimediaSettings {
			ringerDevicesVisible: true
			backgroundVisible: false
			spacing: Utils.getSizeWithScreenRatio(20)
		}
	}
}
