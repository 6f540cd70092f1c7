import QtQuick
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The application settings. Opening it drops the edits an earlier visit left buffered (leaving through the tab bar
// neither saves nor discards them), so that a later Save writes only what is changed now.
// The codec lists of the advanced family live with the page rather than with its section: a codec switch stays
// pending while another family is shown, and reaches the engine with the next save of the settings, whichever
// section's Save it is, or the Save of the question on leaving (which closes the page before that save completes).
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
			"layout": "AdvancedSettingsLayout",
			"model": codecSettings
		}]

	// Made when first asked for, from its file: the page's own type stays loadable where the codec types are not
	// registered (the main layout's view tests).
	property var codecs: null

	function codecSettings() {
		if (!codecs)
			codecs = Utils.createFromUrl("qrc:/qt/qml/Tessaron/view/Page/Layout/Settings/CodecSettings.qml", mainItem)
		return codecs
	}

	edits: pendingEdits
	Component.onCompleted: {
		if (!SettingsCpp.isSaved)
			SettingsCpp.undo()
	}

	// What the question on leaving saves or discards.
	QtObject {
		id: pendingEdits

		readonly property bool isSaved: SettingsCpp.isSaved

		function save() {
			if (mainItem.codecs)
				mainItem.codecs.save()
			SettingsCpp.save()
		}
		function undo() {
			SettingsCpp.undo()
		}
	}
	Connections {
		target: SettingsCpp
		function onChangesSaved() {
			if (mainItem.codecs)
				mainItem.codecs.save()
		}
	}
}
