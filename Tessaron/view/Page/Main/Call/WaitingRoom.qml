import QtQuick
import QtQuick.Layouts
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The screen before entering a meeting: the local preview with the camera, microphone and device-settings
// toggles, the meeting's subject, Join and Cancel; after Join a joining screen with the speaker toggle, a busy
// indicator and Cancel.
// It only collects the user's choices and asks: the call window places, cancels or ends the call.
RowLayout {
	id: mainItem

	property alias localVideoEnabled: preview.videoEnabled
	property bool microEnabled: true
	property alias settingsButtonChecked: settingsButton.checked
	// Chosen while joining (checked: speaker off); the call window gives it to the meeting call once it runs.
	readonly property bool speakerMuted: speakerButton.checked
	property var conferenceInfo: null
	readonly property string conferenceUri: conferenceInfo && conferenceInfo.core ? conferenceInfo.core.uri : ""

	signal joinConfRequested(string uri)
	signal cancelJoiningRequested
	signal cancelAfterJoinRequested

	RowLayout {
		Layout.alignment: Qt.AlignCenter
		Layout.fillWidth: false
		Layout.fillHeight: false
		spacing: Utils.getSizeWithScreenRatio(100)

		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(31)
			Sticker {
				id: preview
				objectName: "waitingRoomPreview"
				previewEnabled: true
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(558)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(330)
				qmlName: "WP"
				displayAll: false
				displayPresence: false
				mutedStatus: microButton.checked
				videoEnabled: false
				account: accountProxy.defaultAccount
				AccountProxy {
					id: accountProxy
				}
			}
			RowLayout {
				Layout.alignment: Qt.AlignHCenter
				spacing: Utils.getSizeWithScreenRatio(16)
				CheckableButton {
					id: videoButton
					objectName: "waitingRoomVideoButton"
					visible: SettingsCpp.videoEnabled
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
					iconUrl: AppIcons.videoCamera
					checkedIconUrl: AppIcons.videoCameraSlash
					icon.width: Utils.getSizeWithScreenRatio(32)
					icon.height: Utils.getSizeWithScreenRatio(32)
					checked: !mainItem.localVideoEnabled
					onClicked: mainItem.localVideoEnabled = !mainItem.localVideoEnabled
				}
				CheckableButton {
					id: microButton
					objectName: "waitingRoomMicroButton"
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
					iconUrl: AppIcons.microphone
					checkedIconUrl: AppIcons.microphoneSlash
					icon.width: Utils.getSizeWithScreenRatio(32)
					icon.height: Utils.getSizeWithScreenRatio(32)
					onCheckedChanged: mainItem.microEnabled = !checked
				}
				CheckableButton {
					id: settingsButton
					objectName: "waitingRoomSettingsButton"
					visible: stackLayout.currentIndex === 0
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
					iconUrl: AppIcons.verticalDots
					icon.width: Utils.getSizeWithScreenRatio(24)
					icon.height: Utils.getSizeWithScreenRatio(24)
				}
				CheckableButton {
					id: speakerButton
					objectName: "waitingRoomSpeakerButton"
					visible: stackLayout.currentIndex === 1
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
					iconUrl: AppIcons.speaker
					checkedIconUrl: AppIcons.speakerSlash
					icon.width: Utils.getSizeWithScreenRatio(32)
					icon.height: Utils.getSizeWithScreenRatio(32)
				}
			}
		}
		StackLayout {
			id: stackLayout
			objectName: "waitingRoomPages"
			currentIndex: 0
			ColumnLayout {
				spacing: Utils.getSizeWithScreenRatio(93)
				ColumnLayout {
					Layout.topMargin: Utils.getSizeWithScreenRatio(54)
					spacing: 0
					Text {
						Layout.fillWidth: true
						text: qsTr("meeting_waiting_room_title")
						wrapMode: Text.Wrap
						color: DefaultStyle.dashboardTextPrimary
						font.pixelSize: Utils.getSizeWithScreenRatio(30)
						font.weight: Utils.getSizeWithScreenRatio(300)
					}
					Text {
						objectName: "waitingRoomSubject"
						Layout.fillWidth: true
						text: mainItem.conferenceInfo && mainItem.conferenceInfo.core ? mainItem.conferenceInfo.core.subject : ""
						textFormat: Text.PlainText
						wrapMode: Text.Wrap
						color: DefaultStyle.dashboardTextPrimary
						font.pixelSize: Utils.getSizeWithScreenRatio(30)
						font.weight: Utils.getSizeWithScreenRatio(300)
					}
				}
				ColumnLayout {
					spacing: Utils.getSizeWithScreenRatio(5)
					BigButton {
						objectName: "waitingRoomJoinButton"
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(292)
						style: ButtonStyle.main()
						text: qsTr("meeting_waiting_room_join")
						onClicked: {
							settingsButton.checked = false
							stackLayout.currentIndex = 1
							mainItem.joinConfRequested(mainItem.conferenceUri)
						}
					}
					BigButton {
						objectName: "waitingRoomCancelButton"
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(292)
						style: ButtonStyle.secondary()
						text: qsTr("cancel")
						onClicked: mainItem.cancelJoiningRequested()
					}
				}
			}
			ColumnLayout {
				spacing: Utils.getSizeWithScreenRatio(37)
				ColumnLayout {
					spacing: Utils.getSizeWithScreenRatio(13)
					Text {
						Layout.fillWidth: true
						text: qsTr("meeting_waiting_room_joining_title")
						wrapMode: Text.Wrap
						color: DefaultStyle.dashboardTextPrimary
						font.pixelSize: Utils.getSizeWithScreenRatio(30)
						font.weight: Utils.getSizeWithScreenRatio(300)
					}
					Text {
						Layout.fillWidth: true
						text: qsTr("meeting_waiting_room_joining_subtitle")
						wrapMode: Text.Wrap
						color: DefaultStyle.dashboardTextPrimary
						font: Typography.p1
					}
				}
				BusyIndicator {
					Layout.alignment: Qt.AlignHCenter
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(48)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(48)
					indicatorColor: DefaultStyle.main1_500_main
					visible: stackLayout.currentIndex === 1
				}
				BigButton {
					objectName: "waitingRoomCancelJoinButton"
					Layout.alignment: Qt.AlignHCenter
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(292)
					style: ButtonStyle.main()
					text: qsTr("cancel")
					onClicked: {
						settingsButton.checked = false
						mainItem.cancelAfterJoinRequested()
					}
				}
			}
		}
	}
}
