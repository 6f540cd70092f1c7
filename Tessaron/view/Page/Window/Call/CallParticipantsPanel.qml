import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The side-panel content that lists a meeting's participants and adds others; its header shares the
// meeting's address.
CallPanelContent {
	id: participantsContent
	objectName: "participantListPanel"
	property CallGui call: null
	property var conference: null

	signal informationRequested(string title, string description, bool isSuccess)

	contentItem: Control.StackView {
		id: participantsStack
		objectName: "participantsStack"
		property var selectedParticipants: []
		implicitHeight: participantsContent.panelHeight
		initialItem: participantListComp
		onCurrentItemChanged: {
			participantsContent.panel.headerStack.currentIndex = currentItem ? depth - 1 : 0
			if (currentItem && currentItem.objectName === "participantListView")
				participantsContent.panel.headerTitleText = qsTr("conference_participants_list_title", "",
					currentItem.count).arg(currentItem.count)
		}
		Connections {
			target: participantsContent.panel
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
			target: participantsContent.panel
			property: "headerValidateButtonEnabled"
			value: participantsStack.selectedParticipants.length > 0
		}
		Component {
			id: participantListComp
			ParticipantListView {
				id: participantList
				objectName: "participantListView"
				call: participantsContent.call
				height: contentHeight
				onVisibleChanged: {
					if (!visible)
						return
					participantsContent.panel.customHeaderButtons = shareButtonComponent.createObject(participantList)
					participantsContent.panel.headerTitleText = qsTr("conference_participants_list_title", "",
						count).arg(count)
				}
				onCountChanged: participantsContent.panel.headerTitleText = qsTr(
					"conference_participants_list_title", "", count).arg(count)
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
					participantsContent.panel.headerSubtitleText = qsTr("group_call_participant_selected", "",
						count).arg(count)
					participantsStack.selectedParticipants = item ? item.selectedParticipants : []
				}
				onLoaded: updateSubtitle()
				Control.StackView.onActivated: {
					participantsContent.panel.headerTitleText = qsTr("meeting_schedule_add_participants_title")
					updateSubtitle()
				}
				Control.StackView.onDeactivated: participantsContent.panel.headerSubtitleText = ""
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
					var conference = participantsContent.conference
					var link = conference && conference.core ? conference.core.uri
						: participantsContent.call.core.remoteAddress
					if (UtilsCpp.copyToClipboard(link))
						participantsContent.informationRequested(qsTr("copied"),
							qsTr("information_popup_meeting_address_copied_to_clipboard"), true)
					else
						participantsContent.informationRequested(qsTr("information_popup_error_title"),
							qsTr("information_popup_meeting_address_copy_failed"), false)
				}
			}
		}
	}
}
