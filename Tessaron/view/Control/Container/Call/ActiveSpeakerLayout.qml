import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// One large tile for the person who speaks (the peer of a one-to-one call) and, on the right, a strip of the
// conference's other devices, shown with three devices or more or while a screen is shared.
Item {
	id: mainItem

	property alias call: allDevices.currentCall
	property var conference: call && call.core ? (call.core.conference || null) : null
	property var callState: call && call.core ? call.core.state : undefined
	property string activeSpeakerAddress: activeSpeakerSticker.address
	property ParticipantDeviceProxy participantDevices: ParticipantDeviceProxy {
		id: allDevices
		qmlName: "AS"
		onCountChanged: console.debug("Device count changed : " + count)
		Component.onCompleted: console.debug("Loaded : " + allDevices)
	}
	readonly property bool screenSharing: !!conference && !!conference.core && conference.core.isScreenSharingEnabled
	readonly property bool callEnded: callState === TessaronEnums.CallState.End
		|| callState === TessaronEnums.CallState.Released
	// The layout lies straight on its window: so do its tiles.
	property bool liesOnWindow: false

	RowLayout {
		anchors.fill: parent
		anchors.rightMargin: Utils.getSizeWithScreenRatio(10)
		spacing: Utils.getSizeWithScreenRatio(16)

		Sticker {
			id: activeSpeakerSticker
			objectName: "activeSpeakerSticker"
			readonly property var device: mainItem.conference && mainItem.conference.core
				? mainItem.conference.core.activeSpeakerDevice : null
			property string address: device && device.core ? device.core.address : ""
			Layout.fillWidth: true
			Layout.fillHeight: true
			qmlName: "AS"
			// In a conference mixed here each member's call carries that member's pictures only: the tile shows
			// the speaker through its device. A focus's call carries the speaker's pictures.
			call: mainItem.conference && mainItem.conference.core && mainItem.conference.core.isLocal ? null
				: mainItem.call
			participantDevice: device
			videoEnabled: device && device.core ? device.core.videoEnabled
				: !!mainItem.call && !!mainItem.call.core && mainItem.call.core.remoteVideoEnabled
			displayAll: !mainItem.conference
			securityBreach: !mainItem.conference && !!mainItem.call && !!mainItem.call.core && mainItem.call.core.isMismatch
			previewEnabled: false
			displayPresence: false
			liesOnWindow: mainItem.liesOnWindow
		}
		ListView {
			id: sideStickers
			objectName: "sideStickers"
			Layout.fillHeight: true
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(300)
			Layout.rightMargin: Utils.getSizeWithScreenRatio(10)
			Layout.bottomMargin: Utils.getSizeWithScreenRatio(10)
			clip: true
			snapMode: ListView.SnapOneItem
			visible: allDevices.count > 2 || mainItem.screenSharing
			model: allDevices
			delegate: Item {
				id: stripItem
				objectName: "stripItem" + index
				required property var modelData
				required property int index
				readonly property var deviceCore: modelData && modelData.core ? modelData.core : null
				width: Utils.getSizeWithScreenRatio(300)
				visible: !!deviceCore && !mainItem.callEnded
					&& (deviceCore.address !== mainItem.activeSpeakerAddress || mainItem.screenSharing)
				height: visible ? Utils.getSizeWithScreenRatio(195) : 0

				Sticker {
					objectName: "stripTile" + stripItem.index
					anchors.fill: parent
					anchors.bottomMargin: Utils.getSizeWithScreenRatio(15)
					visible: stripItem.visible
					qmlName: "S_" + stripItem.index
					participantDevice: stripItem.modelData
					videoEnabled: (stripItem.index === 0 && !!mainItem.call && !!mainItem.call.core
						&& mainItem.call.core.cameraEnabled) || (!!stripItem.deviceCore && stripItem.deviceCore.videoEnabled)
					previewEnabled: false
					displayAll: false
					displayPresence: false
					liesOnWindow: mainItem.liesOnWindow
					Component.onCompleted: console.debug(qmlName + " is " + (stripItem.deviceCore
						? stripItem.deviceCore.address : "-"))
				}
			}
		}
	}
}
