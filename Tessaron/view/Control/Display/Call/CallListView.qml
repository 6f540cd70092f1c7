import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Tessaron
import AppCpp
import SettingsCpp
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The ongoing calls, one row each: the peer's avatar and name (a meeting's subject), whether the call is paused,
// and its actions: pause or resume, end, and in the transfer form the transfer of the current call to the row's
// call. The transfer form leaves the current call out.
ListView {
	id: mainItem

	property bool isTransferList: false
	property string currentRemoteAddress: AppCpp.calls && AppCpp.calls.currentCall && AppCpp.calls.currentCall.core
		? AppCpp.calls.currentCall.core.remoteAddress : ""
	// The call window that holds the list: the user's end of a call goes through it.
	readonly property var mainWindow: Window.window

	signal transferCallToAnotherRequested(CallGui dest)

	implicitHeight: contentHeight
	spacing: Utils.getSizeWithScreenRatio(15)
	clip: true
	onCountChanged: forceLayout()

	model: CallProxy {
		id: callProxy
		sourceModel: AppCpp.calls
		showCurrentCall: !mainItem.isTransferList
	}

	delegate: Item {
		id: callRow
		objectName: "callRow" + index
		required property var modelData
		required property int index
		readonly property var callCore: modelData && modelData.core ? modelData.core : null
		readonly property int callState: callCore ? callCore.state : TessaronEnums.CallState.Idle
		readonly property var remoteNameObj: callCore ? UtilsCpp.getDisplayName(callCore.remoteAddress) : null
		readonly property string callName: callCore && callCore.isConference && !SettingsCpp.disableMeetingsFeature
			&& callCore.conference ? callCore.conference.core.subject : remoteNameObj ? (remoteNameObj.value || "") : ""
		readonly property string type: callCore && callCore.isConference ? qsTr("meeting")
			: qsTr("call")
		readonly property bool pausedByUser: callState === TessaronEnums.CallState.Paused
		// Neither established yet nor already held by the peer: nothing to hold or take up again.
		readonly property bool establishing: [TessaronEnums.CallState.IncomingReceived,
			TessaronEnums.CallState.PushIncomingReceived, TessaronEnums.CallState.IncomingEarlyMedia,
			TessaronEnums.CallState.OutgoingInit, TessaronEnums.CallState.OutgoingProgress,
			TessaronEnums.CallState.OutgoingRinging, TessaronEnums.CallState.OutgoingEarlyMedia].indexOf(callState) >= 0

		width: mainItem.width
		height: Utils.getSizeWithScreenRatio(45)

		RowLayout {
			anchors.fill: parent
			spacing: Utils.getSizeWithScreenRatio(8)

			Avatar {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
				_address: callRow.callCore ? callRow.callCore.remoteAddress : ""
				isConference: !!callRow.callCore && callRow.callCore.isConference
				shadowEnabled: false
				secured: securityLevel === TessaronEnums.SecurityLevel.EndToEndEncryptedAndVerified
			}
			ColumnLayout {
				spacing: 0
				Layout.fillWidth: true
				Text {
					objectName: "callName"
					Layout.fillWidth: true
					text: callRow.callName
					textFormat: Text.PlainText
					maximumLineCount: 1
					elide: Text.ElideRight
					font.pixelSize: Utils.getSizeWithScreenRatio(14)
				}
				Text {
					objectName: "callStateText"
					Layout.rightMargin: Utils.getSizeWithScreenRatio(2)
					// A call still ringing is not ongoing yet: it says which way it rings, as the history does.
					text: callRow.callState === TessaronEnums.CallState.Paused
						|| callRow.callState === TessaronEnums.CallState.PausedByRemote
						? qsTr("paused_call_or_meeting").arg(callRow.type)
						: !callRow.establishing ? qsTr("ongoing_call_or_meeting").arg(callRow.type)
						: callRow.callCore.dir === TessaronEnums.CallDir.Outgoing
						? qsTranslate("CallHistoryListView", "call_outgoing")
						: qsTranslate("CallHistoryListView", "call_audio_incoming")
					font.pixelSize: Utils.getSizeWithScreenRatio(12)
					font.weight: Utils.getSizeWithScreenRatio(300)
				}
			}
			Item {
				Layout.fillWidth: true
			}
			Button {
				objectName: "transferButton"
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
				Layout.alignment: Qt.AlignVCenter
				visible: mainItem.isTransferList && !!callRow.callCore
					&& callRow.callCore.remoteAddress !== mainItem.currentRemoteAddress && !callRow.establishing
				style: ButtonStyle.noBackground()
				icon.source: AppIcons.transferCall
				icon.width: Utils.getSizeWithScreenRatio(24)
				icon.height: Utils.getSizeWithScreenRatio(24)
				padding: 0
				Accessible.name: qsTr("transfer_call_name_accessible_name").arg(callRow.callName)
				onClicked: mainItem.transferCallToAnotherRequested(callRow.modelData)
			}
			Button {
				id: pauseButton
				objectName: "pauseButton"
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(28)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(28)
				Layout.alignment: Qt.AlignVCenter
				enabled: callRow.callState !== TessaronEnums.CallState.PausedByRemote && !callRow.establishing
				color: callRow.pausedByUser ? DefaultStyle.success_500_main : DefaultStyle.grey_500
				contentImageColor: DefaultStyle.grey_0
				icon.source: callRow.pausedByUser ? AppIcons.play : AppIcons.pause
				icon.width: Utils.getSizeWithScreenRatio(18)
				icon.height: Utils.getSizeWithScreenRatio(18)
				padding: Utils.getSizeWithScreenRatio(5)
				Accessible.name: callRow.pausedByUser
					? qsTr("resume_call_name_accessible_name").arg(callRow.callName)
					: qsTr("pause_call_name_accessible_name").arg(callRow.callName)
				KeyNavigation.left: endButton
				KeyNavigation.right: endButton
				onClicked: callRow.callCore.lSetPaused(!callRow.callCore.paused)
			}
			SmallButton {
				id: endButton
				objectName: "endButton"
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(38)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(28)
				Layout.alignment: Qt.AlignVCenter
				style: ButtonStyle.phoneRed()
				contentImageColor: DefaultStyle.grey_0
				icon.width: Utils.getSizeWithScreenRatio(18)
				icon.height: Utils.getSizeWithScreenRatio(18)
				Accessible.name: qsTr("end_call_name_accessible_name").arg(callRow.callName)
				KeyNavigation.left: pauseButton
				KeyNavigation.right: pauseButton
				onClicked: {
					mainItem.mainWindow.callTerminatedByUser = true
					mainItem.mainWindow.endCall(callRow.modelData)
				}
			}
		}
	}
}
