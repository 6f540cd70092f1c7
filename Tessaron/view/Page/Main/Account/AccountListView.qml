import QtQuick
import QtQuick.Layouts
import QtQuick.Dialogs
import QtCore
import Tessaron
import UtilsCpp
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The account switcher of the top bar's avatar button: one row per account, the default one selected. A click on a
// row makes its account the default one, a click on its avatar changes its picture, and the entry under the rows
// starts adding an account while the configured maximum allows one more.
ColumnLayout {
	id: mainItem

	required property var getPreviousItem
	required property var getNextItem
	readonly property real childrenWidth: Utils.getSizeWithScreenRatio(517)
	readonly property bool canAddAccount: SettingsCpp.maxAccount === 0 || SettingsCpp.maxAccount > accountProxy.count

	signal addAccountRequest

	anchors.fill: parent
	anchors.topMargin: Utils.getSizeWithScreenRatio(23)
	anchors.leftMargin: Utils.getSizeWithScreenRatio(24)
	anchors.rightMargin: Utils.getSizeWithScreenRatio(24)
	anchors.bottomMargin: Utils.getSizeWithScreenRatio(23)
	spacing: Utils.getSizeWithScreenRatio(16)

	// The position of an entry among the list's items, which the popup's walk counts in.
	function positionOf(item) {
		for (var i = 0; i < children.length; ++i) {
			if (children[i] === item)
				return i
		}
		return -1
	}

	component AccountRow: Rectangle {
		id: row

		property var account
		property bool isSelected: false
		readonly property var core: account ? account.core : null

		signal backgroundClicked
		signal avatarClicked

		activeFocusOnTab: true
		implicitHeight: Utils.getSizeWithScreenRatio(56)
		radius: Utils.getSizeWithScreenRatio(10)
		color: isSelected ? DefaultStyle.grey_200 : rowMouse.containsMouse ? DefaultStyle.main2_100 : DefaultStyle.grey_0
		border.color: DefaultStyle.main2_900
		border.width: activeFocus ? Utils.getSizeWithScreenRatio(3) : 0
		Accessible.role: Accessible.Button
		Accessible.name: core ? core.displayName : ""
		Keys.onPressed: event => {
			if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
				row.backgroundClicked()
				event.accepted = true
			}
		}

		MouseArea {
			id: rowMouse
			anchors.fill: parent
			hoverEnabled: true
			onClicked: row.backgroundClicked()
		}
		RowLayout {
			anchors.fill: parent
			anchors.leftMargin: Utils.getSizeWithScreenRatio(8)
			anchors.rightMargin: Utils.getSizeWithScreenRatio(8)
			spacing: Utils.getSizeWithScreenRatio(10)
			AccountAvatar {
				objectName: "avatar"
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
				account: row.account
				MouseArea {
					anchors.fill: parent
					cursorShape: Qt.PointingHandCursor
					onClicked: row.avatarClicked()
				}
			}
			ColumnLayout {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(200)
				spacing: 0
				Text {
					objectName: "displayName"
					Layout.fillWidth: true
					text: !row.core ? "" : row.core.displayName.length > 0 ? row.core.displayName
						: UtilsCpp.getUsername(row.core.identityAddress)
					elide: Text.ElideRight
					font.pixelSize: Typography.p1.pixelSize
					font.weight: Typography.p1.weight
				}
				Text {
					objectName: "identityAddress"
					Layout.fillWidth: true
					text: !row.core ? "" : SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(row.core.identityAddress)
						: row.core.identityAddress
					elide: Text.ElideRight
					color: DefaultStyle.main2_500_main
					font.pixelSize: Typography.p3.pixelSize
					font.weight: Typography.p3.weight
				}
			}
			Item {
				Layout.fillWidth: true
			}
			Text {
				objectName: "registrationState"
				text: row.core ? row.core.humaneReadableRegistrationState : ""
				color: row.core ? row.core.registrationColor : DefaultStyle.main2_500_main
				font.pixelSize: Typography.p3.pixelSize
				font.weight: Typography.p3.weight
			}
			UnreadNotification {
				visible: row.core ? row.core.unreadNotifications > 0 : false
				unread: row.core ? row.core.unreadNotifications : 0
			}
		}
	}

	AccountProxy {
		id: accountProxy
	}

	Repeater {
		model: accountProxy
		delegate: AccountRow {
			id: accountRow
			required property var modelData
			Layout.preferredWidth: mainItem.childrenWidth
			account: modelData
			isSelected: !!modelData && !!accountProxy.defaultAccount && !!accountProxy.defaultAccount.core
				&& modelData.core === accountProxy.defaultAccount.core
			KeyNavigation.up: visibleChildren.length > 0 ? mainItem.getPreviousItem(mainItem.positionOf(accountRow)) : null
			KeyNavigation.down: visibleChildren.length > 0 ? mainItem.getNextItem(mainItem.positionOf(accountRow)) : null
			onBackgroundClicked: modelData.core.lSetDefaultAccount()
			onAvatarClicked: pictureDialog.open()
			FileDialog {
				id: pictureDialog
				fileMode: FileDialog.OpenFile
				currentFolder: StandardPaths.standardLocations(StandardPaths.PicturesLocation)[0] ?? ""
				onAccepted: {
					var avatar = UtilsCpp.createAvatar(selectedFile)
					if (avatar.length > 0)
						accountRow.modelData.core.pictureUri = avatar
				}
			}
		}
	}
	Rectangle {
		objectName: "addAccountSeparator"
		visible: addAccountButton.visible
		Layout.fillWidth: true
		Layout.preferredHeight: 1
		color: DefaultStyle.main2_300
	}
	IconLabelButton {
		id: addAccountButton
		objectName: "addAccountButton"
		visible: mainItem.canAddAccount
		Layout.fillWidth: true
		icon.source: AppIcons.plusCircle
		icon.width: Utils.getSizeWithScreenRatio(32)
		icon.height: Utils.getSizeWithScreenRatio(32)
		text: qsTr("add_an_account")
		KeyNavigation.up: visibleChildren.length > 0 ? mainItem.getPreviousItem(mainItem.positionOf(addAccountButton))
			: null
		KeyNavigation.down: visibleChildren.length > 0 ? mainItem.getNextItem(mainItem.positionOf(addAccountButton))
			: null
		onClicked: mainItem.addAccountRequest()
	}
}
