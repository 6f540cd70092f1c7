import QtQuick
import QtQuick.Layouts
import Tessaron
import SettingsCpp
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The head of a call-history entry's detail: the avatar, the peer's name, address and presence, and the actions
// that fit the entry (join a meeting and open its conversation; call, message or video-call a person). Below it
// a column that the user of the component fills, beside the avatar a slot for one more button.
ColumnLayout {
	id: mainItem

	property var callHistoryGui
	property FriendGui contact
	property var conferenceInfo: callHistoryGui ? callHistoryGui.core.conferenceInfo : null
	property bool isConference: conferenceInfo !== undefined && conferenceInfo !== null
	property string specificAddress: ""
	property string contactAddress: specificAddress.length > 0 ? specificAddress
		: contact && contact.core ? contact.core.defaultAddress : ""
	property var computedContactNameObj: UtilsCpp.getDisplayName(contactAddress)
	property string computedContactName: computedContactNameObj ? (computedContactNameObj.value || "") : ""
	property string contactName: contact && contact.core ? contact.core.fullName
		: callHistoryGui ? callHistoryGui.core.displayName : computedContactName
	property alias buttonContent: buttonSlot.data
	property alias detailContent: detailColumn.data
	// Joining a meeting calls its address: it needs no conference server of the user's own.
	readonly property bool meetingRowVisible: isConference && !!callHistoryGui && callHistoryGui.core.hasChat

	signal conferenceChatDisplayRequested

	function joinMeeting() {
		if (!conferenceInfo) return
		var callsWindow = UtilsCpp.getOrCreateCallsWindow()
		callsWindow.setupConference(conferenceInfo)
		UtilsCpp.smartShowWindow(callsWindow)
	}

	spacing: Utils.getSizeWithScreenRatio(30)

	ColumnLayout {
		Layout.alignment: Qt.AlignHCenter
		spacing: Utils.getSizeWithScreenRatio(13)

		Item {
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(360)
			Layout.preferredHeight: avatar.height
			Layout.alignment: Qt.AlignHCenter
			Avatar {
				id: avatar
				objectName: "historyDetailAvatar"
				anchors.horizontalCenter: parent.horizontalCenter
				width: Utils.getSizeWithScreenRatio(100)
				height: Utils.getSizeWithScreenRatio(100)
				contact: mainItem.contact || null
				_address: mainItem.contactAddress
				isConference: mainItem.isConference
				displayNameVal: mainItem.contactName
				secured: securityLevel === TessaronEnums.SecurityLevel.EndToEndEncryptedAndVerified
			}
			Item {
				id: buttonSlot
				anchors.right: parent.right
				anchors.rightMargin: Utils.getSizeWithScreenRatio(20)
				anchors.verticalCenter: avatar.verticalCenter
				width: Utils.getSizeWithScreenRatio(30)
				height: Utils.getSizeWithScreenRatio(30)
			}
		}
		ColumnLayout {
			Layout.alignment: Qt.AlignHCenter
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(360)
			spacing: Utils.getSizeWithScreenRatio(5)

			ColumnLayout {
				Layout.fillWidth: true
				spacing: Utils.getSizeWithScreenRatio(2)
				Text {
					objectName: "historyDetailName"
					Layout.fillWidth: true
					horizontalAlignment: Text.AlignHCenter
					text: avatar.displayNameVal
					textFormat: Text.PlainText
					maximumLineCount: 1
					elide: Text.ElideRight
					font.pixelSize: Typography.p1.pixelSize
					font.weight: Typography.p1.weight
				}
				Text {
					objectName: "historyDetailAddress"
					Layout.fillWidth: true
					horizontalAlignment: Text.AlignHCenter
					visible: mainItem.specificAddress.length > 0 && !mainItem.isConference
					text: SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(mainItem.specificAddress)
						: mainItem.specificAddress
					textFormat: Text.PlainText
					maximumLineCount: 1
					elide: Text.ElideMiddle
					font.pixelSize: Utils.getSizeWithScreenRatio(12)
					font.weight: Utils.getSizeWithScreenRatio(300)
				}
			}
			Text {
				objectName: "historyDetailPresence"
				Layout.fillWidth: true
				horizontalAlignment: Text.AlignHCenter
				visible: !!mainItem.contact
				text: mainItem.contact && mainItem.contact.core ? mainItem.contact.core.presenceStatus : ""
				color: mainItem.contact && mainItem.contact.core ? mainItem.contact.core.presenceColor : "transparent"
				font.pixelSize: Utils.getSizeWithScreenRatio(12)
				font.weight: Utils.getSizeWithScreenRatio(300)
			}
		}
		MediumButton {
			objectName: "joinMeetingButton"
			Layout.alignment: Qt.AlignHCenter
			visible: mainItem.isConference && !mainItem.meetingRowVisible
			style: ButtonStyle.grey()
			text: qsTr("meeting_info_join_title")
			onClicked: mainItem.joinMeeting()
		}
		RowLayout {
			objectName: "meetingActions"
			Layout.alignment: Qt.AlignHCenter
			spacing: Utils.getSizeWithScreenRatio(72)
			visible: mainItem.meetingRowVisible
			LabelButton {
				objectName: "meetingJoinAction"
				button.icon.source: AppIcons.videoconference
				button.icon.width: Utils.getSizeWithScreenRatio(24)
				button.icon.height: Utils.getSizeWithScreenRatio(24)
				label: qsTr("meeting_info_join_title")
				onClicked: mainItem.joinMeeting()
			}
			LabelButton {
				objectName: "meetingChatAction"
				visible: !SettingsCpp.disableChatFeature
				button.icon.source: AppIcons.chatTeardropText
				button.icon.width: Utils.getSizeWithScreenRatio(24)
				button.icon.height: Utils.getSizeWithScreenRatio(24)
				label: qsTr("contact_conversation_action")
				button.onPressed: mainItem.conferenceChatDisplayRequested()
			}
		}
		RowLayout {
			objectName: "personActions"
			Layout.fillWidth: true
			Layout.alignment: Qt.AlignHCenter
			spacing: Utils.getSizeWithScreenRatio(72)
			visible: !mainItem.isConference
			LabelButton {
				objectName: "callAction"
				button.icon.source: AppIcons.phone
				button.icon.width: Utils.getSizeWithScreenRatio(24)
				button.icon.height: Utils.getSizeWithScreenRatio(24)
				label: qsTr("contact_call_action")
				onClicked: {
					if (mainItem.specificAddress.length === 0)
						UtilsCpp.getMainWindow().startCallWithContact(mainItem.contact, false, mainItem)
					else UtilsCpp.createCall(mainItem.specificAddress)
				}
			}
			LabelButton {
				objectName: "messageAction"
				visible: !SettingsCpp.disableChatFeature
				button.icon.source: AppIcons.chatTeardropText
				button.icon.width: Utils.getSizeWithScreenRatio(24)
				button.icon.height: Utils.getSizeWithScreenRatio(24)
				label: qsTr("contact_message_action")
				onClicked: {
					console.debug("[CallHistoryLayout.qml] Open conversation")
					if (mainItem.specificAddress.length === 0) {
						UtilsCpp.getMainWindow().sendMessageToContact(mainItem.contact)
					} else {
						console.debug("specific address", mainItem.specificAddress)
						UtilsCpp.getMainWindow().displayChatPage(mainItem.specificAddress)
					}
				}
			}
			LabelButton {
				objectName: "videoCallAction"
				visible: SettingsCpp.videoEnabled
				button.icon.source: AppIcons.videoCamera
				button.icon.width: Utils.getSizeWithScreenRatio(24)
				button.icon.height: Utils.getSizeWithScreenRatio(24)
				label: qsTr("contact_video_call_action")
				onClicked: {
					if (mainItem.specificAddress.length === 0)
						UtilsCpp.getMainWindow().startCallWithContact(mainItem.contact, true, mainItem)
					else UtilsCpp.createCall(mainItem.specificAddress, {"localVideoEnabled": true})
				}
			}
		}
	}
	ColumnLayout {
		id: detailColumn
		Layout.fillWidth: true
		Layout.fillHeight: true
		Layout.alignment: Qt.AlignHCenter
		Layout.topMargin: Utils.getSizeWithScreenRatio(30)
	}
}
