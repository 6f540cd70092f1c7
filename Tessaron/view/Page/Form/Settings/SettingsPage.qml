import QtQuick
import Tessaron
import SettingsCpp

// The application settings. Opening it drops the edits an earlier visit left buffered (leaving through the tab bar
// neither saves nor discards them), so that a later Save writes only what is changed now.
AbstractSettingsMenu {
	id: mainItem
	objectName: "settingsPage"

	layoutsPath: "qrc:/qt/qml/Tessaron/view/Page/Layout/Settings"
	titleText: qsTr("settings_title")
	families: [{
			"title": qsTr("settings_calls_title"),
			"layout": "CallSettingsLayout"
		}, {
			"title": qsTr("settings_call_forward"),
			"layout": "CallForwardSettingsLayout",
			"visible": !SettingsCpp.disableCallForward
		}, {
			"title": qsTr("settings_conversations_title"),
			"layout": "ChatSettingsLayout",
			"visible": !SettingsCpp.disableChatFeature
		}, {
			"title": qsTr("settings_contacts_title"),
			"layout": "ContactsSettingsLayout"
		}, {
			"title": qsTr("settings_meetings_title"),
			"layout": "MeetingsSettingsLayout",
			"visible": !SettingsCpp.disableMeetingsFeature
		}, {
			"title": qsTr("settings_user_interface_title"),
			"layout": "DisplaySettingsLayout"
		}, {
			"title": qsTr("settings_network_title"),
			"layout": "NetworkSettingsLayout"
		}, {
			"title": qsTr("settings_advanced_title"),
			"layout": "AdvancedSettingsLayout"
		}]

	onGoBackRequested: leave(SettingsCpp)
	Component.onCompleted: {
		if (!SettingsCpp.isSaved)
			SettingsCpp.undo()
	}
}
