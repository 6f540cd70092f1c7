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
	property Item firstButtonInBottomTab: startingCall ? endCallButton : videoCameraButton.visible
		&& videoCameraButton.enabled ? videoCameraButton : audioMicrophoneButton
	property Item lastButtonInBottomTab: startingCall ? Utils.getLastFocusableItemInItem(controlCallButtons)
		|| endCallButton : endCallButton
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
				bottomButtonsLayout.setButtonsEnabled(false)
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

	// The screen saver stays away while the window shows a call or is full screen.
	holdsScreenSaver: visible && (callsModel.haveCall || isFullscreen)
	title: applicationName
	flags: Qt.Window
	minimumWidth: Utils.getSizeWithScreenRatio(1020)
	minimumHeight: Utils.getSizeWithScreenRatio(700)
	color: DefaultStyle.grey_0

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
				bottomButtonsLayout.setButtonsEnabled(true)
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
			anchors.fill: parent
			anchors.topMargin: Utils.getSizeWithScreenRatio(10)
			anchors.bottomMargin: Utils.getSizeWithScreenRatio(10)
			spacing: Utils.getSizeWithScreenRatio(10)

			// ---- header
			Item {
				id: headerItem
				objectName: "headerItem"
				Layout.fillWidth: true
				Layout.leftMargin: Utils.getSizeWithScreenRatio(20)
				Layout.rightMargin: Utils.getSizeWithScreenRatio(10)
				Layout.minimumHeight: Utils.getSizeWithScreenRatio(25)
				Layout.preferredHeight: headerRow.implicitHeight

				// The peer's name once the call is answered, the call's direction before; also for a window given a
				// call that is already established. A binding: a handler of the window's call or state could run
				// before callCore and callEstablished had followed them, and read the call that was.
				readonly property string remoteName: !callCore ? "" : mainWindow.callEstablished ? callCore.remoteName
					: qsTr("call_dir").arg(EnumsToStringCpp.dirToString(callCore.dir))
				readonly property var callCore: mainWindow.call && mainWindow.call.core ? mainWindow.call.core : null
				readonly property bool verified: !!callCore && callCore.tokenVerified && !callCore.isMismatch
				readonly property bool ended: mainWindow.callState === TessaronEnums.CallState.End
					|| mainWindow.callState === TessaronEnums.CallState.Released
				readonly property bool paused: !!callCore && (callCore.paused || mainWindow.callState
					=== TessaronEnums.CallState.Paused || mainWindow.callState === TessaronEnums.CallState.PausedByRemote)
				readonly property bool running: !!callCore && (mainWindow.callState === TessaronEnums.CallState.Connected
					|| mainWindow.callState === TessaronEnums.CallState.StreamsRunning)
				readonly property var waitingInfo: mainWindow.inWaitingRoom && middleItemStackView.currentItem
					? middleItemStackView.currentItem.conferenceInfo : null

				RowLayout {
					id: headerRow
					anchors.fill: parent
					spacing: Utils.getSizeWithScreenRatio(10)
					Rectangle {
						id: remoteNameChip
						objectName: "remoteNameChip"
						Layout.alignment: Qt.AlignVCenter
						Layout.preferredWidth: chipRow.implicitWidth + Utils.getSizeWithScreenRatio(28)
						Layout.preferredHeight: chipRow.implicitHeight + Utils.getSizeWithScreenRatio(12)
						radius: height / 2
						color: DefaultStyle.grey_0
						border.color: DefaultStyle.dashboardBorder
						border.width: Utils.getSizeWithScreenRatio(1)
						RowLayout {
							id: chipRow
							anchors.centerIn: parent
							spacing: Utils.getSizeWithScreenRatio(10)
							EffectImage {
								id: callStatusIcon
								objectName: "callStatusIcon"
								Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
								imageSource: mainWindow.inWaitingRoom ? AppIcons.videoconference : !headerItem.callCore ? ""
									: headerItem.ended ? AppIcons.endCall : headerItem.paused ? AppIcons.pause
									: mainWindow.conference ? AppIcons.videoconference : headerItem.callCore.dir
									=== TessaronEnums.CallDir.Outgoing ? AppIcons.arrowUpRight : AppIcons.arrowDownLeft
								colorizationColor: !headerItem.callCore || headerItem.ended || headerItem.paused
									|| mainWindow.conference ? DefaultStyle.danger_500_main : headerItem.callCore.dir
									=== TessaronEnums.CallDir.Outgoing ? DefaultStyle.info_500_main
									: DefaultStyle.success_500_main
							}
							ColumnLayout {
								spacing: Utils.getSizeWithScreenRatio(6)
								RowLayout {
									spacing: Utils.getSizeWithScreenRatio(10)
									Text {
										id: callStatusText
										objectName: "callStatusText"
										textFormat: Text.PlainText
										color: DefaultStyle.dashboardTextPrimary
										font.pixelSize: Typography.h3.pixelSize
										font.weight: Typography.h3.weight
										text: mainWindow.inWaitingRoom ? (headerItem.waitingInfo && headerItem.waitingInfo.core
											? headerItem.waitingInfo.core.subject : "") : headerItem.ended
											? qsTr("call_ended") : headerItem.callCore && headerItem.callCore.paused
											? (mainWindow.conference ? qsTr("conference_paused") : mainWindow.callState
											=== TessaronEnums.CallState.PausedByRemote ? qsTr("call_paused_by_remote")
											: qsTr("call_paused")) : mainWindow.conference && mainWindow.conference.core
											? mainWindow.conference.core.subject : headerItem.remoteName
									}
									Rectangle {
										visible: headerItem.running
										Layout.fillHeight: true
										Layout.topMargin: Utils.getSizeWithScreenRatio(10)
										Layout.bottomMargin: Utils.getSizeWithScreenRatio(2)
										Layout.preferredWidth: Utils.getSizeWithScreenRatio(2)
										color: DefaultStyle.grey_300
									}
									ElapsedTimeText {
										objectName: "callDurationText"
										visible: headerItem.running
										color: DefaultStyle.dashboardTextPrimary
										font.pixelSize: Typography.h3.pixelSize
										font.weight: Typography.h3.weight
										seconds: headerItem.callCore ? headerItem.callCore.duration : 0
									}
									Text {
										id: conferenceDate
										objectName: "conferenceDate"
										Layout.leftMargin: Utils.getSizeWithScreenRatio(14)
										textFormat: Text.PlainText
										color: DefaultStyle.dashboardTextPrimary
										font.pixelSize: Typography.p1.pixelSize
										font.weight: Typography.p1.weight
										font.capitalization: Font.Capitalize
										text: mainWindow.inWaitingRoom && headerItem.waitingInfo && headerItem.waitingInfo.core
											? headerItem.waitingInfo.core.startEndDateString : ""
									}
								}
								RowLayout {
									id: securityStateLayout
									objectName: "securityStateLayout"
									spacing: Utils.getSizeWithScreenRatio(5)
									visible: mainWindow.callEstablished && !headerItem.ended
									readonly property var core: headerItem.callCore
									readonly property int encryption: core ? core.encryption : TessaronEnums.MediaEncryption.None
									readonly property bool inConference: !!mainWindow.conference
									// A conference as its calls are: a mix of calls in the clear is in the clear.
									readonly property bool conferenceEncrypted: inConference && !!core
										&& core.conferenceSecurityLevel !== TessaronEnums.ConferenceSecurityLevel.None
									readonly property bool waiting: encryptionStatusText.text === qsTr("call_waiting_for_encryption_info")
									// SRTP keys that crossed the signalling in the clear protect nothing from whoever read
									// it: such a call is told as unencrypted, with a warning that leads to the details.
									readonly property bool keysInClear: !!core && core.keysSentInClear
										&& encryption === TessaronEnums.MediaEncryption.Srtp
									readonly property bool pointToPoint: !keysInClear
										&& (encryption === TessaronEnums.MediaEncryption.Srtp
										|| encryption === TessaronEnums.MediaEncryption.Dtls)
									readonly property bool informed: !!core && (inConference ? conferenceEncrypted : pointToPoint
										|| encryption === TessaronEnums.MediaEncryption.Zrtp && headerItem.verified)
									readonly property bool warned: !!core && !inConference && (keysInClear || encryption
										=== TessaronEnums.MediaEncryption.Zrtp && !headerItem.verified)
									BusyIndicator {
										visible: securityStateLayout.waiting
										Layout.preferredWidth: Utils.getSizeWithScreenRatio(15)
										Layout.preferredHeight: Utils.getSizeWithScreenRatio(15)
										indicatorColor: DefaultStyle.dashboardTextPrimary
									}
									EffectImage {
										visible: !!securityStateLayout.core
										Layout.preferredWidth: Utils.getSizeWithScreenRatio(15)
										Layout.preferredHeight: Utils.getSizeWithScreenRatio(15)
										imageSource: !securityStateLayout.core ? "" : securityStateLayout.inConference
											? (securityStateLayout.conferenceEncrypted ? AppIcons.lockKey : AppIcons.lockSimpleOpen)
											: securityStateLayout.encryption === TessaronEnums.MediaEncryption.Zrtp
											&& headerItem.verified ? AppIcons.lockKey : securityStateLayout.pointToPoint
											? AppIcons.lockSimple : securityStateLayout.warned
											? AppIcons.warningCircle : AppIcons.lockSimpleOpen
										colorizationColor: securityStateLayout.informed ? DefaultStyle.info_500_main
											: securityStateLayout.warned ? DefaultStyle.warning_600 : DefaultStyle.dashboardTextPrimary
									}
									Text {
										id: encryptionStatusText
										objectName: "encryptionStatusText"
										color: securityStateLayout.informed ? DefaultStyle.info_500_main : securityStateLayout.warned
											? DefaultStyle.warning_600 : DefaultStyle.dashboardTextPrimary
										font.pixelSize: Utils.getSizeWithScreenRatio(12)
										font.weight: Utils.getSizeWithScreenRatio(400)
										text: {
											var core = securityStateLayout.core
											if (!core)
												return ""
											if (securityStateLayout.inConference)
												return core.conferenceSecurityLevel === TessaronEnums.ConferenceSecurityLevel.EndToEnd
													? qsTr("conference_end_to_end_encrypted")
													: securityStateLayout.conferenceEncrypted
													? qsTr("conference_srtp_point_to_point_encrypted")
													: qsTr("conference_not_encrypted")
											switch (securityStateLayout.encryption) {
											case TessaronEnums.MediaEncryption.Srtp:
												return securityStateLayout.keysInClear ? qsTr("call_not_encrypted")
													: qsTr("call_srtp_point_to_point_encrypted")
											case TessaronEnums.MediaEncryption.Dtls:
												return qsTr("call_dtls_srtp_encrypted")
											case TessaronEnums.MediaEncryption.Zrtp:
												return headerItem.verified ? qsTr("call_zrtp_end_to_end_encrypted")
													: qsTr("call_zrtp_sas_validation_required")
											case TessaronEnums.MediaEncryption.None:
												return qsTr("call_not_encrypted")
											default:
												return qsTr("call_waiting_for_encryption_info")
											}
										}
										MouseArea {
											anchors.fill: parent
											hoverEnabled: true
											cursorShape: Qt.PointingHandCursor
											onClicked: rightPanel.toggle(encryptionPanel)
										}
									}
									Item {
										Layout.fillWidth: true
									}
								}
							}
						}
					}
					Item {
						Layout.fillWidth: true
					}
					Button {
						id: openStatisticPanelButton
						objectName: "openStatisticPanelButton"
						property int quality: headerItem.callCore ? Math.floor(headerItem.callCore.quality) : 0
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(40)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(40)
						Layout.rightMargin: Utils.getSizeWithScreenRatio(30)
						style: ButtonStyle.noBackgroundLightBorder()
						icon.width: Utils.getSizeWithScreenRatio(32)
						icon.height: Utils.getSizeWithScreenRatio(32)
						icon.source: quality >= 4 ? AppIcons.cellSignalFull : quality >= 3 ? AppIcons.cellSignalMedium
							: quality >= 2 ? AppIcons.cellSignalLow : AppIcons.cellSignalNone
						contentImageColor: quality >= 2 ? DefaultStyle.dashboardTextSecondary : DefaultStyle.danger_500_main
						Accessible.name: qsTr("open_statistic_panel_accessible_name")
						KeyNavigation.tab: rightPanel.visible ? nextItemInFocusChain() : mainWindow.firstButtonInBottomTab
						KeyNavigation.backtab: mainWindow.lastButtonInBottomTab
						onClicked: rightPanel.toggle(statsPanel)
					}
				}
				Control.Control {
					id: screenSharingOrRecordBanner
					objectName: "screenSharingOrRecordBanner"
					readonly property var callCore: headerItem.callCore
					readonly property bool isScreenSharing: !!mainWindow.conference && !!mainWindow.conference.core
						&& mainWindow.conference.core.isLocalScreenSharing
					readonly property bool userRecords: !!callCore && callCore.recording
					anchors.centerIn: parent
					visible: !callCore ? false : mainWindow.conference && mainWindow.conference.core
						? (mainWindow.conference.core.isRecording || isScreenSharing) : (callCore.recording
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
								imageSource: screenSharingOrRecordBanner.isScreenSharing ? AppIcons.screencast : AppIcons.recordFill
								colorizationColor: screenSharingOrRecordBanner.isScreenSharing ? DefaultStyle.grey_0
									: DefaultStyle.danger_500_main
							}
							Text {
								objectName: "bannerText"
								textFormat: Text.PlainText
								color: screenSharingOrRecordBanner.isScreenSharing ? DefaultStyle.grey_0
									: DefaultStyle.danger_500_main
								font: Typography.b1
								text: {
									var core = screenSharingOrRecordBanner.callCore
									if (!core)
										return ""
									if (screenSharingOrRecordBanner.isScreenSharing)
										return qsTr("conference_user_is_sharing_screen")
									if (core.recording)
										return mainWindow.conference ? qsTr("conference_user_is_recording")
											: qsTr("call_user_is_recording")
									return mainWindow.conference ? qsTr("conference_remote_is_recording")
										: qsTr("call_remote_recording").arg(core.remoteName)
								}
							}
						}
						MediumButton {
							objectName: "bannerStopButton"
							visible: screenSharingOrRecordBanner.userRecords || screenSharingOrRecordBanner.isScreenSharing
							style: ButtonStyle.mainLightBorder()
							text: screenSharingOrRecordBanner.isScreenSharing ? qsTr("call_stop_screen_sharing")
								: qsTr("call_stop_recording")
							Accessible.name: screenSharingOrRecordBanner.isScreenSharing
								? qsTr("stop_screen_sharing_accessible_name") : qsTr("stop_recording_accessible_name")
							onPressed: {
								if (screenSharingOrRecordBanner.isScreenSharing)
									mainWindow.conference.core.lToggleScreenSharing()
								else
									screenSharingOrRecordBanner.callCore.lStopRecording()
							}
						}
					}
				}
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
				CallSettingsPanel {
					id: rightPanel
					objectName: "rightPanel"
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(393)
					Layout.fillHeight: true
					Layout.rightMargin: Utils.getSizeWithScreenRatio(20)
					Layout.topMargin: Utils.getSizeWithScreenRatio(10)
					visible: false
					headerValidateButtonText: qsTr("add")
					readonly property string contentName: contentLoader.item ? contentLoader.item.objectName : ""
					// Out of the panel, Tab leads to the control bar.
					KeyNavigation.tab: {
						var next = nextItemInFocusChain()
						return next && Utils.isDescendant(next, rightPanel) ? next : videoCameraButton
					}

					// The header buttons of a content live with that content: they leave with it.
					function replace(component) {
						customHeaderButtons = []
						contentLoader.sourceComponent = component
					}
					function open(component) {
						visible = true
						replace(component)
					}
					function toggle(component) {
						if (visible && contentLoader.sourceComponent === component)
							visible = false
						else
							open(component)
					}

					Binding on leftPadding {
						when: rightPanel.contentName === "chatPanel"
						value: 0
						restoreMode: Binding.RestoreBindingOrValue
					}
					Binding on rightPadding {
						when: rightPanel.contentName === "chatPanel"
						value: 0
						restoreMode: Binding.RestoreBindingOrValue
					}
					// The conversation's own header fills the panel's header while the conversation is shown.
					Binding {
						target: rightPanel.headerStack
						property: "height"
						when: !!rightPanel.chatHeader
						value: rightPanel.chatHeader ? rightPanel.chatHeader.height : 0
						restoreMode: Binding.RestoreBindingOrValue
					}
					readonly property Item chatHeader: contentName === "chatPanel" && contentLoader.item.chatHeader
						? contentLoader.item.chatHeader : null
					onVisibleChanged: {
						if (!visible)
							contentLoader.sourceComponent = null
					}
					Connections {
						target: rightPanel.contentLoader
						function onItemChanged() {
							var item = rightPanel.contentLoader.item
							var name = item ? item.objectName : ""
							var titles = {
								"callTransferPanel": qsTr("call_transfer_current_call_title").arg(mainWindow.call
									&& mainWindow.call.core ? mainWindow.call.core.remoteName : ""),
								"newCallPanel": qsTr("call_action_start_new_call"),
								"dialerPanel": qsTr("call_action_show_dialer"),
								"changeLayoutPanel": qsTr("call_action_change_layout"),
								"callListPanel": qsTr("call_action_go_to_calls_list"),
								"chatPanel": "",
								"settingsPanel": qsTr("call_action_go_to_settings"),
								"screencastPanel": qsTr("conference_action_screen_sharing"),
								"encryptionPanel": qsTr("call_encryption_title"),
								"statsPanel": qsTr("call_stats_title")
							}
							if (item && name in titles)
								rightPanel.headerTitleText = titles[name]
							if (name !== "participantListPanel")
								rightPanel.headerStack.currentIndex = 0
							var toggles = [[transferCallButton, "callTransferPanel"], [newCallButton, "newCallPanel"],
								[callListButton, "callListPanel"], [screencastPanelButton, "screencastPanel"],
								[chatPanelButton, "chatPanel"], [participantListButton, "participantListPanel"]]
							for (var i = 0; i < toggles.length; ++i) {
								if (toggles[i][1] !== name)
									toggles[i][0].checked = false
							}
							if (item) {
								rightPanel.firstContentFocusableItem = Utils.getFirstFocusableItemInItem(item)
									|| mainWindow.firstButtonInBottomTab
								var last = Utils.getLastFocusableItemInItem(item)
								if (last)
									last.KeyNavigation.tab = Qt.binding(() => mainWindow.firstButtonInBottomTab)
							}
						}
					}
					Item {
						id: numericPadContainer
						anchors.bottom: parent.bottom
						anchors.left: parent.left
						anchors.right: parent.right
						height: childrenRect.height
					}
				}
			}

			// ---- control bar
			Rectangle {
				id: bottomBar
				objectName: "bottomBar"
				Layout.alignment: Qt.AlignHCenter
				Layout.preferredWidth: bottomButtonsLayout.implicitWidth + Utils.getSizeWithScreenRatio(40)
				Layout.preferredHeight: bottomButtonsLayout.implicitHeight + Utils.getSizeWithScreenRatio(16)
				radius: height / 2
				color: DefaultStyle.grey_0
				border.color: DefaultStyle.dashboardBorder
				border.width: Utils.getSizeWithScreenRatio(1)
				visible: mainWindow.showCallToolbar
				// Drawn into a picture of its own, again only when a button changes: each frame of the window (a
				// second of the call's duration, a picture of its video) draws the bar as that one picture instead of
				// its round buttons' edges and icons, about an eighth of such a frame with the software rasteriser.
				layer.enabled: true

				RowLayout {
					id: bottomButtonsLayout
					objectName: "bottomButtonsLayout"
					anchors.centerIn: parent
					spacing: Utils.getSizeWithScreenRatio(58)
					layoutDirection: Qt.LeftToRight

					property bool moreOptionsButtonVisibility: true

					function refreshLayout() {
						var state = mainWindow.callState
						if ([TessaronEnums.CallState.Connected, TessaronEnums.CallState.StreamsRunning,
								TessaronEnums.CallState.Paused, TessaronEnums.CallState.PausedByRemote].indexOf(state) >= 0) {
							connectedCallButtons.visible = true
							moreOptionsButtonVisibility = true
							layoutDirection = Qt.RightToLeft
						} else if (state === TessaronEnums.CallState.OutgoingInit
							|| state === TessaronEnums.CallState.IncomingReceived) {
							connectedCallButtons.visible = false
							moreOptionsButtonVisibility = false
							layoutDirection = Qt.LeftToRight
						}
					}
					function setButtonsEnabled(enabled) {
						for (var i = 0; i < children.length; ++i)
							children[i].enabled = enabled
					}
					Connections {
						target: mainWindow
						function onCallStateChanged() {
							bottomButtonsLayout.refreshLayout()
						}
						function onCallChanged() {
							bottomButtonsLayout.refreshLayout()
						}
					}
					Component.onCompleted: refreshLayout()

					component BarButton: CheckableButton {
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(55)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
						icon.width: Utils.getSizeWithScreenRatio(32)
						icon.height: Utils.getSizeWithScreenRatio(32)
						Accessible.name: Control.ToolTip.text
					}
					// A toggle that owns a side-panel content: checked opens it, unchecked hides the panel.
					component PanelButton: BarButton {
						property Component panel
						style: ButtonStyle.checkableLight()
						onToggled: {
							if (checked)
								rightPanel.open(panel)
							else
								rightPanel.visible = false
						}
					}

					RowLayout {
						spacing: Utils.getSizeWithScreenRatio(10)
						BigButton {
							id: acceptCallButton
							objectName: "acceptCallButton"
							visible: mainWindow.callState === TessaronEnums.CallState.IncomingReceived
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(75)
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
							radius: Utils.getSizeWithScreenRatio(71)
							style: ButtonStyle.phoneGreenLightBorder()
							icon.width: Utils.getSizeWithScreenRatio(32)
							icon.height: Utils.getSizeWithScreenRatio(32)
							Control.ToolTip.text: qsTr("call_action_accept_call")
							Accessible.name: qsTr("call_action_accept_call")
							KeyNavigation.tab: mainWindow.startingCall ? (videoCameraButton.visible && videoCameraButton.enabled
								? videoCameraButton : audioMicrophoneButton) : openStatisticPanelButton
							KeyNavigation.backtab: endCallButton
							onClicked: mainWindow.call.core.lAccept(false)
						}
						BigButton {
							id: endCallButton
							objectName: "endCallButton"
							focus: true
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(75)
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
							radius: Utils.getSizeWithScreenRatio(71)
							style: ButtonStyle.phoneRedLightBorder()
							icon.width: Utils.getSizeWithScreenRatio(32)
							icon.height: Utils.getSizeWithScreenRatio(32)
							Control.ToolTip.text: qsTr("call_action_end_call")
							Accessible.name: qsTr("call_action_end_call")
							KeyNavigation.tab: mainWindow.startingCall ? (acceptCallButton.visible ? acceptCallButton
								: videoCameraButton.visible && videoCameraButton.enabled ? videoCameraButton
								: audioMicrophoneButton) : openStatisticPanelButton
							KeyNavigation.backtab: mainWindow.startingCall ? (rightPanel.visible
								? Utils.getLastFocusableItemInItem(rightPanel) : nextItemInFocusChain(false))
								: callListButton
							onClicked: {
								mainWindow.callTerminatedByUser = true
								// A group call mixed here is hung up for all its members: the window's call is one of
								// them only.
								if (mainWindow.conference && mainWindow.conference.core
									&& mainWindow.conference.core.isLocal)
									mainWindow.conference.core.lTerminate()
								else
									mainWindow.endCall(mainWindow.call)
							}
						}
					}
					RowLayout {
						id: connectedCallButtons
						objectName: "connectedCallButtons"
						visible: false
						spacing: Utils.getSizeWithScreenRatio(10)
						BarButton {
							id: pauseButton
							objectName: "pauseButton"
							// Out of a conference's mix (its call runs on) reads paused too.
							readonly property bool pausedState: mainWindow.callState === TessaronEnums.CallState.Paused
								|| mainWindow.callState === TessaronEnums.CallState.Pausing || !mainWindow.conference
								&& mainWindow.callState === TessaronEnums.CallState.PausedByRemote || !!mainWindow.conference
								&& mainWindow.callState === TessaronEnums.CallState.StreamsRunning && mainWindow.call.core.paused
							enabled: !!mainWindow.conference || mainWindow.callState !== TessaronEnums.CallState.PausedByRemote
							checked: pausedState
							iconUrl: AppIcons.phonePause
							checkedIconUrl: enabled ? AppIcons.play : AppIcons.phonePause
							color: enabled ? DefaultStyle.grey_0 : DefaultStyle.grey_200
							// Checked, it shows the resume icon in the checked icon colour (grey_0): hovered, it stays on
							// the success colour, a shade darker, not on a light grey that hides that icon.
							hoveredColor: !enabled ? DefaultStyle.grey_200 : checked ? DefaultStyle.success_700
								: DefaultStyle.grey_100
							pressedColor: enabled ? DefaultStyle.success_500_main : DefaultStyle.grey_200
							contentImageColor: DefaultStyle.dashboardTextPrimary
							Control.ToolTip.text: checked ? qsTr("call_action_resume_call") : qsTr("call_action_pause_call")
							KeyNavigation.backtab: moreOptionsButton
							onClicked: {
								mainWindow.call.core.lSetPaused(!mainWindow.call.core.paused)
								checked = Qt.binding(() => pausedState)
							}
						}
						PanelButton {
							id: transferCallButton
							objectName: "transferCallButton"
							visible: !mainWindow.conference
							panel: callTransferPanel
							iconUrl: AppIcons.transferCall
							Control.ToolTip.text: qsTr("call_action_transfer_call")
							onCheckedChanged: console.debug("checked transfer changed", checked)
						}
						PanelButton {
							id: newCallButton
							objectName: "newCallButton"
							panel: newCallPanel
							iconUrl: AppIcons.newCall
							Control.ToolTip.text: qsTr("call_action_start_new_call_hint")
							onCheckedChanged: console.debug("checked newcall changed", checked)
						}
						PanelButton {
							id: callListButton
							objectName: "callListButton"
							panel: callListPanel
							iconUrl: AppIcons.callList
							Control.ToolTip.text: qsTr("call_display_call_list_hint")
							KeyNavigation.tab: mainWindow.startingCall ? nextItemInFocusChain() : endCallButton
						}
					}
					RowLayout {
						id: controlCallButtons
						objectName: "controlCallButtons"
						spacing: Utils.getSizeWithScreenRatio(10)
						BarButton {
							id: videoCameraButton
							objectName: "videoCameraButton"
							visible: SettingsCpp.videoEnabled
							enabled: mainWindow.callState === TessaronEnums.CallState.Connected
								|| mainWindow.callState === TessaronEnums.CallState.StreamsRunning
							style: ButtonStyle.checkableLight()
							iconUrl: AppIcons.videoCamera
							checkedIconUrl: AppIcons.videoCameraSlash
							checked: !mainWindow.cameraEnabled
							Control.ToolTip.text: mainWindow.cameraEnabled ? qsTr("call_deactivate_video_hint")
								: qsTr("call_activate_video_hint")
							onClicked: {
								mainWindow.call.core.lSetCameraEnabled(!mainWindow.call.core.cameraEnabled)
								checked = Qt.binding(() => !mainWindow.cameraEnabled)
							}
						}
						BarButton {
							id: audioMicrophoneButton
							objectName: "audioMicrophoneButton"
							readonly property bool muted: !!mainWindow.call && !!mainWindow.call.core
								&& mainWindow.call.core.microphoneMuted
							style: ButtonStyle.checkableLight()
							iconUrl: AppIcons.microphone
							checkedIconUrl: AppIcons.microphoneSlash
							checked: muted
							Control.ToolTip.text: muted ? qsTr("call_activate_microphone") : qsTr("call_deactivate_microphone")
							KeyNavigation.backtab: videoCameraButton.visible && videoCameraButton.enabled ? videoCameraButton
								: nextItemInFocusChain(false)
							onClicked: {
								if (mainWindow.call && mainWindow.call.core)
									mainWindow.call.core.lSetMicrophoneMuted(!mainWindow.call.core.microphoneMuted)
								checked = Qt.binding(() => muted)
							}
						}
						BarButton {
							id: screencastPanelButton
							objectName: "screencastPanelButton"
							visible: !!mainWindow.conference
							iconUrl: AppIcons.screencast
							Control.ToolTip.text: qsTr("call_share_screen_hint")
							onToggled: checked ? rightPanel.open(screencastPanel) : rightPanel.visible = false
						}
						PanelButton {
							id: chatPanelButton
							objectName: "chatPanelButton"
							visible: !mainWindow.conference || (!!mainWindow.conference.core
								&& mainWindow.conference.core.isChatEnabled)
							panel: chatPanel
							iconUrl: AppIcons.chatTeardropText
							Control.ToolTip.text: qsTr("call_open_chat_hint")
							UnreadNotification {
								anchors.top: parent.top
								anchors.right: parent.right
								unread: mainWindow.chat && mainWindow.chat.core ? mainWindow.chat.core.unreadMessagesCount : 0
							}
						}
						BarButton {
							id: raiseHandButton
							visible: false
							checkable: false
							iconUrl: AppIcons.handWaving
							Control.ToolTip.text: qsTr("call_rise_hand_hint")
						}
						BarButton {
							id: reactionButton
							visible: false
							iconUrl: AppIcons.smiley
							Control.ToolTip.text: qsTr("call_send_reaction_hint")
						}
						BarButton {
							id: participantListButton
							objectName: "participantListButton"
							visible: !!mainWindow.conference
							iconUrl: AppIcons.usersTwo
							Control.ToolTip.text: qsTr("call_manage_participants_hint")
							onToggled: checked ? rightPanel.open(participantListPanel) : rightPanel.visible = false
						}
						PopupButton {
							id: moreOptionsButton
							objectName: "moreOptionsButton"
							visible: bottomButtonsLayout.moreOptionsButtonVisibility
							implicitWidth: Utils.getSizeWithScreenRatio(55)
							implicitHeight: Utils.getSizeWithScreenRatio(55)
							style: ButtonStyle.checkableLight()
							icon.width: Utils.getSizeWithScreenRatio(32)
							icon.height: Utils.getSizeWithScreenRatio(32)
							popUpTitle: qsTr("call_more_options_hint")
							Control.ToolTip.text: qsTr("call_more_options_hint")
							KeyNavigation.tab: connectedCallButtons.visible ? pauseButton : nextItemInFocusChain()
							popup.topPadding: Utils.getSizeWithScreenRatio(20)
							popup.bottomPadding: Utils.getSizeWithScreenRatio(20)
							popup.leftPadding: Utils.getSizeWithScreenRatio(10)
							popup.rightPadding: Utils.getSizeWithScreenRatio(10)
							Connections {
								target: moreOptionsButton.popup
								function onOpened() {
									moreOptionsButton.popup.y = -(moreOptionsButton.popup.height
										+ moreOptionsButton.popup.padding)
								}
							}

							popup.contentItem: ColumnLayout {
								id: optionsList
								objectName: "optionsList"
								spacing: Utils.getSizeWithScreenRatio(5)
								readonly property var callCore: mainWindow.call && mainWindow.call.core ? mainWindow.call.core : null

								component MenuEntry: IconLabelButton {
									id: entry
									Layout.fillWidth: true
									icon.width: Utils.getSizeWithScreenRatio(32)
									icon.height: Utils.getSizeWithScreenRatio(32)
									style: ButtonStyle.noBackground()
									KeyNavigation.up: moreOptionsButton.getPreviousItem(optionsList.positionOf(entry))
									KeyNavigation.down: moreOptionsButton.getNextItem(optionsList.positionOf(entry))
								}
								function positionOf(item) {
									for (var i = 0; i < children.length; ++i) {
										if (children[i] === item)
											return i
									}
									return -1
								}

								MenuEntry {
									objectName: "changeLayoutEntry"
									visible: !!mainWindow.conference
									icon.source: AppIcons.layout
									text: qsTr("call_action_change_conference_layout")
									onClicked: {
										rightPanel.open(changeLayoutPanel)
										moreOptionsButton.close()
									}
								}
								MenuEntry {
									id: fullScreenEntry
									objectName: "fullScreenEntry"
									checkable: true
									checked: mainWindow.isFullscreen
									icon.source: AppIcons.fullscreen
									text: qsTr("call_action_full_screen")
									onClicked: {
										if (mainWindow.isFullscreen)
											mainWindow.showNormal()
										else
											mainWindow.showFullScreen()
										checked = Qt.binding(() => mainWindow.isFullscreen)
										moreOptionsButton.close()
									}
								}
								MenuEntry {
									objectName: "dialerEntry"
									icon.source: AppIcons.dialer
									text: qsTr("call_action_show_dialer")
									onClicked: {
										rightPanel.open(dialerPanel)
										moreOptionsButton.close()
									}
								}
								MenuEntry {
									id: recordingEntry
									objectName: "recordingEntry"
									readonly property bool recording: !!optionsList.callCore && optionsList.callCore.recording
									visible: !!optionsList.callCore && !mainWindow.conference && !SettingsCpp.disableCallRecordings
									enabled: !!optionsList.callCore && optionsList.callCore.recordable
									checkable: true
									checked: recording
									icon.source: AppIcons.recordFill
									text: recording ? qsTr("call_action_stop_recording") : qsTr("call_action_record")
									contentImageColor: recording ? DefaultStyle.danger_500_main : DefaultStyle.main2_500_main
									textColor: contentImageColor
									hoveredImageColor: contentImageColor
									hoveredTextColor: contentImageColor
									onClicked: {
										if (optionsList.callCore) {
											if (optionsList.callCore.recording)
												optionsList.callCore.lStopRecording()
											else
												optionsList.callCore.lStartRecording()
										}
										checked = Qt.binding(() => recording)
									}
								}
								// Shows the call's speaker state; only the user's click asks for the opposite.
								MenuEntry {
									id: speakerEntry
									objectName: "speakerEntry"
									readonly property bool speakerMuted: !!optionsList.callCore && optionsList.callCore.speakerMuted
									checkable: true
									checked: speakerMuted
									icon.source: !optionsList.callCore || speakerMuted ? AppIcons.speakerSlash : AppIcons.speaker
									text: speakerMuted ? qsTr("call_activate_speaker_hint") : qsTr("call_deactivate_speaker_hint")
									contentImageColor: speakerMuted ? DefaultStyle.danger_500_main : DefaultStyle.main2_500_main
									textColor: contentImageColor
									hoveredImageColor: contentImageColor
									hoveredTextColor: contentImageColor
									onClicked: {
										if (optionsList.callCore)
											optionsList.callCore.lSetSpeakerMuted(!optionsList.callCore.speakerMuted)
										checked = Qt.binding(() => speakerMuted)
									}
								}
								MenuEntry {
									objectName: "settingsEntry"
									icon.source: AppIcons.settings
									text: qsTr("call_action_go_to_settings")
									onClicked: {
										rightPanel.open(settingsPanel)
										moreOptionsButton.close()
									}
								}
							}
						}
					}
				}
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

	// ---- side-panel contents
	component EscapeCloses: Control.Control {
		width: rightPanel.contentLoader.width
		Keys.onEscapePressed: event => {
			rightPanel.visible = false
			event.accepted = true
		}
	}
	Component {
		id: callTransferPanel
		EscapeCloses {
			objectName: "callTransferPanel"
			contentItem: NewCallForm {
				id: newCallForm
				objectName: "transferForm"
				implicitHeight: rightPanel.contentItemHeight
				startGroupButtonVisible: false
				displayCurrentCalls: true
				searchBarColor: DefaultStyle.grey_0
				searchBarBorderColor: DefaultStyle.grey_200
				searchBarRightMaring: 0
				numPadPopup: transferPad
				onContactClicked: contact => {
					if (!contact)
						return
					UtilsCpp.getOrCreateCallsWindow().showConfirmationLambdaPopup(
						qsTr("call_transfer_confirm_dialog_tittle"),
						// A typed address or a suggestion has no name of its own: the address it is transferred to
						// names it.
						qsTr("call_transfer_confirm_dialog_message").arg(mainWindow.call.core.remoteName).arg(
							contact.core.fullName.trim() || mainWindow.addressToCall(contact)), "", function (confirmed) {
							if (confirmed)
								mainWindow.transferCallToContact(mainWindow.call, contact, newCallForm)
						})
				}
				onTransferCallToAnotherRequested: dest => {
					console.debug("transfer to", dest)
					UtilsCpp.getOrCreateCallsWindow().showConfirmationLambdaPopup(
						qsTr("call_transfer_confirm_dialog_tittle"),
						qsTr("call_transfer_confirm_dialog_message").arg(mainWindow.call.core.remoteName).arg(
							dest.core.remoteName), "", function (confirmed) {
							if (confirmed)
								mainWindow.call.core.lTransferCallToAnother(dest.core.remoteAddress)
						})
				}
			}
			NumericPadPopup {
				id: transferPad
				parent: numericPadContainer
				width: parent ? parent.width : 0
				roundedBottom: true
				lastRowVisible: false
				visible: false
				Component.onCompleted: numericPadContainer.height = height
			}
		}
	}
	Component {
		id: newCallPanel
		Control.Control {
			objectName: "newCallPanel"
			width: rightPanel.contentLoader.width
			contentItem: NewCallForm {
				id: panelNewCallForm
				objectName: "newCallForm"
				implicitHeight: rightPanel.contentItemHeight
				startGroupButtonVisible: false
				searchBarColor: DefaultStyle.grey_0
				searchBarBorderColor: DefaultStyle.grey_200
				numPadPopup: newCallPad
				onContactClicked: contact => mainWindow.startCallWithContact(contact, false, rightPanel)
			}
			NumericPadPopup {
				id: newCallPad
				parent: numericPadContainer
				width: parent ? parent.width : 0
				roundedBottom: true
				visible: false
				Component.onCompleted: numericPadContainer.height = height
				onLaunchCall: {
					rightPanel.visible = false
					UtilsCpp.createCall(panelNewCallForm.searchBar.text)
				}
			}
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
		EscapeCloses {
			id: dialerPanelContent
			objectName: "dialerPanel"
			contentItem: FocusScope {
				implicitHeight: rightPanel.contentItemHeight
				ColumnLayout {
					anchors.fill: parent
					spacing: Utils.getSizeWithScreenRatio(41)
					Item {
						Layout.fillHeight: true
					}
					SearchBar {
						id: dialerField
						objectName: "dialerField"
						Layout.fillWidth: true
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
						magnifierVisible: false
						color: DefaultStyle.grey_0
						borderColor: DefaultStyle.grey_200
						placeholderText: ""
						numericPadButton.visible: false
						enabled: false
						numericPadPopup: numPad
					}
					NumericPad {
						id: numPad
						objectName: "dialerPad"
						Layout.alignment: Qt.AlignHCenter | Qt.AlignBottom
						Layout.bottomMargin: Utils.getSizeWithScreenRatio(18)
						lastRowVisible: false
						currentCall: callsModel.currentCall
					}
				}
			}
			// The pad's keys from the whole window. Enter places no call: the field holds the tones sent into the
			// call, not an address.
			Connections {
				target: mainWindow
				function onKeyPressedOnDialer(event) {
					if (event.key === Qt.Key_Backspace) {
						numPad.wipe()
						event.accepted = true
						return
					}
					if (!(event.modifiers & Qt.KeypadModifier))
						return
					if (event.key === Qt.Key_0)
						numPad.keypadKeyPressedAtIndex(10)
					else if (event.key >= Qt.Key_1 && event.key <= Qt.Key_9)
						numPad.keypadKeyPressedAtIndex(event.key - Qt.Key_1)
					else if (event.key === Qt.Key_Asterisk)
						numPad.keypadKeyPressedAtIndex(9)
					else if (event.key === Qt.Key_Plus)
						numPad.buttonPressed("+")
					else if (event.key !== Qt.Key_Enter)
						return
					event.accepted = true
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
		ColumnLayout {
			id: callListContent
			objectName: "callListPanel"
			width: rightPanel.contentLoader.width
			spacing: 0
			Keys.onEscapePressed: event => {
				rightPanel.visible = false
				event.accepted = true
			}
			Component.onCompleted: rightPanel.customHeaderButtons = mergeButtonComponent.createObject(callListContent)
			RoundedPane {
				Layout.fillWidth: true
				Layout.maximumHeight: rightPanel.height
				Layout.topMargin: Utils.getSizeWithScreenRatio(15)
				Layout.bottomMargin: Utils.getSizeWithScreenRatio(16)
				Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
				Layout.rightMargin: Utils.getSizeWithScreenRatio(16)
				leftPadding: Utils.getSizeWithScreenRatio(16)
				rightPadding: Utils.getSizeWithScreenRatio(6)
				topPadding: Utils.getSizeWithScreenRatio(15)
				bottomPadding: Utils.getSizeWithScreenRatio(16)
				visible: panelCallList.contentHeight > 0
				contentItem: CallListView {
					id: panelCallList
					objectName: "panelCallList"
				}
			}
			Item {
				Layout.fillHeight: true
			}
		}
	}
	Component {
		id: mergeButtonComponent
		PopupButton {
			id: mergeButton
			objectName: "mergeCallsButton"
			visible: callsModel.count >= 2
			popup.contentItem: IconLabelButton {
				id: mergeButtonContent
				objectName: "mergeCallsEntry"
				icon.source: AppIcons.arrowsMerge
				icon.width: Utils.getSizeWithScreenRatio(32)
				icon.height: Utils.getSizeWithScreenRatio(32)
				textSize: Utils.getSizeWithScreenRatio(14)
				text: qsTr("call_action_merge_calls")
				onClicked: {
					callsModel.lMergeAll()
					mergeButton.close()
				}
			}
		}
	}
	Component {
		id: chatPanel
		EscapeCloses {
			objectName: "chatPanel"
			readonly property Item chatHeader: chatView.item && chatView.item.callHeaderContent
				? chatView.item.callHeaderContent : null
			// The conversation view belongs to the conversations interface, reached by its address.
			contentItem: Item {
				implicitHeight: rightPanel.contentItemHeight
				Loader {
					id: chatView
					anchors.fill: parent
					source: "qrc:/qt/qml/Tessaron/view/Page/Form/Chat/SelectedChatView.qml"
					onLoaded: {
						item.call = Qt.binding(() => mainWindow.call)
						item.chat = Qt.binding(() => mainWindow.chat)
						item.forceActiveFocus()
						if (item.callHeaderContent)
							rightPanel.customHeaderButtons = item.callHeaderContent
					}
				}
			}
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
		EscapeCloses {
			id: screencastContent
			objectName: "screencastPanel"
			property bool loaded: false
			Component.onCompleted: loaded = true
			topPadding: Utils.getSizeWithScreenRatio(16)
			contentItem: ScreencastSettings {
				id: screencastsettings
				call: mainWindow.call
				onIsLocalScreenSharingChanged: {
					if (isLocalScreenSharing && screencastContent.loaded)
						rightPanel.visible = false
				}
			}
		}
	}
	Component {
		id: participantListPanel
		EscapeCloses {
			objectName: "participantListPanel"
			contentItem: Control.StackView {
				id: participantsStack
				objectName: "participantsStack"
				property var selectedParticipants: []
				implicitHeight: rightPanel.contentItemHeight
				initialItem: participantListComp
				onCurrentItemChanged: {
					rightPanel.headerStack.currentIndex = currentItem ? depth - 1 : 0
					if (currentItem && currentItem.objectName === "participantListView")
						rightPanel.headerTitleText = qsTr("conference_participants_list_title", "", currentItem.count).arg(
							currentItem.count)
				}
				Connections {
					target: rightPanel
					function onReturnRequested() {
						participantsStack.pop()
					}
					function onValidateRequested() {
						var list = participantsStack.get(0)
						if (list && participantsStack.selectedParticipants.length > 0)
							list.model.addAddresses(participantsStack.selectedParticipants)
						participantsStack.selectedParticipants = []
						participantsStack.pop()
					}
				}
				Binding {
					target: rightPanel
					property: "headerValidateButtonEnabled"
					value: participantsStack.selectedParticipants.length > 0
				}
				Component {
					id: participantListComp
					ParticipantListView {
						id: participantList
						objectName: "participantListView"
						call: mainWindow.call
						height: contentHeight
						onVisibleChanged: {
							if (!visible)
								return
							rightPanel.customHeaderButtons = shareButtonComponent.createObject(participantList)
							rightPanel.headerTitleText = qsTr("conference_participants_list_title", "", count).arg(count)
						}
						onCountChanged: rightPanel.headerTitleText = qsTr("conference_participants_list_title", "",
							count).arg(count)
						onAddParticipantRequested: {
							participantsStack.selectedParticipants = []
							participantsStack.push(addParticipantComp)
						}
					}
				}
				Component {
					id: addParticipantComp
					// The participant picker belongs to the meetings interface, reached by its address.
					Loader {
						id: addParticipantLayout
						objectName: "addParticipantForm"
						source: "qrc:/qt/qml/Tessaron/view/Page/Form/Meeting/AddParticipantsForm.qml"
						function updateSubtitle() {
							var count = item ? item.selectedParticipantsCount : 0
							rightPanel.headerSubtitleText = qsTr("group_call_participant_selected", "", count).arg(count)
							participantsStack.selectedParticipants = item ? item.selectedParticipants : []
						}
						onLoaded: updateSubtitle()
						Control.StackView.onActivated: {
							rightPanel.headerTitleText = qsTr("meeting_schedule_add_participants_title")
							updateSubtitle()
						}
						Control.StackView.onDeactivated: rightPanel.headerSubtitleText = ""
						Connections {
							target: addParticipantLayout.item
							ignoreUnknownSignals: true
							function onSelectedParticipantsCountChanged() {
								addParticipantLayout.updateSubtitle()
							}
						}
					}
				}
			}
		}
	}
	Component {
		id: shareButtonComponent
		PopupButton {
			id: shareButton
			objectName: "shareMeetingLinkButton"
			popup.contentItem: IconLabelButton {
				id: shareButtonContent
				icon.source: AppIcons.shareNetwork
				icon.width: Utils.getSizeWithScreenRatio(32)
				icon.height: Utils.getSizeWithScreenRatio(32)
				text: qsTr("conference_share_link_title")
				onClicked: {
					var link = mainWindow.conference && mainWindow.conference.core ? mainWindow.conference.core.uri
						: mainWindow.call.core.remoteAddress
					if (UtilsCpp.copyToClipboard(link))
						mainWindow.showInformationPopup(qsTr("copied"),
							qsTr("information_popup_meeting_address_copied_to_clipboard"), true)
					else
						mainWindow.showInformationPopup(qsTr("information_popup_error_title"),
							qsTr("information_popup_meeting_address_copy_failed"), false)
				}
			}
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
