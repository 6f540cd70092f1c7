import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import QtQuick.Controls.Basic as Control
import Tessaron
import AppCpp
import UtilsCpp
import SettingsCpp
import EnumsToStringCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle
import ".."

// The call window: one call or meeting at a time, followed through its states. The header tells who, in which
// state, for how long and how well protected; the middle shows the call area or a meeting's waiting room beside an
// optional side panel; the control bar answers, hangs up, holds, mutes and opens the panels. The window refuses to
// close while calls run (it offers to end them all) and closes itself after the last call.
AbstractWindow {
	id: mainWindow
	objectName: "callsWindow"

	property CallGui call: null
	property var conference: call && call.core ? (call.core.conference || null) : null
	property bool isConference: !!call && !!call.core && call.core.isConference
	property var chatObj
	property var chat: chatObj ? (chatObj.value || null) : null
	property bool cameraEnabled: !!call && !!call.core && call.core.cameraEnabled
	// The user ended the call: the window closes sooner after the last call.
	property bool callTerminatedByUser: false
	property bool showCallToolbar: true
	property var callState: call && call.core ? call.core.state : TessaronEnums.CallState.Idle
	property var transferState: call && call.core ? call.core.transferState : undefined
	property bool startingCall: [TessaronEnums.CallState.OutgoingInit, TessaronEnums.CallState.OutgoingProgress,
		TessaronEnums.CallState.OutgoingRinging, TessaronEnums.CallState.OutgoingEarlyMedia,
		TessaronEnums.CallState.IncomingReceived].indexOf(callState) >= 0
	property Item firstButtonInBottomTab: bottomBar.firstButton
	property Item lastButtonInBottomTab: bottomBar.lastButton
	// States in which a call has its media agreed: its encryption is known.
	readonly property bool callEstablished: !!call && [TessaronEnums.CallState.Connected,
		TessaronEnums.CallState.StreamsRunning, TessaronEnums.CallState.Pausing, TessaronEnums.CallState.Paused,
		TessaronEnums.CallState.PausedByRemote, TessaronEnums.CallState.Resuming, TessaronEnums.CallState.Updating,
		TessaronEnums.CallState.UpdatedByRemote, TessaronEnums.CallState.Referred].indexOf(callState) >= 0
	readonly property bool inWaitingRoom: !!middleItemStackView.currentItem
		&& middleItemStackView.currentItem.objectName === "waitingRoom"
	// A meeting given by native code (UtilsCpp.setupConference): its waiting room opens.
	property var conferenceInfo: null

	signal keyPressedOnDialer(var event)
	signal setUpConferenceRequested(var conferenceInfo)

	onConferenceInfoChanged: {
		if (conferenceInfo)
			setupConference(conferenceInfo)
	}

	function changeLayout(layoutIndex) {
		if (layoutIndex === 0) {
			console.log("Set Grid layout")
			call.core.lSetConferenceVideoLayout(TessaronEnums.ConferenceLayout.Grid)
		} else if (layoutIndex === 1) {
			console.log("Set AS layout")
			call.core.lSetConferenceVideoLayout(TessaronEnums.ConferenceLayout.ActiveSpeaker)
		} else {
			console.log("Set audio-only layout", layoutIndex)
			call.core.lSetConferenceVideoLayout(TessaronEnums.ConferenceLayout.AudioOnly)
		}
	}
	// Ends one call of the window; without a call, closes the window when no call is left.
	function endCall(callToFinish) {
		if (callToFinish && callToFinish.core)
			callToFinish.core.lTerminate()
		else if (!callsModel.haveCall)
			UtilsCpp.closeCallsWindow()
	}
	function showInCallItem() {
		// The speaker turned off while joining a meeting stays off in the call that joined.
		if (inWaitingRoom && middleItemStackView.currentItem.speakerMuted && call && call.core)
			call.core.lSetSpeakerMuted(true)
		if (!middleItemStackView.currentItem || middleItemStackView.currentItem.objectName !== "inCallItem")
			middleItemStackView.replace(inCallItem)
		showCallToolbar = true
	}
	function callEnded(endedCall) {
		if (endedCall && endedCall.core && endedCall.core.state === TessaronEnums.CallState.Error)
			showInCallItem()
		if (!callsModel.haveCall) {
			if (endedCall && endedCall.core && endedCall.core.isConference) {
				UtilsCpp.closeCallsWindow()
			} else {
				bottomBar.setButtonsEnabled(false)
				autoCloseWindow.restart()
			}
		} else {
			if (inWaitingRoom)
				showInCallItem()
			if (callsModel.currentCall)
				mainWindow.call = callsModel.currentCall
		}
	}
	function setupConference(conferenceInfo) {
		middleItemStackView.replace(waitingRoom)
		showCallToolbar = false
		setUpConferenceRequested(conferenceInfo)
	}
	function joinConference(uri, options) {
		if (!uri || uri.length === 0)
			UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("conference_error_empty_uri"),
				false, mainWindow)
		else
			UtilsCpp.createCall(uri, options)
	}
	function cancelJoinConference() {
		if (!callsModel.haveCall)
			UtilsCpp.closeCallsWindow()
		else
			mainWindow.call = callsModel.currentCall
		showInCallItem()
	}
	function cancelAfterJoin() {
		endCall(call)
	}
	function hangUp() {
		callTerminatedByUser = true
		// A group call mixed here is hung up for all its members: the window's call is one of them only.
		if (conference && conference.core && conference.core.isLocal)
			conference.core.lTerminate()
		else
			endCall(call)
	}

	// The screen saver stays away while the window shows a call or is full screen.
	holdsScreenSaver: visible && (callsModel.haveCall || isFullscreen)
	title: applicationName
	flags: Qt.Window
	minimumWidth: Utils.getSizeWithScreenRatio(1020)
	minimumHeight: Utils.getSizeWithScreenRatio(700)
	color: DefaultStyle.grey_0
	// A toast (a refused merge, an ended recording) stays for seconds: never over the hang-up button and the bar.
	toastsBottom: bottomBar.visible ? windowColumn.y + bottomBar.y : height

	onCallChanged: zrtpValidation.securityError = false
	onCallStateChanged: {
		if (callState === TessaronEnums.CallState.Connected || callState === TessaronEnums.CallState.StreamsRunning)
			showInCallItem()
		if (callState === TessaronEnums.CallState.Connected) {
			if (call.core.encryption === TessaronEnums.MediaEncryption.Zrtp && !isConference && (!call.core.tokenVerified
				|| call.core.isMismatch))
				zrtpValidation.open()
		} else if (callState === TessaronEnums.CallState.StreamsRunning) {
			if (!chat && (!conference || conference.core.isChatEnabled))
				chatObj = UtilsCpp.getCurrentCallChat(call)
		} else if (callState === TessaronEnums.CallState.Error || callState === TessaronEnums.CallState.End) {
			zrtpValidation.close()
			callEnded(call)
		}
	}
	onTransferStateChanged: {
		console.log("Transfer state:", transferState)
		if (transferState === TessaronEnums.CallState.OutgoingInit) {
			var window = UtilsCpp.getOrCreateCallsWindow()
			if (window)
				window.showLoadingPopup(qsTr("call_transfer_in_progress_toast"), false)
		} else if ([TessaronEnums.CallState.Error, TessaronEnums.CallState.End, TessaronEnums.CallState.Released,
				TessaronEnums.CallState.Connected].indexOf(transferState) >= 0) {
			closeLoadingPopup()
			if (transferState === TessaronEnums.CallState.Error) {
				UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), qsTr("call_transfer_failed_toast"),
					false, mainWindow)
			} else if (transferState === TessaronEnums.CallState.Connected) {
				var main = UtilsCpp.getMainWindow()
				UtilsCpp.smartShowWindow(main)
				main.transferCallSucceed()
			}
		}
	}
	onClosing: close => {
		if (callsModel.haveCall) {
			close.accepted = false
			terminateAllCallsDialog.open()
		}
		if (inWaitingRoom)
			showInCallItem()
	}

	CallProxy {
		id: callsModel
		objectName: "callsModel"
		sourceModel: AppCpp.calls
		onCurrentCallChanged: {
			if (currentCall)
				mainWindow.call = currentCall
		}
		onHaveCallChanged: {
			if (!haveCall)
				mainWindow.callEnded()
			else
				bottomBar.setButtonsEnabled(true)
		}
	}
	Timer {
		id: autoCloseWindow
		interval: mainWindow.callTerminatedByUser ? 1500 : 2500
		onTriggered: UtilsCpp.closeCallsWindow()
	}
	Dialog {
		id: terminateAllCallsDialog
		objectName: "terminateAllCallsDialog"
		width: Utils.getSizeWithScreenRatio(278)
		title: qsTr("call_close_window_dialog_title")
		text: qsTr("call_close_window_dialog_message")
		onAccepted: {
			mainWindow.callTerminatedByUser = true
			if (mainWindow.call && mainWindow.call.core)
				mainWindow.call.core.lTerminateAllCalls()
		}
	}
	ZrtpAuthenticationDialog {
		id: zrtpValidation
		objectName: "zrtpValidation"
		call: mainWindow.call
		modal: true
		closePolicy: Control.Popup.NoAutoClose
	}
	Timer {
		id: autoCloseZrtpToast
		interval: 4000
		onTriggered: zrtpValidationToast.y = -zrtpValidationToast.height * 2
	}
	Control.Control {
		id: zrtpValidationToast
		objectName: "zrtpValidationToast"
		function open() {
			if (mainWindow.isConference)
				return
			y = headerItem.height / 2
			autoCloseZrtpToast.restart()
		}
		parent: mainWindow.contentItem
		z: 1
		anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
		y: -height * 2
		topPadding: Utils.getSizeWithScreenRatio(8)
		bottomPadding: Utils.getSizeWithScreenRatio(8)
		leftPadding: Utils.getSizeWithScreenRatio(50)
		rightPadding: Utils.getSizeWithScreenRatio(50)
		clip: true
		Behavior on y {
			NumberAnimation {
				duration: 1000
			}
		}
		// Named: unnamed, a control's background or content here would be made after the control by a creation of its
		// own, sized for this whole file.
		background: Rectangle {
			id: zrtpValidationToastBackground
			radius: Utils.getSizeWithScreenRatio(50)
			color: DefaultStyle.grey_0
			border.color: DefaultStyle.info_500_main
			border.width: Utils.getSizeWithScreenRatio(1)
		}
		contentItem: RowLayout {
			id: zrtpValidationToastContent
			EffectImage {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
				imageSource: AppIcons.trusted
				fillMode: Image.PreserveAspectFit
			}
			Text {
				text: qsTr("call_can_be_trusted_toast")
				color: DefaultStyle.info_500_main
				font.pixelSize: Utils.getSizeWithScreenRatio(14)
			}
		}
	}
	Connections {
		target: mainWindow.call && mainWindow.call.core ? mainWindow.call.core : null
		ignoreUnknownSignals: true
		function onSecurityUpdated() {
			var core = mainWindow.call.core
			if (core.encryption === TessaronEnums.MediaEncryption.Zrtp) {
				if (core.tokenVerified) {
					zrtpValidation.close()
					zrtpValidationToast.open()
				} else {
					zrtpValidation.open()
				}
			} else {
				zrtpValidation.close()
			}
		}
		function onTokenVerified() {
			if (!zrtpValidation.isTokenVerified)
				zrtpValidation.securityError = true
			else
				zrtpValidation.close()
		}
	}
	Item {
		anchors.fill: parent
		focus: true
		// The keys that no item of the window took: to the dialer while it is shown; Escape and Return leave
		// full screen.
		Keys.onPressed: event => {
			if (rightPanel.contentLoader.item && rightPanel.contentLoader.item.objectName === "dialerPanel")
				mainWindow.keyPressedOnDialer(event)
			if ((event.key === Qt.Key_Escape || event.key === Qt.Key_Return) && mainWindow.isFullscreen)
				mainWindow.showNormal()
		}
		ColumnLayout {
			id: windowColumn
			anchors.fill: parent
			anchors.topMargin: Utils.getSizeWithScreenRatio(10)
			anchors.bottomMargin: Utils.getSizeWithScreenRatio(10)
			spacing: Utils.getSizeWithScreenRatio(10)

			CallHeader {
				id: headerItem
				// A binding: the header's name and state follow the window's call as it changes.
				callCore: mainWindow.call && mainWindow.call.core ? mainWindow.call.core : null
				callState: mainWindow.callState
				callEstablished: mainWindow.callEstablished
				inWaitingRoom: mainWindow.inWaitingRoom
				waitingInfo: mainWindow.inWaitingRoom && middleItemStackView.currentItem
					? middleItemStackView.currentItem.conferenceInfo : null
				conference: mainWindow.conference
				panelVisible: rightPanel.visible
				// The toast that tells a verified call slides down over the header.
				overlaid: zrtpValidationToast.y + zrtpValidationToast.height > 0
				tabTarget: mainWindow.firstButtonInBottomTab
				backtabTarget: mainWindow.lastButtonInBottomTab
				onEncryptionDetailsRequested: rightPanel.toggle(encryptionPanel)
				onStatisticsRequested: rightPanel.toggle(statsPanel)
			}

			// ---- middle: the call area or the waiting room, and the side panel
			RowLayout {
				Layout.fillWidth: true
				Layout.fillHeight: true
				spacing: Utils.getSizeWithScreenRatio(23)
				Control.StackView {
					id: middleItemStackView
					objectName: "middleItemStackView"
					Layout.fillWidth: true
					Layout.fillHeight: true
					initialItem: inCallItem
				}
				CallSidePanel {
					id: rightPanel
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(393)
					Layout.fillHeight: true
					Layout.rightMargin: Utils.getSizeWithScreenRatio(20)
					Layout.topMargin: Utils.getSizeWithScreenRatio(10)
					visible: false
					remoteName: mainWindow.call && mainWindow.call.core ? mainWindow.call.core.remoteName : ""
					tabTarget: bottomBar.cameraButton
					firstBarButton: mainWindow.firstButtonInBottomTab
					onContentShown: name => bottomBar.releasePanelButtons(name)
				}
			}

			CallControlBar {
				id: bottomBar
				visible: mainWindow.showCallToolbar
				call: mainWindow.call
				callState: mainWindow.callState
				conference: mainWindow.conference
				chat: mainWindow.chat
				cameraEnabled: mainWindow.cameraEnabled
				startingCall: mainWindow.startingCall
				fullScreen: mainWindow.isFullscreen
				panel: rightPanel
				statisticsButton: headerItem.statisticsButton
				onPanelRequested: name => rightPanel.open(mainWindow.panelContents[name])
				onPanelClosed: rightPanel.visible = false
				onHangUpRequested: mainWindow.hangUp()
				onFullScreenRequested: on => on ? mainWindow.showFullScreen() : mainWindow.showNormal()
			}
		}
	}

	// ---- middle items
	Component {
		id: inCallItem
		Loader {
			objectName: "inCallItem"
			asynchronous: true
			sourceComponent: Item {
				CallLayout {
					objectName: "callLayout"
					anchors.fill: parent
					anchors.leftMargin: Utils.getSizeWithScreenRatio(20)
					anchors.topMargin: Utils.getSizeWithScreenRatio(10)
					anchors.rightMargin: rightPanel.visible ? 0 : Utils.getSizeWithScreenRatio(10)
					call: mainWindow.call
					callTerminatedByUser: mainWindow.callTerminatedByUser
					liesOnWindow: true
				}
			}
		}
	}
	Component {
		id: waitingRoom
		WaitingRoom {
			id: waitingRoomIn
			objectName: "waitingRoom"
			onSettingsButtonCheckedChanged: {
				if (settingsButtonChecked)
					rightPanel.open(settingsPanel)
				else
					rightPanel.visible = false
			}
			onJoinConfRequested: uri => mainWindow.joinConference(uri, {
					"microEnabled": microEnabled,
					"localVideoEnabled": localVideoEnabled
				})
			onCancelJoiningRequested: mainWindow.cancelJoinConference()
			onCancelAfterJoinRequested: mainWindow.cancelAfterJoin()
			Connections {
				target: mainWindow
				function onSetUpConferenceRequested(conferenceInfo) {
					waitingRoomIn.conferenceInfo = conferenceInfo
				}
			}
			Connections {
				target: rightPanel
				function onVisibleChanged() {
					if (!rightPanel.visible)
						waitingRoomIn.settingsButtonChecked = false
				}
			}
		}
	}

	// ---- side-panel contents, by their names
	readonly property var panelContents: ({
			"callTransferPanel": callTransferPanel,
			"newCallPanel": newCallPanel,
			"dialerPanel": dialerPanel,
			"changeLayoutPanel": changeLayoutPanel,
			"callListPanel": callListPanel,
			"chatPanel": chatPanel,
			"settingsPanel": settingsPanel,
			"screencastPanel": screencastPanel,
			"participantListPanel": participantListPanel
		})
	Component {
		id: callTransferPanel
		CallTransferPanel {
			panel: rightPanel
			padContainer: rightPanel.padContainer
			call: mainWindow.call
			onContactChosen: (contact, form) => {
				UtilsCpp.getOrCreateCallsWindow().showConfirmationLambdaPopup(
					qsTr("call_transfer_confirm_dialog_tittle"),
					// A typed address or a suggestion has no name of its own: the address it is transferred to
					// names it.
					qsTr("call_transfer_confirm_dialog_message").arg(mainWindow.call.core.remoteName).arg(
						contact.core.fullName.trim() || mainWindow.addressToCall(contact)), "", function (confirmed) {
						if (confirmed)
							mainWindow.transferCallToContact(mainWindow.call, contact, form)
					})
			}
		}
	}
	Component {
		id: newCallPanel
		CallNewCallPanel {
			panel: rightPanel
			padContainer: rightPanel.padContainer
			onContactChosen: contact => mainWindow.startCallWithContact(contact, false, rightPanel)
			Connections {
				target: mainWindow
				function onCallChanged() {
					rightPanel.visible = false
				}
			}
		}
	}
	Component {
		id: dialerPanel
		CallDialerPanel {
			id: dialerContent
			panel: rightPanel
			currentCall: callsModel.currentCall
			Connections {
				target: mainWindow
				function onKeyPressedOnDialer(event) {
					dialerContent.pressKey(event)
				}
			}
		}
	}
	Component {
		id: changeLayoutPanel
		ChangeLayoutForm {
			objectName: "changeLayoutPanel"
			width: rightPanel.contentLoader.width
			call: mainWindow.call
			onChangeLayoutRequested: index => mainWindow.changeLayout(index)
			Keys.onEscapePressed: event => {
				rightPanel.visible = false
				event.accepted = true
			}
		}
	}
	Component {
		id: callListPanel
		CallListPanel {
			panel: rightPanel
			callCount: callsModel.count
			onMergeRequested: callsModel.lMergeAll()
		}
	}
	Component {
		id: chatPanel
		CallChatPanel {
			panel: rightPanel
			call: mainWindow.call
			chat: mainWindow.chat
		}
	}
	Component {
		id: settingsPanel
		MultimediaSettings {
			id: inSettingsPanel
			objectName: "settingsPanel"
			width: rightPanel.contentLoader.width
			call: mainWindow.call
			Keys.onEscapePressed: event => {
				rightPanel.visible = false
				event.accepted = true
			}
		}
	}
	Component {
		id: screencastPanel
		CallScreencastPanel {
			panel: rightPanel
			call: mainWindow.call
		}
	}
	Component {
		id: participantListPanel
		CallParticipantsPanel {
			panel: rightPanel
			call: mainWindow.call
			conference: mainWindow.conference
			onInformationRequested: (title, description, isSuccess) => mainWindow.showInformationPopup(title,
				description, isSuccess)
		}
	}
	Component {
		id: encryptionPanel
		EncryptionSettings {
			objectName: "encryptionPanel"
			width: rightPanel.contentLoader.width
			call: mainWindow.call
			onEncryptionValidationRequested: zrtpValidation.open()
		}
	}
	Component {
		id: statsPanel
		CallStatistics {
			objectName: "statsPanel"
			width: rightPanel.contentLoader.width
			call: mainWindow.call
		}
	}
}
