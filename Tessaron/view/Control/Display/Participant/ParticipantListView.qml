import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The participants of the conference of a call: the administrators marked and, for an administrator, a switch to
// grant or withdraw the rights of the others, a remove button and the "Add participants" footer.
ListView {
	id: mainItem

	property var call: null
	property var me: call && call.core && call.core.conference && call.core.conference.core
		? call.core.conference.core.me : null
	property bool isMeAdmin: !!me && !!me.core && me.core.isAdmin
	property bool displayNameCapitalization: true

	signal addParticipantRequested

	// Another call is another conference: the local participant is that of the new call.
	onCallChanged: me = Qt.binding(() => call && call.core && call.core.conference && call.core.conference.core
		? call.core.conference.core.me : null)

	clip: true
	currentIndex: -1
	// Nothing to show: no rows and no footer.
	visible: count > 0 || isMeAdmin
	rightMargin: Utils.getSizeWithScreenRatio(5)
	spacing: Utils.getSizeWithScreenRatio(8)

	ScrollBar.vertical: ScrollBar {
		id: scrollbar
		visible: mainItem.height < mainItem.contentHeight
	}

	model: ParticipantProxy {
		id: participantModel
		currentCall: mainItem.call
	}

	delegate: Item {
		id: participantRow
		objectName: "participantRow" + index
		required property var modelData
		required property int index
		readonly property var participantCore: modelData && modelData.core ? modelData.core : null
		readonly property bool isMe: !!participantCore && participantCore.isMe
		readonly property bool controlsShown: mainItem.isMeAdmin && !isMe

		width: mainItem.width
		height: Utils.getSizeWithScreenRatio(56)
		onIsMeChanged: if (isMe) mainItem.me = modelData
		Component.onCompleted: if (isMe) mainItem.me = modelData

		RowLayout {
			z: 1
			anchors.fill: parent
			anchors.rightMargin: scrollbar.width + Utils.getSizeWithScreenRatio(5)
			spacing: Utils.getSizeWithScreenRatio(10)

			Avatar {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
				_address: participantRow.participantCore ? participantRow.participantCore.sipAddress : ""
				shadowEnabled: false
				secured: friendSecurityLevel === TessaronEnums.SecurityLevel.EndToEndEncryptedAndVerified
			}
			Text {
				Layout.fillWidth: true
				text: participantRow.participantCore ? participantRow.participantCore.displayName : ""
				textFormat: Text.PlainText
				maximumLineCount: 1
				elide: Text.ElideRight
				font.pixelSize: Utils.getSizeWithScreenRatio(14)
				font.capitalization: mainItem.displayNameCapitalization ? Font.Capitalize : Font.MixedCase
			}
			Item {
				Layout.fillWidth: true
			}
			RowLayout {
				Layout.alignment: Qt.AlignRight
				spacing: Utils.getSizeWithScreenRatio(26)
				RowLayout {
					spacing: Utils.getSizeWithScreenRatio(10)
					Text {
						objectName: "adminLabel"
						Layout.alignment: Qt.AlignRight
						visible: mainItem.isMeAdmin || (!!participantRow.participantCore
							&& participantRow.participantCore.isAdmin)
						text: qsTr("meeting_participant_is_admin_label")
						color: DefaultStyle.main2_400
						font.pixelSize: Utils.getSizeWithScreenRatio(12)
						font.weight: Utils.getSizeWithScreenRatio(300)
					}
					Switch {
						id: adminSwitch
						objectName: "adminSwitch"
						opacity: participantRow.controlsShown ? 1 : 0
						enabled: participantRow.controlsShown
						// Follows the participant's flag: a refused request puts the switch back.
						checked: !!participantRow.participantCore && participantRow.participantCore.isAdmin
						onToggled: {
							var wanted = checked
							checked = Qt.binding(() => !!participantRow.participantCore
								&& participantRow.participantCore.isAdmin)
							participantModel.setParticipantAdminStatus(participantRow.participantCore, wanted)
						}
					}
				}
				SmallButton {
					objectName: "removeParticipantButton"
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
					opacity: participantRow.controlsShown ? 1 : 0
					enabled: participantRow.controlsShown
					color: DefaultStyle.main2_100
					padding: Utils.getSizeWithScreenRatio(3)
					style: ButtonStyle.hoveredBackground()
					icon.source: AppIcons.closeX
					onClicked: participantModel.removeParticipant(participantRow.participantCore)
				}
			}
		}
	}

	footer: Rectangle {
		color: "transparent"
		width: mainItem.width
		height: visible ? addButton.implicitHeight : 0
		visible: mainItem.isMeAdmin
		MediumButton {
			id: addButton
			objectName: "addParticipantsButton"
			anchors.centerIn: parent
			icon.source: AppIcons.plusCircle
			style: ButtonStyle.tertiary()
			text: qsTr("meeting_add_participants_title")
			onClicked: mainItem.addParticipantRequested()
		}
	}
}
