import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The devices taking part in the conference of a call, each with its avatar and name.
ListView {
	id: mainItem

	property var call: null
	property bool displayNameCapitalization: true

	clip: true
	currentIndex: -1
	height: contentHeight
	Layout.preferredHeight: contentHeight
	visible: contentHeight > 0
	rightMargin: Utils.getSizeWithScreenRatio(5)
	spacing: Utils.getSizeWithScreenRatio(5)

	model: ParticipantDeviceProxy {
		id: participantDevices
		currentCall: mainItem.call
	}

	delegate: Item {
		id: deviceRow
		objectName: "deviceRow" + index
		required property var modelData
		required property int index
		readonly property var deviceCore: modelData && modelData.core ? modelData.core : null
		width: mainItem.width
		height: Utils.getSizeWithScreenRatio(56)

		RowLayout {
			z: 1
			anchors.left: parent.left
			anchors.right: parent.right
			anchors.leftMargin: Utils.getSizeWithScreenRatio(10)
			anchors.rightMargin: Utils.getSizeWithScreenRatio(10)
			anchors.verticalCenter: parent.verticalCenter
			spacing: Utils.getSizeWithScreenRatio(10)
			Avatar {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
				_address: deviceRow.deviceCore ? deviceRow.deviceCore.address : ""
				shadowEnabled: false
				secured: securityLevel === TessaronEnums.SecurityLevel.EndToEndEncryptedAndVerified
			}
			Text {
				Layout.fillWidth: true
				text: deviceRow.deviceCore ? deviceRow.deviceCore.displayName : ""
				textFormat: Text.PlainText
				maximumLineCount: 1
				elide: Text.ElideRight
				font.pixelSize: Utils.getSizeWithScreenRatio(14)
				font.capitalization: mainItem.displayNameCapitalization ? Font.Capitalize : Font.MixedCase
			}
		}
	}
}
