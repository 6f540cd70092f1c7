import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The participants of a group edited as one selection and applied at once; the panel closes on success and stays
// open on failure. The user is not among the addresses offered or sent: the group's participants are the others.
ColumnLayout {
	id: mainItem
	objectName: "manageParticipants"

	property var chatGui: null
	readonly property var chatCore: chatGui && chatGui.core ? chatGui.core : null

	signal done

	// The group's other participants' addresses, in their order.
	function othersAddresses() {
		return chatCore ? chatCore.participants.filter(participant => participant.core && !participant.core.isMe).map(
			participant => participant.core.sipAddress) : []
	}

	spacing: Utils.getSizeWithScreenRatio(16)

	Connections {
		target: mainItem.chatCore
		function onParticipantAddressesChanged(success) {
			if (success) {
				mainItem.done()
				UtilsCpp.showInformationPopup(qsTr("info_popup_success_title"),
					qsTr("info_popup_manage_participant_updated_message"), true)
			} else {
				UtilsCpp.showInformationPopup(qsTr("info_popup_error_title"),
					qsTr("info_popup_manage_participant_error_message"), false)
			}
		}
	}

	RowLayout {
		BigButton {
			objectName: "manageParticipantsBack"
			style: ButtonStyle.noBackground()
			icon.source: AppIcons.leftArrow
			Accessible.name: qsTr("return_accessible_name")
			onClicked: mainItem.done()
		}
		Text {
			Layout.fillWidth: true
			text: qsTr("group_infos_manage_participants")
			maximumLineCount: 1
			color: DefaultStyle.main2_600
			font: Typography.h4
		}
		MediumButton {
			objectName: "manageParticipantsApply"
			text: qsTr("apply_button_text")
			onClicked: {
				if (mainItem.chatCore && participantsPicker.item)
					mainItem.chatCore.lSetParticipantsAddresses(participantsPicker.item.selectedParticipants)
			}
		}
	}
	// The participant picker belongs to the meetings interface, reached by its address.
	Loader {
		id: participantsPicker
		objectName: "manageParticipantsPicker"
		Layout.fillWidth: true
		Layout.fillHeight: true
		focus: true
		source: "qrc:/qt/qml/Tessaron/view/Page/Form/Meeting/AddParticipantsForm.qml"
		onLoaded: {
			item.selectedParticipants = mainItem.othersAddresses()
			item.focus = true
		}
		onVisibleChanged: {
			if (visible && item)
				item.selectedParticipants = mainItem.othersAddresses()
		}
	}
}
