import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The ringer, speaker, microphone and camera choices, the two gains and the microphone level. With a call, a
// choice is asked of the engine at once; without one (the settings page) it is buffered in the settings until
// they are saved. The lists always come back to the device the settings report, so a choice the engine refuses
// does not stay on screen.
ColumnLayout {
	id: mainItem

	property var call: null
	property alias speakerVolume: speakerVolume.value
	property string speakerDevice: outputAudioDeviceCBox.currentText
	property alias micVolume: microVolume.value
	property string microDevice: inputAudioDeviceCBox.currentText
	property bool ringerDevicesVisible: false
	property bool backgroundVisible: true

	// One device list over the setting `settingName`: in a call a pick goes to `request`, else into the setting.
	component DevicePicker: ComboBox {
		id: picker
		property string settingName
		property var request
		readonly property var settingValue: SettingsCpp[settingName]

		function indexOfSetting() {
			return Utils.findIndex(model, entry => Utils.equalObject(entry, SettingsCpp[settingName]))
		}

		Layout.fillWidth: true
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
		oneLine: true
		currentIndex: indexOfSetting()
		onCurrentValueChanged: {
			if (currentIndex < 0 || currentValue === undefined) return
			if (!Utils.equalObject(currentValue, settingValue)) {
				if (mainItem.call) request(currentValue)
				else SettingsCpp[settingName] = currentValue
			}
			// Follow the setting again: the engine's report (or its refusal) decides what the list shows.
			currentIndex = Qt.binding(indexOfSetting)
		}
	}
	component SectionTitle: RowLayout {
		property alias icon: titleIcon.imageSource
		property alias text: titleText.text
		property alias textColor: titleText.color
		spacing: Utils.getSizeWithScreenRatio(8)
		EffectImage {
			id: titleIcon
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
			colorizationColor: DefaultStyle.main1_500_main
		}
		Text {
			id: titleText
			Layout.fillWidth: true
			font: Typography.p2l
		}
	}

	// Between the sections (the pane and the filler under it touch).
	spacing: Utils.getSizeWithScreenRatio(40)
	Component.onCompleted: {
		SettingsCpp.accessCallSettings()
		audioTestSliderTimer.start()
	}
	Component.onDestruction: {
		audioTestSliderTimer.stop()
		SettingsCpp.closeCallSettings()
	}

	Connections {
		target: SettingsCpp
		function onMicVolumeChanged(volume) {
			audioTestSlider.value = volume
		}
	}

	RoundedPane {
		Layout.fillWidth: true
		Layout.alignment: Qt.AlignHCenter
		Layout.preferredHeight: implicitContentHeight + topPadding + bottomPadding
		background.visible: mainItem.backgroundVisible
		padding: mainItem.backgroundVisible ? Utils.getSizeWithScreenRatio(25) : 0

		contentItem: ColumnLayout {
			spacing: mainItem.spacing

			ColumnLayout {
				objectName: "ringerSection"
				visible: mainItem.ringerDevicesVisible
				spacing: Utils.getSizeWithScreenRatio(12)
				SectionTitle {
					id: ringerTitle
					icon: AppIcons.bellRinger
					text: qsTr("multimedia_settings_ringer_title")
					textColor: DefaultStyle.main2_600
				}
				ComboSetting {
					objectName: "ringerDeviceCBox"
					Layout.fillWidth: true
					Layout.topMargin: Utils.getSizeWithScreenRatio(12)
					entries: SettingsCpp.ringerDevices
					textRole: "display_name"
					propertyName: "ringerDevice"
					propertyOwner: SettingsCpp
					Accessible.name: qsTr("choose_something_accessible_name").arg(ringerTitle.text)
				}
				Item {
					Layout.fillHeight: true
				}
			}
			ColumnLayout {
				objectName: "speakerSection"
				spacing: Utils.getSizeWithScreenRatio(12)
				SectionTitle {
					id: speakerTitle
					icon: AppIcons.speaker
					text: qsTr("multimedia_settings_speaker_title")
				}
				DevicePicker {
					id: outputAudioDeviceCBox
					objectName: "outputAudioDeviceCBox"
					model: SettingsCpp.playbackDevices
					textRole: "display_name"
					settingName: "playbackDevice"
					request: device => SettingsCpp.lSetPlaybackDevice(device)
					Accessible.name: qsTr("choose_something_accessible_name").arg(speakerTitle.text)
				}
				Slider {
					id: speakerVolume
					objectName: "speakerVolume"
					Layout.fillWidth: true
					from: 0.0
					to: 1.0
					value: SettingsCpp.playbackGain
					Accessible.name: qsTr("device_volume_accessible_name").arg(speakerTitle.text)
					onMoved: {
						if (mainItem.call) SettingsCpp.lSetPlaybackGain(value)
						else SettingsCpp.playbackGain = value
					}
				}
			}
			ColumnLayout {
				objectName: "microphoneSection"
				spacing: Utils.getSizeWithScreenRatio(12)
				SectionTitle {
					id: microphoneTitle
					icon: AppIcons.microphone
					text: qsTr("multimedia_settings_microphone_title")
				}
				DevicePicker {
					id: inputAudioDeviceCBox
					objectName: "inputAudioDeviceCBox"
					model: SettingsCpp.captureDevices
					textRole: "display_name"
					settingName: "captureDevice"
					request: device => SettingsCpp.lSetCaptureDevice(device)
					Accessible.name: qsTr("choose_something_accessible_name").arg(microphoneTitle.text)
				}
				Slider {
					id: microVolume
					objectName: "microVolume"
					Layout.fillWidth: true
					from: 0.0
					to: 1.0
					value: SettingsCpp.captureGain
					Accessible.name: qsTr("device_volume_accessible_name").arg(microphoneTitle.text)
					onMoved: {
						if (mainItem.call) SettingsCpp.lSetCaptureGain(value)
						else SettingsCpp.captureGain = value
					}
				}
				Timer {
					id: audioTestSliderTimer
					interval: 50
					repeat: true
					running: false
					onTriggered: SettingsCpp.updateMicVolume()
				}
				Control.Slider {
					id: audioTestSlider
					objectName: "audioTestSlider"
					Layout.fillWidth: true
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(10)
					enabled: false
					from: 0
					to: 1
					handle: Item {
						visible: false
					}
					background: Rectangle {
						x: audioTestSlider.leftPadding
						y: audioTestSlider.topPadding + audioTestSlider.availableHeight / 2 - height / 2
						implicitWidth: Utils.getSizeWithScreenRatio(200)
						implicitHeight: Utils.getSizeWithScreenRatio(10)
						width: audioTestSlider.availableWidth
						height: implicitHeight
						radius: Utils.getSizeWithScreenRatio(2)
						color: DefaultStyle.grey_850

						Rectangle {
							objectName: "micLevelFill"
							width: audioTestSlider.visualPosition * parent.width
							height: parent.height
							radius: Utils.getSizeWithScreenRatio(2)
							gradient: Gradient {
								orientation: Gradient.Horizontal
								GradientStop {
									position: 0.0
									color: DefaultStyle.vue_meter_light_green
								}
								GradientStop {
									position: 1.0
									color: DefaultStyle.vue_meter_dark_green
								}
							}
						}
					}
				}
			}
			// Its place is kept while video is off: shown by the video switch, it came below the end of a settings page
			// laid out without it, since the page's layouts kept their first height.
			ColumnLayout {
				objectName: "cameraSection"
				opacity: SettingsCpp.videoEnabled ? 1 : 0
				enabled: SettingsCpp.videoEnabled
				spacing: Utils.getSizeWithScreenRatio(12)
				SectionTitle {
					id: cameraTitle
					icon: AppIcons.videoCamera
					text: qsTr("multimedia_settings_camera_title")
				}
				DevicePicker {
					id: videoDevicesCbox
					objectName: "videoDevicesCbox"
					model: SettingsCpp.videoDevices
					settingName: "videoDevice"
					// The camera picked in a call is also an edit of the settings, saved with them (the engine's
					// answer to the request is none: the edit is marked here).
					request: name => {
						SettingsCpp.lSetVideoDevice(name)
						SettingsCpp.videoDevice = name
						SettingsCpp.isSaved = false
					}
					Accessible.name: qsTr("choose_something_accessible_name").arg(cameraTitle.text)
				}
			}
		}
	}
	Item {
		Layout.fillHeight: true
	}
}
