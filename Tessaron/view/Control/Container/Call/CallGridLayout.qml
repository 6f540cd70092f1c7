import QtQuick
import QtQml.Models
import Tessaron

// The participant devices of the call's conference as a grid of video tiles, one per device (two tiles bound
// to the call when it is not a conference).
Mosaic {
	id: mainItem

	property alias call: allDevices.currentCall
	readonly property bool isConference: !!call && !!call.core && call.core.isConference
	// The grid lies straight on its window: so do its tiles.
	property bool liesOnWindow: false

	margins: 0
	delegateModel: DelegateModel {
		id: gridModel
		property ParticipantDeviceProxy participantDevices: ParticipantDeviceProxy {
			id: allDevices
			qmlName: "G"
			Component.onCompleted: console.debug("Loaded : " + allDevices + " = " + allDevices.count)
		}
		model: mainItem.isConference ? allDevices : [0, 1]
		delegate: Item {
			id: cell
			objectName: "gridCell" + index
			required property var modelData
			required property int index
			property var currentDevice: mainItem.isConference ? modelData : null
			// A released cell stops its video before it loses its device.
			readonly property bool released: index < 0

			width: mainItem.cellWidth - 10
			height: mainItem.cellHeight - 10
			onCurrentDeviceChanged: console.debug("grid device :" + (currentDevice && currentDevice.core
				? currentDevice.core.displayName : "NULL"))

			Sticker {
				id: tile
				objectName: "gridTile" + cell.index
				anchors.fill: parent
				qmlName: "G_" + cell.index
				previewEnabled: false
				call: mainItem.isConference ? null : mainItem.call
				participantDevice: cell.currentDevice
				account: null
				displayAll: false
				displayPresence: false
				liesOnWindow: mainItem.liesOnWindow
				visible: !cell.released && !!mainItem.call && !!mainItem.call.core
					&& mainItem.call.core.state !== TessaronEnums.CallState.End
					&& mainItem.call.core.state !== TessaronEnums.CallState.Released
				Component.onCompleted: console.debug(qmlName + " is " + (mainItem.call && !mainItem.isConference
					? mainItem.call.core.remoteAddress : cell.currentDevice && cell.currentDevice.core
					? cell.currentDevice.core.address : "addr_NotDefined"))
			}
		}
	}
}
