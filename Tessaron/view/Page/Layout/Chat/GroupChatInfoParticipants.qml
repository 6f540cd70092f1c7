import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The participants of a group: a collapsible card with one row per participant (avatar, name, admin mark and a
// menu: the contact, admin rights, copying the address, removal) and, for an administrator of a writable group,
// the button that opens the participant management panel. The user's own row offers neither admin rights nor
// removal: the group's engine does not hold the user among the participants those act on.
ColumnLayout {
	id: mainItem
	objectName: "groupChatInfoParticipants"

	property string title
	property var participants: []
	property var chatGui: null
	readonly property bool isGroupEditable: !!chatGui && !!chatGui.core && chatGui.core.meAdmin
		&& !chatGui.core.isReadOnly

	signal manageParticipantsRequested

	spacing: Utils.getSizeWithScreenRatio(9)

	RowLayout {
		Text {
			Layout.fillWidth: true
			text: mainItem.title
			color: DefaultStyle.main2_600
			font: Typography.h4
		}
		BigButton {
			id: expandButton
			objectName: "participantsExpandButton"
			style: ButtonStyle.noBackground()
			checkable: true
			checked: true
			icon.source: checked ? AppIcons.upArrow : AppIcons.downArrow
		}
	}
	Rectangle {
		Layout.fillWidth: true
		Layout.preferredHeight: participantsColumn.implicitHeight + Utils.getSizeWithScreenRatio(16)
		visible: expandButton.checked
		color: DefaultStyle.grey_0
		border.width: 1
		border.color: DefaultStyle.dashboardBorder
		radius: Utils.getSizeWithScreenRatio(16)
		ColumnLayout {
			id: participantsColumn
			anchors.fill: parent
			anchors.margins: Utils.getSizeWithScreenRatio(8)
			spacing: Utils.getSizeWithScreenRatio(8)
			Repeater {
				model: mainItem.participants
				delegate: RowLayout {
					id: participantRow
					required property var modelData
					required property int index
					objectName: "participantRow" + index
					readonly property var participantCore: modelData && modelData.core ? modelData.core : null
					readonly property string sipAddress: participantCore ? participantCore.sipAddress : ""
					readonly property bool isMe: !!participantCore && participantCore.isMe
					readonly property bool canChange: mainItem.isGroupEditable && !isMe
					property var contactObj: UtilsCpp.findFriendByAddress(sipAddress)
					property var contact: contactObj && contactObj.value ? contactObj.value : null
					readonly property bool isAppFriend: !!contact && !!contact.core && contact.core.isAppFriend
					Layout.fillWidth: true
					spacing: Utils.getSizeWithScreenRatio(8)
					Avatar {
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
						contact: participantRow.contact
						_address: participantRow.sipAddress
						displayNameVal: participantRow.participantCore ? participantRow.participantCore.displayName : ""
					}
					ColumnLayout {
						Layout.fillWidth: true
						spacing: 0
						Text {
							Layout.fillWidth: true
							textFormat: Text.PlainText
							text: participantRow.participantCore ? participantRow.participantCore.displayName : ""
							elide: Text.ElideRight
							color: DefaultStyle.main2_700
							font: Typography.p2l
						}
						Text {
							objectName: "adminMark"
							visible: !!participantRow.participantCore && participantRow.participantCore.isAdmin
							text: qsTr("group_infos_participant_is_admin")
							color: DefaultStyle.main2_500_main
							font: Typography.p3
						}
					}
					PopupButton {
						id: rowMenu
						objectName: "participantMenuButton"
						popup.x: width
						popup.contentItem: FocusScope {
							implicitWidth: menuColumn.implicitWidth
							implicitHeight: menuColumn.implicitHeight
							Keys.onPressed: event => {
								if (event.key === Qt.Key_Left || event.key === Qt.Key_Escape) {
									rowMenu.close()
									event.accepted = true
								}
							}
							ColumnLayout {
								id: menuColumn
								anchors.fill: parent
								IconLabelButton {
									objectName: "participantContactEntry"
									Layout.fillWidth: true
									icon.source: participantRow.isAppFriend ? AppIcons.adressBook : AppIcons.plusCircle
									text: participantRow.isAppFriend ? qsTr("menu_see_existing_contact")
										: qsTr("menu_add_address_to_contacts")
									onClicked: {
										rowMenu.close()
										if (participantRow.isAppFriend)
											UtilsCpp.getMainWindow().displayContactPage(participantRow.sipAddress)
										else
											UtilsCpp.getMainWindow().displayCreateContactPage("",
												participantRow.sipAddress)
									}
								}
								IconLabelButton {
									objectName: "participantAdminEntry"
									Layout.fillWidth: true
									visible: participantRow.canChange
									icon.source: AppIcons.profile
									text: participantRow.participantCore && participantRow.participantCore.isAdmin
										? qsTr("group_infos_remove_admin_rights") : qsTr("group_infos_give_admin_rights")
									onClicked: {
										rowMenu.close()
										mainItem.chatGui.core.lToggleParticipantAdminStatus(participantRow.sipAddress)
									}
								}
								IconLabelButton {
									objectName: "participantCopyEntry"
									Layout.fillWidth: true
									icon.source: AppIcons.copy
									text: qsTr("group_infos_copy_sip_address")
									onClicked: {
										rowMenu.close()
										UtilsCpp.copyToClipboard(participantRow.sipAddress)
									}
								}
								Rectangle {
									visible: participantRow.canChange
									Layout.fillWidth: true
									Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
									Layout.preferredHeight: 1
									color: DefaultStyle.main2_200
								}
								IconLabelButton {
									objectName: "participantRemoveEntry"
									Layout.fillWidth: true
									visible: participantRow.canChange
									icon.source: AppIcons.trashCan
									style: ButtonStyle.hoveredBackgroundRed()
									text: qsTr("group_infos_remove_participant")
									onClicked: {
										rowMenu.close()
										const address = participantRow.sipAddress
										const core = mainItem.chatGui.core
										UtilsCpp.getMainWindow().showConfirmationLambdaPopup(qsTr(
											"group_infos_remove_participants_toast_title"), qsTr(
											"group_infos_remove_participants_toast_message"), "", confirmed => {
												if (confirmed)
													core.lRemoveParticipant(address)
											})
									}
								}
							}
						}
					}
				}
			}
			MediumButton {
				objectName: "manageParticipantsButton"
				Layout.alignment: Qt.AlignHCenter
				visible: mainItem.isGroupEditable
				style: ButtonStyle.secondary()
				icon.source: AppIcons.plusCircle
				text: qsTr("group_infos_manage_participants_title")
				onClicked: mainItem.manageParticipantsRequested()
			}
		}
	}
}
