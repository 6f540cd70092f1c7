import QtQuick
import QtQuick.Layouts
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
	signal editAccount(var account)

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

	AccountProxy {
		id: accountProxy
	}

	Repeater {
		model: accountProxy
		delegate: Contact {
			id: accountRow
			required property var modelData
			Layout.preferredWidth: mainItem.childrenWidth
			account: modelData
			style: ButtonStyle.whiteSelected()
			hoverEnabled: true
			isSelected: !!modelData && !!accountProxy.defaultAccount && !!accountProxy.defaultAccount.core
				&& modelData.core === accountProxy.defaultAccount.core
			KeyNavigation.up: visibleChildren.length > 0 ? mainItem.getPreviousItem(mainItem.positionOf(accountRow)) : null
			KeyNavigation.down: visibleChildren.length > 0 ? mainItem.getNextItem(mainItem.positionOf(accountRow)) : null
			onBackgroundClicked: modelData.core.lSetDefaultAccount()
			onAvatarClicked: Utils.openDialog(pictureDialog)
			onEdit: mainItem.editAccount(modelData)
			PictureDialog {
				id: pictureDialog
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
