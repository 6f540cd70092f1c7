import QtQuick
import Tessaron
import SettingsCpp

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
			"model": codecs
		}]

	onGoBackRequested: leave(edits)
	Component.onCompleted: {
		if (!SettingsCpp.isSaved)
			SettingsCpp.undo()
	}

	QtObject {
		id: codecs

		readonly property PayloadTypeProxy audio: PayloadTypeProxy {
			filterType: PayloadTypeProxy.Audio | PayloadTypeProxy.NotDownloadable
			onCountChanged: codecs.hold()
		}
		readonly property PayloadTypeProxy video: PayloadTypeProxy {
			filterType: PayloadTypeProxy.Video | PayloadTypeProxy.NotDownloadable
			onCountChanged: codecs.hold()
		}
		readonly property PayloadTypeProxy downloadable: PayloadTypeProxy {
			filterType: PayloadTypeProxy.Video | PayloadTypeProxy.Downloadable
			onCountChanged: codecs.hold()
		}
		// The rows' handles, held while the page lives: the section and its rows come and go with the family
		// shown, and a handle collected while no row held it would reach the next rows already gone.
		property var handles: []

		function hold() {
			handles = audio.getAll().concat(video.getAll(), downloadable.getAll())
		}

		// Hands every changed switch to the engine.
		function save() {
			for (const list of [audio, video]) {
				for (const codec of list.getAll())
					codec.core.save()
			}
		}
		// An installed codec leaves the downloadable list for the video one.
		function reloadVideo() {
			video.reload()
			downloadable.reload()
		}
	}
	// What the question on leaving saves or discards.
	QtObject {
		id: edits

		readonly property bool isSaved: SettingsCpp.isSaved

		function save() {
			codecs.save()
			SettingsCpp.save()
		}
		function undo() {
			SettingsCpp.undo()
		}
	}
	Connections {
		target: SettingsCpp
		function onChangesSaved() {
			codecs.save()
		}
	}
}
