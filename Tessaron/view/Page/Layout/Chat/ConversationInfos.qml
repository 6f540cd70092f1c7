import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The information panel of one conversation (one-to-one, group or saved messages): who it is with, its actions
// (call, mute, a meeting or the peer's contact), a group's participants, its shared files and its other actions.
// It changes the conversation only through its requests and asks its host for the other panels.
ColumnLayout {
	id: mainItem
	objectName: "conversationInfos"

	property var chatGui: null
	readonly property var chatCore: chatGui && chatGui.core ? chatGui.core : null
	property var contactObj: chatCore ? UtilsCpp.findFriendByAddress(chatCore.peerAddress) : null
	property var contact: contactObj && contactObj.value ? contactObj.value : null
	readonly property bool isAppFriend: !!contact && !!contact.core && contact.core.isAppFriend
	readonly property bool isGroup: !!chatCore && chatCore.isGroupChat
	readonly property bool isSavedMessages: !!chatCore && (chatCore.isSavedMessages || (!!contact && !!contact.core
		&& contact.core.isSavedMessages))
	readonly property bool readOnly: !!chatCore && chatCore.isReadOnly

	signal ephemeralSettingsRequested
	signal showSharedFilesRequested(bool showMedias)
	signal manageParticipantsRequested
	signal oneOneCall(bool video)
	signal groupCall

	// The window showing the panel: its confirmations open there.
	function hostWindow() {
		const shown = Window.window
		return shown && shown.showConfirmationLambdaPopup ? shown : UtilsCpp.getMainWindow()
	}
	function confirm(title, text, request) {
		hostWindow().showConfirmationLambdaPopup(title, text, "", confirmed => {
			if (confirmed)
				request()
		})
	}
	// A blank subject would blank the group's title, an unchanged one changes nothing: neither is sent.
	function applySubject(subject) {
		if (chatCore && subject.trim().length > 0 && subject !== chatCore.title)
			chatCore.lSetSubject(subject)
	}
	function ephemeralText(onText, offText) {
		return chatCore && chatCore.ephemeralEnabled ? onText + UtilsCpp.getEphemeralFormatedTime(
			chatCore.ephemeralLifetime) : offText
	}

	spacing: 0

	Item {
		Layout.fillWidth: true
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(80)
		Avatar {
			anchors.horizontalCenter: parent.horizontalCenter
			width: Utils.getSizeWithScreenRatio(68)
			height: Utils.getSizeWithScreenRatio(68)
			contact: mainItem.contact
			displayNameVal: mainItem.chatCore ? mainItem.chatCore.title : ""
			isSavedMessages: mainItem.isSavedMessages
			secured: !!mainItem.chatCore && mainItem.chatCore.isSecured
		}
		PopupButton {
			id: addressPopupButton
			objectName: "addressPopupButton"
			anchors.right: parent.right
			width: Utils.getSizeWithScreenRatio(30)
			height: Utils.getSizeWithScreenRatio(30)
			icon.source: ""
			style: ButtonStyle.noBackground()
			hoverEnabled: false
			popup.contentItem: RowLayout {
				Text {
					textFormat: Text.PlainText
					text: mainItem.chatCore ? mainItem.chatCore.chatRoomAddress : ""
					font: Typography.p3
				}
				SmallButton {
					style: ButtonStyle.noBackground()
					icon.source: AppIcons.copy
					onClicked: {
						UtilsCpp.copyToClipboard(mainItem.chatCore ? mainItem.chatCore.chatRoomAddress : "")
						addressPopupButton.close()
					}
				}
			}
		}
		// Only a right press held long enough opens the address popup; other presses do nothing.
		MouseArea {
			anchors.fill: addressPopupButton
			acceptedButtons: Qt.LeftButton | Qt.RightButton
			onPressAndHold: mouse => {
				if (mouse.button === Qt.RightButton)
					addressPopupButton.open()
			}
		}
	}
	// The title: a group's subject editor, else the conversation's title.
	RowLayout {
		Layout.alignment: Qt.AlignHCenter
		Layout.topMargin: Utils.getSizeWithScreenRatio(8)
		readonly property bool editable: mainItem.isGroup && mainItem.chatCore.meAdmin
		Item {
			visible: parent.editable
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(18)
		}
		Rectangle {
			id: subjectBox
			property bool editing: false
			Layout.preferredWidth: mainItem.isGroup ? Utils.getSizeWithScreenRatio(150) : titleText.implicitWidth
			Layout.preferredHeight: editing ? subjectEditor.implicitHeight : titleText.implicitHeight
			radius: Utils.getSizeWithScreenRatio(4)
			color: "transparent"
			border.width: 1
			border.color: editing ? DefaultStyle.main1_500_main : "transparent"
			function toggle() {
				if (editing)
					mainItem.applySubject(subjectEditor.text)
				else
					subjectEditor.text = mainItem.chatCore ? mainItem.chatCore.title : ""
				editing = !editing
			}
			Text {
				id: titleText
				objectName: "conversationTitle"
				anchors.fill: parent
				visible: !subjectBox.editing
				// A subject comes from a peer: shown as typed, never as markup.
				textFormat: Text.PlainText
				text: mainItem.chatCore ? mainItem.chatCore.title : ""
				wrapMode: Text.Wrap
				horizontalAlignment: Text.AlignHCenter
				verticalAlignment: Text.AlignVCenter
				color: DefaultStyle.main2_700
				font: Typography.h4
			}
			Control.TextArea {
				id: subjectEditor
				objectName: "subjectEditor"
				anchors.fill: parent
				visible: subjectBox.editing
				enabled: subjectBox.editing
				textFormat: TextEdit.PlainText
				wrapMode: TextEdit.Wrap
				horizontalAlignment: TextEdit.AlignHCenter
				color: DefaultStyle.main2_700
				font: Typography.h4
				background: Item {}
				Keys.onPressed: event => {
					if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
						subjectBox.toggle()
						event.accepted = true
					}
				}
			}
		}
		EffectImage {
			objectName: "subjectEditIcon"
			visible: parent.editable
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(18)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(18)
			imageSource: subjectBox.editing ? AppIcons.check : AppIcons.pencil
			colorizationColor: subjectBox.editing ? DefaultStyle.main1_500_main : DefaultStyle.main2_500_main
			MouseArea {
				anchors.fill: parent
				cursorShape: Qt.PointingHandCursor
				onClicked: subjectBox.toggle()
			}
		}
	}
	Text {
		objectName: "conversationAddress"
		Layout.alignment: Qt.AlignHCenter
		Layout.topMargin: Utils.getSizeWithScreenRatio(5)
		visible: !mainItem.isSavedMessages
		textFormat: Text.PlainText
		text: !mainItem.chatCore ? "" : SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(mainItem.chatCore.peerAddress)
			: mainItem.chatCore.peerAddress
		color: DefaultStyle.main2_700
		font: Typography.p3
	}
	Text {
		Layout.alignment: Qt.AlignHCenter
		Layout.topMargin: Utils.getSizeWithScreenRatio(5)
		visible: !!mainItem.contact
		text: mainItem.contact ? mainItem.contact.core.presenceStatus : ""
		color: mainItem.contact ? mainItem.contact.core.presenceColor : "transparent"
		font: Typography.p3
	}
	RowLayout {
		objectName: "conversationActions"
		Layout.alignment: Qt.AlignHCenter
		Layout.topMargin: Utils.getSizeWithScreenRatio(18)
		Layout.preferredHeight: visible ? Utils.getSizeWithScreenRatio(96) : 0
		visible: !mainItem.readOnly && !mainItem.isSavedMessages
		spacing: Utils.getSizeWithScreenRatio(8)
		LabelButton {
			objectName: "infoCallButton"
			Layout.alignment: Qt.AlignTop
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(130)
			button.icon.source: AppIcons.phone
			label: qsTr("one_one_infos_call")
			onClicked: mainItem.isGroup ? mainItem.groupCall() : mainItem.oneOneCall(false)
		}
		LabelButton {
			objectName: "infoMuteButton"
			Layout.alignment: Qt.AlignTop
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(130)
			readonly property bool muted: !!mainItem.chatCore && mainItem.chatCore.muted
			button.icon.source: muted ? AppIcons.bell : AppIcons.bellSlash
			label: muted ? qsTr("one_one_infos_unmute") : qsTr("one_one_infos_mute")
			onClicked: mainItem.chatCore.muted = !muted
		}
		LabelButton {
			objectName: "infoThirdButton"
			Layout.alignment: Qt.AlignTop
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(130)
			visible: !mainItem.isGroup || !SettingsCpp.disableMeetingsFeature
			button.icon.source: mainItem.isGroup ? AppIcons.videoconference : mainItem.isAppFriend ? AppIcons.adressBook
				: AppIcons.plusCircle
			label: mainItem.isGroup ? qsTr("group_infos_meeting") : mainItem.isAppFriend ? qsTr(
				"one_one_infos_open_contact") : qsTr("one_one_infos_create_contact")
			onClicked: {
				const main = UtilsCpp.getMainWindow()
				if (mainItem.isGroup)
					main.scheduleMeeting(mainItem.chatCore.title, mainItem.chatCore.participantsAddresses)
				else if (mainItem.isAppFriend)
					main.displayContactPage(mainItem.contact.core.defaultAddress)
				else
					main.displayCreateContactPage("", mainItem.chatCore.peerAddress)
			}
		}
	}
	Control.ScrollView {
		id: scrollArea
		Layout.fillWidth: true
		Layout.fillHeight: true
		Layout.topMargin: Utils.getSizeWithScreenRatio(16)
		Layout.leftMargin: Utils.getSizeWithScreenRatio(8)
		clip: true
		contentWidth: availableWidth
		Control.ScrollBar.vertical: ScrollBar {
			anchors.top: scrollArea.top
			anchors.bottom: scrollArea.bottom
			anchors.right: scrollArea.right
			visible: scrollArea.contentHeight > scrollArea.height
		}
		ColumnLayout {
			width: scrollArea.availableWidth - Utils.getSizeWithScreenRatio(5)
			spacing: 0
			Loader {
				id: participantsLoader
				objectName: "participantsLoader"
				Layout.fillWidth: true
				active: mainItem.isGroup
				sourceComponent: GroupChatInfoParticipants {
					title: qsTr("group_infos_participants").arg(mainItem.chatCore.participants.length)
					participants: mainItem.chatCore.participants
					chatGui: mainItem.chatGui
					onManageParticipantsRequested: mainItem.manageParticipantsRequested()
				}
				// Built again at every change of the participants, so that its height fits them.
				Connections {
					target: mainItem.chatCore
					function onParticipantsChanged() {
						participantsLoader.active = false
						participantsLoader.active = Qt.binding(() => mainItem.isGroup)
					}
				}
			}
			ChatInfoActionsGroup {
				objectName: "mediaDocsGroup"
				Layout.fillWidth: true
				Layout.topMargin: Utils.getSizeWithScreenRatio(30)
				title: qsTr("group_infos_media_docs")
				entries: [{
						"icon": AppIcons.photo,
						"visible": true,
						"text": qsTr("group_infos_shared_medias"),
						"color": DefaultStyle.main2_600,
						"showRightArrow": true,
						"action": () => mainItem.showSharedFilesRequested(true)
					}, {
						"icon": AppIcons.pdf,
						"visible": true,
						"text": qsTr("group_infos_shared_docs"),
						"color": DefaultStyle.main2_600,
						"showRightArrow": true,
						"action": () => mainItem.showSharedFilesRequested(false)
					}]
			}
			ChatInfoActionsGroup {
				objectName: "otherActionsGroup"
				Layout.fillWidth: true
				Layout.topMargin: Utils.getSizeWithScreenRatio(17)
				visible: !mainItem.isSavedMessages
				title: qsTr("group_infos_other_actions")
				entries: mainItem.isGroup ? [{
						"icon": AppIcons.clockCountDown,
						"visible": !mainItem.readOnly,
						"text": mainItem.ephemeralText(qsTr("group_infos_ephemerals"),
							qsTr("group_infos_enable_ephemerals")),
						"color": DefaultStyle.main2_600,
						"showRightArrow": false,
						"action": () => mainItem.ephemeralSettingsRequested()
					}, {
						"icon": AppIcons.signOut,
						"visible": !mainItem.readOnly,
						"text": qsTr("group_infos_leave_room"),
						"color": DefaultStyle.main2_600,
						"showRightArrow": false,
						"action": () => mainItem.confirm(qsTr("group_infos_leave_room_toast_title"),
							qsTr("group_infos_leave_room_toast_message"), () => mainItem.chatCore.lLeave())
					}, {
						"icon": AppIcons.trashCan,
						"visible": true,
						"text": qsTr("group_infos_delete_history"),
						"color": DefaultStyle.danger_500_main,
						"showRightArrow": false,
						"action": () => mainItem.confirm(qsTr("group_infos_delete_history_toast_title"),
							qsTr("group_infos_delete_history_toast_message"), () => mainItem.chatCore.lDeleteHistory())
					}] : [{
						"icon": AppIcons.clockCountDown,
						"visible": !mainItem.readOnly,
						"text": mainItem.ephemeralText(qsTr("one_one_infos_ephemerals"),
							qsTr("one_one_infos_enable_ephemerals")),
						"color": DefaultStyle.main2_600,
						"showRightArrow": false,
						"action": () => mainItem.ephemeralSettingsRequested()
					}, {
						"icon": AppIcons.trashCan,
						"visible": true,
						"text": qsTr("one_one_infos_delete_history"),
						"color": DefaultStyle.danger_500_main,
						"showRightArrow": false,
						"action": () => mainItem.confirm(qsTr("one_one_infos_delete_history_toast_title"),
							qsTr("one_one_infos_delete_history_toast_message"), () => mainItem.chatCore.lDeleteHistory())
					}]
			}
			Item {
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(50)
			}
		}
	}
}
