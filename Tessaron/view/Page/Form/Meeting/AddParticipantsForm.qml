import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The participant picker: the chosen addresses as avatars (each with a remove button) above a search bar and
// the contact list in multiple selection. Its user reads `selectedParticipants` when the user confirms.
FocusScope {
	id: mainItem

	property string placeHolderText: qsTr("search_bar_search_contacts_placeholder")
	property var selectedParticipants: []
	property int selectedParticipantsCount: selectedParticipants.length
	property ConferenceInfoGui conferenceInfoGui
	property color searchBarColor: DefaultStyle.grey_100
	property color searchBarBorderColor: "transparent"
	property int participantscSrollBarRightMargin: Utils.getSizeWithScreenRatio(8)

	onActiveFocusChanged: {
		if (activeFocus && selectedParticipantsCount === 0)
			searchBar.forceActiveFocus()
	}

	ColumnLayout {
		anchors.fill: parent
		spacing: Utils.getSizeWithScreenRatio(15)

		GridView {
			id: participantList
			objectName: "participantList"
			Layout.fillWidth: true
			Layout.preferredHeight: contentHeight
			Layout.maximumHeight: mainItem.height / 3
			visible: contentHeight > 0
			clip: true
			model: mainItem.selectedParticipants
			cellWidth: Utils.getSizeWithScreenRatio(68)
			cellHeight: Utils.getSizeWithScreenRatio(80)
			header: ColumnLayout {
				width: participantList.width
				spacing: 0
				Text {
					objectName: "selectedCount"
					visible: mainItem.selectedParticipantsCount > 0
					maximumLineCount: 1
					horizontalAlignment: Text.AlignLeft
					color: DefaultStyle.grey_1000
					font.pixelSize: Utils.getSizeWithScreenRatio(12)
					font.weight: Utils.getSizeWithScreenRatio(300)
					text: qsTr("add_participant_selected_count", "0", mainItem.selectedParticipantsCount)
						.arg(mainItem.selectedParticipantsCount)
				}
				Item {
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(10)
				}
			}
			delegate: ColumnLayout {
				width: Utils.getSizeWithScreenRatio(50)
				spacing: Utils.getSizeWithScreenRatio(4)
				Item {
					id: participantItem
					property var nameObj: UtilsCpp.getDisplayName(modelData)
					property string displayName: nameObj ? nameObj.value : ""
					Layout.alignment: Qt.AlignHCenter
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(50)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(50)
					Avatar {
						anchors.fill: parent
						_address: modelData
						shadowEnabled: false
					}
					Button {
						objectName: "removeParticipant"
						anchors.top: parent.top
						anchors.right: parent.right
						width: Utils.getSizeWithScreenRatio(17)
						height: Utils.getSizeWithScreenRatio(17)
						icon.source: AppIcons.closeX
						icon.width: Utils.getSizeWithScreenRatio(12)
						icon.height: Utils.getSizeWithScreenRatio(12)
						style: ButtonStyle.whiteSelected()
						shadowEnabled: true
						Accessible.name: qsTr("remove_participant_accessible_name").arg(participantItem.displayName)
						onClicked: contactList.removeSelectedContactByAddress(modelData)
					}
				}
				Text {
					objectName: "participantName"
					Layout.alignment: Qt.AlignHCenter
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(50)
					text: participantItem.displayName
					maximumLineCount: 1
					clip: true
					wrapMode: Text.WrapAnywhere
					color: DefaultStyle.main2_700
					font.pixelSize: Typography.p3.pixelSize
					font.weight: Typography.p3.weight
					font.capitalization: Font.Capitalize
				}
			}
			Keys.onUpPressed: event => {
				if (currentIndex <= 0) {
					mainItem.nextItemInFocusChain(false).forceActiveFocus()
					event.accepted = true
				} else {
					event.accepted = false
				}
			}
			ScrollBar {
				anchors.top: parent.top
				anchors.bottom: parent.bottom
				anchors.right: parent.right
				anchors.rightMargin: mainItem.participantscSrollBarRightMargin
				visible: participantList.height < participantList.contentHeight
				active: true
				interactive: true
				policy: Control.ScrollBar.AsNeeded
			}
		}
		SearchBar {
			id: searchBar
			objectName: "searchBar"
			Layout.fillWidth: true
			Layout.topMargin: Utils.getSizeWithScreenRatio(6)
			Layout.rightMargin: Utils.getSizeWithScreenRatio(28)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
			placeholderText: mainItem.placeHolderText
			color: mainItem.searchBarColor
			borderColor: mainItem.searchBarBorderColor
			focus: participantList.count === 0
			KeyNavigation.up: participantList.count > 0 ? participantList : mainItem.nextItemInFocusChain(false)
			KeyNavigation.down: contactList
		}
		ColumnLayout {
			Layout.fillWidth: true
			Layout.fillHeight: true
			spacing: Utils.getSizeWithScreenRatio(15)
			Text {
				objectName: "emptyText"
				visible: !contactList.loading && contactList.count === 0
				Layout.alignment: Qt.AlignHCenter
				Layout.topMargin: Utils.getSizeWithScreenRatio(137)
				font.pixelSize: Typography.h4.pixelSize
				font.weight: Typography.h4.weight
				text: searchBar.text.length !== 0 ? qsTr("list_filter_no_result_found") : qsTr("contact_list_empty")
			}
			AllContactListView {
				id: contactList
				objectName: "contactList"
				Layout.fillWidth: true
				Layout.fillHeight: true
				itemsRightMargin: Utils.getSizeWithScreenRatio(28)
				multiSelectionEnabled: true
				showContactMenu: false
				showMe: false
				confInfoGui: mainItem.conferenceInfoGui
				selectedContacts: mainItem.selectedParticipants
				searchBarText: searchBar.text
				// The list's selection is copied back once per turn of the event loop.
				onSelectedContactsChanged: Qt.callLater(mainItem.copySelection)
				onContactAddedToSelection: address => contactList.addContactToSelection(address)
				onContactRemovedFromSelection: address => contactList.removeSelectedContactByAddress(address)
			}
		}
	}

	function copySelection() {
		var selected = contactList.selectedContacts
		if (selected.length === selectedParticipants.length
				&& selected.every((address, i) => address === selectedParticipants[i]))
			return
		selectedParticipants = selected.slice()
	}
}
