import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The central area of the call window: the active speaker layout (every one-to-one call), the grid, or the
// waiting view of a meeting nobody else has joined; the movable local preview over it; and, once the call is over,
// one line that says how it ended.
Item {
	id: mainItem

	property var call: null
	property var conference: call && call.core ? (call.core.conference || null) : null
	property bool callTerminatedByUser: false
	property bool callStarted: !!call && !!call.core && call.core.isStarted
	readonly property var callState: call && call.core ? call.core.state : undefined
	// The call's layout, or the one kept from before a local screen share until the call's layout changes again.
	property int conferenceLayout: restoredLayout !== -1 ? restoredLayout : call && call.core
		? call.core.conferenceVideoLayout : TessaronEnums.ConferenceLayout.ActiveSpeaker
	property int restoredLayout: -1
	property int participantDeviceCount: conference && conference.core ? conference.core.participantDeviceCount : -1
	property int lastConfLayoutBeforeSharing: -1
	property string localAddress: conference && conference.core && conference.core.me && conference.core.me.core
		? conference.core.me.core.sipAddress : call && call.core ? call.core.localAddress : ""
	readonly property bool screenSharing: !!conference && !!conference.core && conference.core.isScreenSharingEnabled
	// Set by a window that lays the area straight on itself: the layouts' tiles (not the preview, which lies over
	// them) then leave their inside to the window's colour.
	property bool liesOnWindow: false

	function setConferenceLayout() {
		Qt.callLater(function () {
			callLayout.sourceComponent = undefined
			if (mainItem.conference && mainItem.conference.core && !mainItem.conference.core.isLocalScreenSharing
					&& mainItem.lastConfLayoutBeforeSharing !== -1) {
				mainItem.restoredLayout = mainItem.lastConfLayoutBeforeSharing
				mainItem.lastConfLayoutBeforeSharing = -1
			}
			callLayout.sourceComponent = !mainItem.conference ? activeSpeakerComponent
				: mainItem.screenSharing ? activeSpeakerComponent
				: mainItem.conferenceLayout === TessaronEnums.ConferenceLayout.ActiveSpeaker
					&& mainItem.participantDeviceCount > 1 ? activeSpeakerComponent
				: mainItem.participantDeviceCount <= 1 ? waitingForOthersComponent
				: gridComponent
		})
	}

	Component.onCompleted: setConferenceLayout()
	onCallChanged: restoredLayout = -1
	onParticipantDeviceCountChanged: setConferenceLayout()
	onConferenceLayoutChanged: {
		console.debug("CallLayout change : " + conferenceLayout)
		setConferenceLayout()
	}

	Connections {
		target: mainItem.call ? mainItem.call.core : null
		function onConferenceVideoLayoutChanged() {
			mainItem.restoredLayout = -1
		}
	}
	Connections {
		target: mainItem.conference ? mainItem.conference.core : null
		function onIsScreenSharingEnabledChanged() {
			mainItem.setConferenceLayout()
		}
		function onIsLocalScreenSharingChanged() {
			if (mainItem.conference.core.isLocalScreenSharing)
				mainItem.lastConfLayoutBeforeSharing = mainItem.conferenceLayout
			mainItem.setConferenceLayout()
		}
	}

	Text {
		id: callTerminatedText
		objectName: "callTerminatedText"
		anchors.horizontalCenter: parent.horizontalCenter
		anchors.top: parent.top
		anchors.topMargin: Utils.getSizeWithScreenRatio(25)
		z: 1
		visible: mainItem.callState === TessaronEnums.CallState.End || mainItem.callState === TessaronEnums.CallState.Error
			|| mainItem.callState === TessaronEnums.CallState.Released
		textFormat: Text.PlainText
		color: DefaultStyle.dashboardTextPrimary
		font.pixelSize: Utils.getSizeWithScreenRatio(22)
		font.weight: Utils.getSizeWithScreenRatio(300)
		// The reason the engine gave comes first: a call may fail after it started (its key exchange, its media).
		readonly property string reason: mainItem.call && mainItem.call.core ? mainItem.call.core.lastErrorMessage : ""
		text: mainItem.conference
			? qsTr("meeting_event_conference_destroyed")
			: mainItem.callTerminatedByUser ? qsTr("call_ended_by_user")
			: reason !== "" ? reason
			: mainItem.callStarted ? qsTr("call_ended_by_remote")
			: qsTr("call_ended")
	}
	Loader {
		id: callLayout
		objectName: "callLayout"
		anchors.fill: parent
		sourceComponent: mainItem.participantDeviceCount === 0 ? waitingForOthersComponent : activeSpeakerComponent
	}
	Sticker {
		id: preview
		objectName: "localPreview"
		readonly property var accountObj: UtilsCpp.findLocalAccountByAddress(mainItem.localAddress)
		width: Utils.getSizeWithScreenRatio(300)
		height: Utils.getSizeWithScreenRatio(180)
		anchors.right: parent.right
		anchors.bottom: parent.bottom
		anchors.rightMargin: Utils.getSizeWithScreenRatio(20)
		anchors.bottomMargin: Utils.getSizeWithScreenRatio(10)
		visible: (callLayout.sourceComponent === activeSpeakerComponent
				|| callLayout.sourceComponent === waitingForOthersComponent)
			&& [TessaronEnums.CallState.OutgoingInit, TessaronEnums.CallState.OutgoingProgress,
				TessaronEnums.CallState.OutgoingRinging, TessaronEnums.CallState.End,
				TessaronEnums.CallState.Released].indexOf(mainItem.callState) < 0
			&& !mainItem.screenSharing && mainItem.participantDeviceCount <= 2
		qmlName: "P"
		previewEnabled: true
		call: mainItem.call
		account: accountObj && accountObj.value ? accountObj.value : null
		displayAll: false
		displayPresence: false
		onVideoEnabledChanged: console.debug("Preview : " + videoEnabled + " / " + visible + " / " + mainItem.call)
		onVisibleChanged: if (!visible) previewMouseArea.resetPosition()

		MovableMouseArea {
			id: previewMouseArea
			anchors.fill: parent
			movableArea: mainItem
			margin: Utils.getSizeWithScreenRatio(10)
			drag.target: preview
			function resetPosition() {
				preview.anchors.right = mainItem.right
				preview.anchors.bottom = mainItem.bottom
				preview.anchors.rightMargin = previewMouseArea.margin
				preview.anchors.bottomMargin = previewMouseArea.margin
			}
			onDraggingChanged: if (dragging) {
				preview.anchors.right = undefined
				preview.anchors.bottom = undefined
			}
			onRequestResetPosition: resetPosition()
		}
	}

	Component {
		id: waitingForOthersComponent
		Rectangle {
			objectName: "waitingForOthers"
			color: DefaultStyle.grey_600
			radius: Utils.getSizeWithScreenRatio(15)
			ColumnLayout {
				anchors.centerIn: parent
				spacing: Utils.getSizeWithScreenRatio(22)
				width: waitingText.implicitWidth
				Text {
					id: waitingText
					Layout.alignment: Qt.AlignHCenter
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(67)
					horizontalAlignment: Text.AlignHCenter
					text: qsTr("conference_call_empty")
					color: DefaultStyle.grey_0
					font.pixelSize: Utils.getSizeWithScreenRatio(30)
					font.weight: Utils.getSizeWithScreenRatio(300)
				}
				BigButton {
					objectName: "shareLinkButton"
					Layout.alignment: Qt.AlignHCenter
					text: qsTr("conference_share_link_title")
					icon.source: AppIcons.shareNetwork
					color: "transparent"
					pressedColor: DefaultStyle.main2_200
					borderColor: DefaultStyle.main2_400
					textColor: DefaultStyle.main2_400
					contentImageColor: DefaultStyle.main2_400
					onClicked: {
						if (!mainItem.conference || !mainItem.conference.core) return
						var window = mainItem.Window.window
						// Only a link that really is on the clipboard is announced as copied.
						if (UtilsCpp.copyToClipboard(mainItem.conference.core.uri))
							UtilsCpp.showInformationPopup(qsTr("copied"),
								qsTr("information_popup_meeting_address_copied_to_clipboard"), true, window)
						else
							UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
								qsTr("information_popup_meeting_address_copy_failed"), false, window)
					}
				}
			}
		}
	}
	Component {
		id: activeSpeakerComponent
		ActiveSpeakerLayout {
			call: mainItem.call
			liesOnWindow: mainItem.liesOnWindow
		}
	}
	Component {
		id: gridComponent
		CallGridLayout {
			call: mainItem.call
			liesOnWindow: mainItem.liesOnWindow
		}
	}
}
