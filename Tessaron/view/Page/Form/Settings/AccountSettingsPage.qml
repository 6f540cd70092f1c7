import QtQuick
import Tessaron

// The settings of one account: its general section (applied at once) and its connection parameters (buffered in
// the account's core until saved).
AbstractSettingsMenu {
	id: mainItem
	objectName: "accountSettingsPage"

	property var account

	signal accountRemoved

	layoutsPath: "qrc:/qt/qml/Tessaron/view/Page/Layout/Settings"
	titleText: qsTr("drawer_menu_manage_account")
	families: [{
			"title": qsTr("settings_general_title"),
			"layout": "AccountSettingsGeneralLayout",
			"model": account
		}, {
			"title": qsTr("settings_account_title"),
			"layout": "AccountSettingsParametersLayout",
			"model": account
		}]

	edits: account ? account.core : null

	Connections {
		target: mainItem.account ? mainItem.account.core : null
		function onRemoved() {
			mainItem.accountRemoved()
		}
	}
}
