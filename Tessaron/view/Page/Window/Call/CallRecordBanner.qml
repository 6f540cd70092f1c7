import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// Tells that the call is recorded (here or by the peer) or that this screen is shared, with a button to stop
// what the user started.
Control.Control {
	id: banner
	objectName: "screenSharingOrRecordBanner"
	property var callCore: null
	property var conference: null
	readonly property bool isScreenSharing: !!banner.conference && !!banner.conference.core
		&& banner.conference.core.isLocalScreenSharing
	readonly property bool userRecords: !!callCore && callCore.recording
	visible: !callCore ? false : banner.conference && banner.conference.core
		? (banner.conference.core.isRecording || isScreenSharing) : (callCore.recording
		|| callCore.remoteRecording)
	leftPadding: Utils.getSizeWithScreenRatio(14)
	rightPadding: Utils.getSizeWithScreenRatio(14)
	topPadding: Utils.getSizeWithScreenRatio(6)
	bottomPadding: Utils.getSizeWithScreenRatio(6)
	background: Rectangle {
		id: bannerBackground
		color: DefaultStyle.grey_500
		radius: Utils.getSizeWithScreenRatio(10)
	}
	contentItem: RowLayout {
		id: bannerContent
		spacing: Utils.getSizeWithScreenRatio(85)
		RowLayout {
			spacing: Utils.getSizeWithScreenRatio(15)
			EffectImage {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
				imageSource: banner.isScreenSharing ? AppIcons.screencast : AppIcons.recordFill
				colorizationColor: banner.isScreenSharing ? DefaultStyle.grey_0
					: DefaultStyle.danger_500_main
			}
			Text {
				objectName: "bannerText"
				textFormat: Text.PlainText
				color: banner.isScreenSharing ? DefaultStyle.grey_0
					: DefaultStyle.danger_500_main
				font: Typography.b1
				text: {
					var core = banner.callCore
					if (!core)
						return ""
					if (banner.isScreenSharing)
						return qsTr("conference_user_is_sharing_screen")
					if (core.recording)
						return banner.conference ? qsTr("conference_user_is_recording")
							: qsTr("call_user_is_recording")
					return banner.conference ? qsTr("conference_remote_is_recording")
						: qsTr("call_remote_recording").arg(core.remoteName)
				}
			}
		}
		MediumButton {
			objectName: "bannerStopButton"
			visible: banner.userRecords || banner.isScreenSharing
			style: ButtonStyle.mainLightBorder()
			text: banner.isScreenSharing ? qsTr("call_stop_screen_sharing")
				: qsTr("call_stop_recording")
			Accessible.name: banner.isScreenSharing
				? qsTr("stop_screen_sharing_accessible_name") : qsTr("stop_recording_accessible_name")
			onPressed: {
				if (banner.isScreenSharing)
					banner.conference.core.lToggleScreenSharing()
				else
					banner.callCore.lStopRecording()
			}
		}
	}
}
