import QtQuick
import QtQuick.Layouts
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The form in which the user picks whom to call or to whom to transfer a call: the contact search, the group
// entry and, when asked for, the other ongoing calls above them. It starts nothing itself: its host acts on the
// chosen contact, the group request or the call chosen as a transfer target.
CreationFormLayout {
	id: mainItem

	property bool displayCurrentCalls: false

	signal transferCallToAnotherRequested(CallGui dest)

	startGroupButtonText: qsTr("call_start_group_call_title")
	startGroupButtonVisible: !SettingsCpp.disableMeetingsFeature
	topLayoutVisible: displayCurrentCalls && callList.count > 0
	topContent: [
		Text {
			visible: callList.count > 0
			text: qsTr("call_transfer_active_calls_label")
			font: Typography.h4
		},
		Flickable {
			id: callsFlickable
			Layout.fillWidth: true
			Layout.preferredHeight: callListBackground.height
			Layout.maximumHeight: mainItem.height / 2
			contentHeight: callListBackground.height
			contentWidth: width
			clip: true
			RoundedPane {
				id: callListBackground
				anchors.left: parent.left
				anchors.right: parent.right
				contentItem: CallListView {
					id: callList
					objectName: "ongoingCallList"
					isTransferList: true
					implicitHeight: contentHeight
					onTransferCallToAnotherRequested: dest => mainItem.transferCallToAnotherRequested(dest)
				}
			}
		}
	]
}
