import QtQuick
import QtQuick.Layouts
import Tessaron
import SettingsCpp
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// One tile of the call area: the camera preview, the video of a one-to-one call or of one participant device,
// which the video item clips to the tile's rounded shape. Until a picture is ready it shows the avatar (with the
// peer's name and address in a one-to-one call), a joining or a paused sign. The name label, the speaking border and
// the muted badge are drawn over both. Names and addresses are shown as plain text: they come from peers.
Item {
	id: mainItem

	property bool previewEnabled: false
	property bool securityBreach: false
	property var call: null
	property var conference: call && call.core ? (call.core.conference || null) : null
	property var callState: call && call.core ? call.core.state : undefined
	property var account: null
	property var participantDevice: null
	readonly property var deviceCore: participantDevice && participantDevice.core ? participantDevice.core : null
	property bool displayBorder: deviceCore ? deviceCore.isSpeaking : false
	property alias displayPresence: avatar.displayPresence
	property alias secured: avatar.secured
	property color color: DefaultStyle.grey_0
	property real radius: Utils.getSizeWithScreenRatio(15)
	property bool remoteIsPaused: deviceCore ? deviceCore.isPaused
		: previewEnabled ? callState === TessaronEnums.CallState.Paused
		: callState === TessaronEnums.CallState.PausedByRemote
	readonly property var localNameObj: previewEnabled && call && call.core
		? UtilsCpp.getDisplayName(call.core.localAddress) : null
	property string localName: localNameObj ? (localNameObj.value || "") : ""
	property string displayName: account && account.core && account.core.displayName
		? account.core.displayName
		: deviceCore && deviceCore.displayName ? deviceCore.displayName
		: call && call.core ? (previewEnabled ? localName : call.core.remoteName) : ""
	property var identityAddress: account && account.core ? UtilsCpp.getDisplayName(account.core.identityAddress) : null
	property bool videoEnabled: (previewEnabled && !!call && !!call.core && call.core.cameraEnabled)
		|| (!previewEnabled && !!call && !!call.core && call.core.remoteVideoEnabled)
		|| (!!deviceCore && deviceCore.videoEnabled)
	property string qmlName: ""
	property bool displayAll: !!call
	property bool mutedStatus: deviceCore ? deviceCore.isMuted
		: account && call && call.core ? !!call.core.conference && call.core.microphoneMuted : false
	readonly property bool pictureShown: cameraLoader.active && cameraLoader.status === Loader.Ready
		&& !!cameraLoader.item && cameraLoader.item.isReady
	readonly property bool ringing: [TessaronEnums.CallState.OutgoingInit, TessaronEnums.CallState.OutgoingProgress,
		TessaronEnums.CallState.OutgoingRinging, TessaronEnums.CallState.OutgoingEarlyMedia,
		TessaronEnums.CallState.IncomingReceived].indexOf(callState) >= 0
	// Set by a layout that lays the tile straight on its window, with nothing drawn under it.
	property bool liesOnWindow: false
	// On a window cleared in the tile's colour the tile leaves its inside to the window: only its rounded edge is
	// drawn. A call tile fills most of the window, and its whole surface blended again in every frame (once a second
	// for the call's duration) was half of what a frame cost the software rasteriser.
	readonly property bool insideLeftToWindow: liesOnWindow && !!Window.window && Qt.colorEqual(Window.window.color, color)

	function shownAddress(address) {
		return SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(address) : address
	}

	height: 300
	width: 200
	clip: false

	// The tile's colour, under the picture, and the shape the shadow lies around: filled, or as a band as wide as the
	// corners' radius around the window's own colour.
	Rectangle {
		id: shadowShape
		anchors.fill: parent
		radius: mainItem.radius
		color: mainItem.insideLeftToWindow ? "transparent" : mainItem.color
		border.color: mainItem.color
		border.width: mainItem.insideLeftToWindow ? Math.max(1, mainItem.radius) : 0
	}
	// Draws the border and holds the picture; the colour under both is the shape's, or the window's.
	Rectangle {
		id: background
		objectName: "stickerBackground"
		anchors.fill: parent
		radius: mainItem.radius
		color: "transparent"
		border.color: DefaultStyle.main2_200
		border.width: mainItem.displayBorder ? Utils.getSizeWithScreenRatio(3) : 0

		Item {
			id: noCameraLayout
			objectName: "noCameraLayout"
			anchors.fill: parent
			visible: !mainItem.pictureShown

			BusyIndicator {
				objectName: "ringingIndicator"
				anchors.horizontalCenter: parent.horizontalCenter
				anchors.top: parent.top
				anchors.topMargin: Utils.getSizeWithScreenRatio(81)
				indicatorColor: DefaultStyle.main2_600
				width: Utils.getSizeWithScreenRatio(42)
				height: Utils.getSizeWithScreenRatio(42)
				indicatorWidth: width
				indicatorHeight: height
				visible: !mainItem.account && mainItem.ringing
			}
			Item {
				id: centerItem
				objectName: "centerItem"
				anchors.centerIn: parent
				visible: !mainItem.remoteIsPaused
				width: mainItem.conference ? Math.min(mainItem.width, mainItem.height) * 142 / 372
					: Utils.getSizeWithScreenRatio(120)
				height: width
				readonly property bool joining: !!mainItem.deviceCore
					&& (mainItem.deviceCore.state === TessaronEnums.ParticipantDeviceState.Joining
						|| mainItem.deviceCore.state === TessaronEnums.ParticipantDeviceState.Alerting)

				Avatar {
					id: avatar
					objectName: "stickerAvatar"
					anchors.fill: parent
					visible: !centerItem.joining
					account: mainItem.account
					call: mainItem.previewEnabled ? null : mainItem.call
					displayNameVal: mainItem.displayName
					securityBreach: mainItem.securityBreach ? true
						: securityLevel === TessaronEnums.SecurityLevel.Unsafe
				}
				ColumnLayout {
					id: joiningView
					objectName: "joiningView"
					anchors.centerIn: parent
					spacing: 0
					visible: centerItem.joining

					BusyIndicator {
						Layout.alignment: Qt.AlignHCenter
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(42)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(42)
						indicatorColor: DefaultStyle.main2_600
						indicatorWidth: Utils.getSizeWithScreenRatio(42)
						indicatorHeight: Utils.getSizeWithScreenRatio(42)
					}
					Text {
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(27)
						Layout.topMargin: Utils.getSizeWithScreenRatio(15)
						Layout.alignment: Qt.AlignHCenter
						text: qsTr("conference_participant_joining_text")
						color: DefaultStyle.dashboardTextPrimary
						horizontalAlignment: Text.AlignHCenter
						font.pixelSize: Utils.getSizeWithScreenRatio(20)
						font.weight: Utils.getSizeWithScreenRatio(500)
					}
				}
			}
			ColumnLayout {
				id: pausedView
				objectName: "pausedView"
				anchors.centerIn: parent
				spacing: Utils.getSizeWithScreenRatio(12)
				visible: mainItem.remoteIsPaused

				EffectImage {
					Layout.alignment: Qt.AlignHCenter
					Layout.preferredHeight: mainItem.width / 8
					Layout.preferredWidth: mainItem.width / 8
					imageSource: AppIcons.pause
					colorizationColor: DefaultStyle.dashboardTextPrimary
				}
				Text {
					Layout.alignment: Qt.AlignHCenter
					text: qsTr("conference_participant_paused_text")
					color: DefaultStyle.dashboardTextPrimary
					font.pixelSize: Utils.getSizeWithScreenRatio(20)
					font.weight: Utils.getSizeWithScreenRatio(500)
				}
			}
			ColumnLayout {
				objectName: "nameColumn"
				anchors.top: centerItem.bottom
				anchors.topMargin: Utils.getSizeWithScreenRatio(21)
				anchors.left: parent.left
				anchors.right: parent.right
				spacing: 0
				visible: mainItem.displayAll && !mainItem.remoteIsPaused && !mainItem.conference

				Text {
					objectName: "stickerName"
					Layout.fillWidth: true
					horizontalAlignment: Text.AlignHCenter
					textFormat: Text.PlainText
					text: mainItem.displayName
					color: DefaultStyle.dashboardTextPrimary
					font.pixelSize: Utils.getSizeWithScreenRatio(22)
					font.weight: Utils.getSizeWithScreenRatio(300)
					font.capitalization: Font.Capitalize
				}
				Text {
					objectName: "stickerAddress"
					Layout.fillWidth: true
					horizontalAlignment: Text.AlignHCenter
					textFormat: Text.PlainText
					text: mainItem.call && mainItem.call.core ? mainItem.shownAddress(mainItem.call.core.remoteAddress) : ""
					color: DefaultStyle.dashboardTextSecondary
					font.pixelSize: Utils.getSizeWithScreenRatio(14)
					font.weight: Utils.getSizeWithScreenRatio(300)
				}
			}
		}
		Loader {
			id: cameraLoader
			objectName: "cameraLoader"
			anchors.fill: parent
			property bool reset: false
			active: mainItem.visible && !mainItem.remoteIsPaused && mainItem.videoEnabled
				&& mainItem.callState !== TessaronEnums.CallState.End
				&& mainItem.callState !== TessaronEnums.CallState.Released && !reset
			asynchronous: false
			sourceComponent: cameraComponent
			onActiveChanged: console.debug("(" + mainItem.qmlName + ") Camera active " + active + ", visible="
				+ mainItem.visible + ", videoEnabled=" + mainItem.videoEnabled + ", reset=" + reset)

			Timer {
				id: resetTimer
				interval: 1
				repeat: false
				triggeredOnStart: true
				onTriggered: cameraLoader.reset = !cameraLoader.reset
			}
		}
		Rectangle {
			objectName: "nameLabel"
			anchors.left: parent.left
			anchors.bottom: parent.bottom
			anchors.leftMargin: Utils.getSizeWithScreenRatio(10)
			anchors.bottomMargin: Utils.getSizeWithScreenRatio(10)
			radius: Utils.getSizeWithScreenRatio(6)
			// A dark veil in both themes, deep enough for white text over a white tile or a bright picture.
			color: Qt.rgba(0, 0, 0, 0.6)
			width: nameLabel.implicitWidth + Utils.getSizeWithScreenRatio(12)
			height: nameLabel.implicitHeight + Utils.getSizeWithScreenRatio(4)

			Text {
				id: nameLabel
				objectName: "nameLabelText"
				anchors.centerIn: parent
				maximumLineCount: 1
				textFormat: Text.PlainText
				color: "#FFFFFF"
				font.pixelSize: Utils.getSizeWithScreenRatio(14)
				font.weight: Utils.getSizeWithScreenRatio(500)
				text: {
					var name = mainItem.displayName.length > 0 ? mainItem.displayName
						: mainItem.account && mainItem.identityAddress ? (mainItem.identityAddress.value || "") : ""
					return mainItem.shownAddress(name)
				}
			}
		}
	}
	Component {
		id: cameraComponent
		// Drawn straight into the tile, clipped to its rounded shape, once ready.
		CameraGui {
			id: cameraItem
			objectName: "cameraItem"
			height: cameraLoader.height
			width: cameraLoader.width
			visible: isReady
			radius: mainItem.radius
			qmlName: mainItem.qmlName
			isPreview: mainItem.previewEnabled
			call: mainItem.call
			participantDevice: mainItem.participantDevice
			onRequestNewRenderer: {
				console.debug("Request new renderer for " + mainItem.qmlName)
				resetTimer.restart()
			}
		}
	}
	RoundedShadow {
		source: shadowShape
		strength: 0.5
	}
	RowLayout {
		anchors.top: parent.top
		anchors.right: parent.right
		anchors.topMargin: Utils.getSizeWithScreenRatio(8)
		anchors.rightMargin: Utils.getSizeWithScreenRatio(8)
		height: Utils.getSizeWithScreenRatio(18)
		spacing: 0

		Rectangle {
			id: muteIcon
			objectName: "muteIcon"
			visible: mainItem.mutedStatus
			Layout.preferredWidth: Math.min(Math.round(mainItem.width / 16), Utils.getSizeWithScreenRatio(20))
			Layout.preferredHeight: Layout.preferredWidth
			radius: width / 2
			color: DefaultStyle.grey_0

			EffectImage {
				anchors.centerIn: parent
				width: parent.width
				height: parent.height
				imageSource: AppIcons.microphoneSlash
				colorizationColor: DefaultStyle.main2_500_main
			}
		}
	}
}
