import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The call window's control bar: answers, hangs up, holds, mutes, shows the camera, opens the side-panel contents
// and the further options. It tells what it asks; the window does it.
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
	// Drawn into a picture of its own, again only when a button changes: each frame of the window (a
	// second of the call's duration, a picture of its video) draws the bar as that one picture instead of
	// its round buttons' edges and icons, about an eighth of such a frame with the software rasteriser.
	layer.enabled: true

	property CallGui call: null
	property var callState
	property var conference: null
	property var chat: null
	property bool cameraEnabled: false
	property bool startingCall: false
	property bool fullScreen: false
	// The side panel: its state and its last control lead the focus.
	property Item panel: null
	// The header's button that Tab reaches after the bar's ends.
	property Item statisticsButton: null
	readonly property Item firstButton: startingCall ? endCallButton : videoCameraButton.visible
		&& videoCameraButton.enabled ? videoCameraButton : audioMicrophoneButton
	readonly property Item lastButton: startingCall ? Utils.getLastFocusableItemInItem(controlCallButtons)
		|| endCallButton : endCallButton
	readonly property Item cameraButton: videoCameraButton

	// A side-panel content by its name, or the panel hidden.
	signal panelRequested(string name)
	signal panelClosed
	signal hangUpRequested
	signal fullScreenRequested(bool on)

	function setButtonsEnabled(enabled) {
		bottomButtonsLayout.setButtonsEnabled(enabled)
	}
	// The toggles of the other panel contents than the one shown are released.
	function releasePanelButtons(shownName) {
		var toggles = [[transferCallButton, "callTransferPanel"], [newCallButton, "newCallPanel"],
			[callListButton, "callListPanel"], [screencastPanelButton, "screencastPanel"],
			[chatPanelButton, "chatPanel"], [participantListButton, "participantListPanel"]]
		for (var i = 0; i < toggles.length; ++i) {
			if (toggles[i][1] !== shownName)
				toggles[i][0].checked = false
		}
	}

	RowLayout {
		id: bottomButtonsLayout
		objectName: "bottomButtonsLayout"
		anchors.centerIn: parent
		spacing: Utils.getSizeWithScreenRatio(58)
		layoutDirection: Qt.LeftToRight

		property bool moreOptionsButtonVisibility: true

		function refreshLayout() {
			var state = bottomBar.callState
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
			target: bottomBar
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
			property string panel
			style: ButtonStyle.checkableLight()
			onToggled: {
				if (checked)
					bottomBar.panelRequested(panel)
				else
					bottomBar.panelClosed()
			}
		}

		RowLayout {
			spacing: Utils.getSizeWithScreenRatio(10)
			BigButton {
				id: acceptCallButton
				objectName: "acceptCallButton"
				visible: bottomBar.callState === TessaronEnums.CallState.IncomingReceived
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(75)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(55)
				radius: Utils.getSizeWithScreenRatio(71)
				style: ButtonStyle.phoneGreenLightBorder()
				icon.width: Utils.getSizeWithScreenRatio(32)
				icon.height: Utils.getSizeWithScreenRatio(32)
				Control.ToolTip.text: qsTr("call_action_accept_call")
				Accessible.name: qsTr("call_action_accept_call")
				KeyNavigation.tab: bottomBar.startingCall ? (videoCameraButton.visible && videoCameraButton.enabled
					? videoCameraButton : audioMicrophoneButton) : bottomBar.statisticsButton
				KeyNavigation.backtab: endCallButton
				onClicked: bottomBar.call.core.lAccept(false)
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
				KeyNavigation.tab: bottomBar.startingCall ? (acceptCallButton.visible ? acceptCallButton
					: videoCameraButton.visible && videoCameraButton.enabled ? videoCameraButton
					: audioMicrophoneButton) : bottomBar.statisticsButton
				KeyNavigation.backtab: bottomBar.startingCall ? (bottomBar.panel && bottomBar.panel.visible
					? Utils.getLastFocusableItemInItem(bottomBar.panel) : nextItemInFocusChain(false))
					: callListButton
				onClicked: bottomBar.hangUpRequested()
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
				readonly property bool pausedState: bottomBar.callState === TessaronEnums.CallState.Paused
					|| bottomBar.callState === TessaronEnums.CallState.Pausing || !bottomBar.conference
					&& bottomBar.callState === TessaronEnums.CallState.PausedByRemote || !!bottomBar.conference
					&& bottomBar.callState === TessaronEnums.CallState.StreamsRunning && bottomBar.call.core.paused
				enabled: !!bottomBar.conference || bottomBar.callState !== TessaronEnums.CallState.PausedByRemote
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
					bottomBar.call.core.lSetPaused(!bottomBar.call.core.paused)
					checked = Qt.binding(() => pausedState)
				}
			}
			PanelButton {
				id: transferCallButton
				objectName: "transferCallButton"
				visible: !bottomBar.conference
				panel: "callTransferPanel"
				iconUrl: AppIcons.transferCall
				Control.ToolTip.text: qsTr("call_action_transfer_call")
				onCheckedChanged: console.debug("checked transfer changed", checked)
			}
			PanelButton {
				id: newCallButton
				objectName: "newCallButton"
				panel: "newCallPanel"
				iconUrl: AppIcons.newCall
				Control.ToolTip.text: qsTr("call_action_start_new_call_hint")
				onCheckedChanged: console.debug("checked newcall changed", checked)
			}
			PanelButton {
				id: callListButton
				objectName: "callListButton"
				panel: "callListPanel"
				iconUrl: AppIcons.callList
				Control.ToolTip.text: qsTr("call_display_call_list_hint")
				KeyNavigation.tab: bottomBar.startingCall ? nextItemInFocusChain() : endCallButton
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
				enabled: bottomBar.callState === TessaronEnums.CallState.Connected
					|| bottomBar.callState === TessaronEnums.CallState.StreamsRunning
				style: ButtonStyle.checkableLight()
				iconUrl: AppIcons.videoCamera
				checkedIconUrl: AppIcons.videoCameraSlash
				checked: !bottomBar.cameraEnabled
				Control.ToolTip.text: bottomBar.cameraEnabled ? qsTr("call_deactivate_video_hint")
					: qsTr("call_activate_video_hint")
				onClicked: {
					bottomBar.call.core.lSetCameraEnabled(!bottomBar.call.core.cameraEnabled)
					checked = Qt.binding(() => !bottomBar.cameraEnabled)
				}
			}
			BarButton {
				id: audioMicrophoneButton
				objectName: "audioMicrophoneButton"
				readonly property bool muted: !!bottomBar.call && !!bottomBar.call.core
					&& bottomBar.call.core.microphoneMuted
				style: ButtonStyle.checkableLight()
				iconUrl: AppIcons.microphone
				checkedIconUrl: AppIcons.microphoneSlash
				checked: muted
				Control.ToolTip.text: muted ? qsTr("call_activate_microphone") : qsTr("call_deactivate_microphone")
				KeyNavigation.backtab: videoCameraButton.visible && videoCameraButton.enabled ? videoCameraButton
					: nextItemInFocusChain(false)
				onClicked: {
					if (bottomBar.call && bottomBar.call.core)
						bottomBar.call.core.lSetMicrophoneMuted(!bottomBar.call.core.microphoneMuted)
					checked = Qt.binding(() => muted)
				}
			}
			BarButton {
				id: screencastPanelButton
				objectName: "screencastPanelButton"
				visible: !!bottomBar.conference
				iconUrl: AppIcons.screencast
				Control.ToolTip.text: qsTr("call_share_screen_hint")
				onToggled: checked ? bottomBar.panelRequested("screencastPanel") : bottomBar.panelClosed()
			}
			PanelButton {
				id: chatPanelButton
				objectName: "chatPanelButton"
				visible: !bottomBar.conference || (!!bottomBar.conference.core
					&& bottomBar.conference.core.isChatEnabled)
				panel: "chatPanel"
				iconUrl: AppIcons.chatTeardropText
				Control.ToolTip.text: qsTr("call_open_chat_hint")
				UnreadNotification {
					anchors.top: parent.top
					anchors.right: parent.right
					unread: bottomBar.chat && bottomBar.chat.core ? bottomBar.chat.core.unreadMessagesCount : 0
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
				visible: !!bottomBar.conference
				iconUrl: AppIcons.usersTwo
				Control.ToolTip.text: qsTr("call_manage_participants_hint")
				onToggled: checked ? bottomBar.panelRequested("participantListPanel") : bottomBar.panelClosed()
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

				popup.contentItem: CallMoreOptions {
					id: moreOptionsList
					callCore: bottomBar.call && bottomBar.call.core ? bottomBar.call.core : null
					conference: bottomBar.conference
					fullScreen: bottomBar.fullScreen
					menuButton: moreOptionsButton
					onPanelRequested: name => bottomBar.panelRequested(name)
					onFullScreenRequested: on => bottomBar.fullScreenRequested(on)
				}
			}
		}
	}
}
