import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The connection parameters of one account, held by the account's core until Save writes them into the engine;
// each value the engine refuses is reported by its own toast, then the rows show what the engine kept.
AbstractSettingsLayout {
	id: mainItem
	objectName: "accountParametersSettings"

	property alias account: mainItem.model

	width: parent ? parent.width : 0
	contentModel: [{
			"title": qsTr("settings_title"),
			"subTitle": "",
			"contentComponent": generalParametersComponent
		}, {
			"title": qsTr("settings_account_title"),
			"subTitle": "",
			"contentComponent": advancedParametersComponent
		}]

	onSave: account.core.save()

	Connections {
		target: mainItem.account ? mainItem.account.core : null
		function onSetValueFailed(error) {
			if (error.length > 0)
				UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), Utils.escapeHtml(error), false,
					UtilsCpp.getMainWindow())
		}
		function onIsSavedChanged() {
			console.info("saved changed", mainItem.account.core.isSaved)
			if (mainItem.account.core.isSaved)
				UtilsCpp.showInformationPopup(qsTr("information_popup_success_title"),
					qsTr("contact_editor_saved_changes_toast"), true, UtilsCpp.getMainWindow())
		}
	}

	// A text row of the account's core; `follows` keeps it in step with its property (an undo, the reload after
	// Save), so that a refused value gives way to what the engine kept.
	component AccountField: DecoratedTextField {
		id: field
		property bool follows: true
		readonly property var core: mainItem.account ? mainItem.account.core : null
		function follow() {
			var shown = textOf(core[propertyName])
			if (text !== shown)
				text = shown
		}
		Layout.fillWidth: true
		propertyOwnerGui: mainItem.account
		toValidate: true
		Component.onCompleted: {
			if (follows && core)
				core[propertyName + "Changed"].connect(follow)
		}
		Component.onDestruction: {
			if (follows && core)
				core[propertyName + "Changed"].disconnect(follow)
		}
	}
	component AccountSwitch: SwitchSetting {
		Layout.fillWidth: true
		propertyOwnerGui: mainItem.account
	}

	Component {
		id: generalParametersComponent
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(20)
			AccountField {
				objectName: "mwiServerAddressField"
				propertyName: "mwiServerAddress"
				title: qsTr("account_settings_mwi_uri_title")
				tooltip: qsTr("mwi_server_address_tooltip")
				isValid: function (text) {
					return text.length === 0 || text[text.length - 1] !== "."
				}
			}
			AccountField {
				objectName: "voicemailAddressField"
				propertyName: "voicemailAddress"
				title: qsTr("account_settings_voicemail_uri_title")
				tooltip: qsTr("voicemail_address_tooltip")
			}
		}
	}
	Component {
		id: advancedParametersComponent
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(20)
			AccountField {
				objectName: "registrarUriField"
				propertyName: "registrarUri"
				title: qsTr("account_settings_registrar_uri_title")
			}
			AccountField {
				objectName: "outboundProxyUriField"
				propertyName: "outboundProxyUri"
				title: qsTr("account_settings_sip_proxy_url_title")
				tooltip: qsTr("login_proxy_server_url_tooltip")
			}
			AccountField {
				objectName: "stunServerField"
				propertyName: "stunServer"
				title: qsTr("account_settings_stun_server_url_title")
			}
			AccountSwitch {
				objectName: "iceSwitch"
				titleText: qsTr("account_settings_enable_ice_title")
				propertyName: "iceEnabled"
			}
			// The relay: its server (the scheme chooses UDP or TLS; the account refuses anything else on save), its
			// user, and a password the engine keeps in the desktop's keyring (without one, in the configuration file)
			// and never shows again.
			AccountField {
				objectName: "turnServerField"
				propertyName: "turnServer"
				title: qsTr("account_settings_turn_server_url_title")
				tooltip: qsTr("account_settings_turn_server_url_tooltip")
			}
			AccountField {
				objectName: "turnUsernameField"
				propertyName: "turnUsername"
				title: qsTr("account_settings_turn_username_title")
			}
			AccountField {
				objectName: "turnPasswordField"
				propertyName: "turnPassword"
				title: qsTr("account_settings_turn_password_title")
				hidden: true
				useTitleAsPlaceHolder: !(core && core.turnPasswordKnown)
				// Where the password is: the keyring, or the file while the keyring cannot keep it.
				placeHolder: core && core.keyringError.length > 0
					? qsTr("account_settings_turn_password_file_placeholder")
					: qsTr("account_settings_turn_password_kept_placeholder")
			}
			// Said only for an account that keeps a TURN password, and in plain words (the bus's own reason is in
			// the log): a password the keyring could not keep is in the file; one it could not give is not known,
			// until the keyring is unlocked or the password typed again.
			Text {
				objectName: "keyringErrorText"
				readonly property var core: mainItem.account ? mainItem.account.core : null
				Layout.fillWidth: true
				visible: text.length > 0
				text: !core || core.keyringError.length === 0 ? ""
					: core.turnPasswordKnown ? qsTr("account_settings_turn_password_no_keyring_message")
					: core.keyringLocked ? qsTr("account_settings_turn_password_keyring_locked_message")
					: qsTr("account_settings_turn_password_no_keyring_unknown_message")
				wrapMode: Text.WordWrap
				font: Typography.p1
				color: DefaultStyle.danger_500_main
			}
			AccountSwitch {
				objectName: "avpfSwitch"
				titleText: qsTr("account_settings_avpf_title")
				propertyName: "avpfEnabled"
			}
			AccountSwitch {
				objectName: "bundleModeSwitch"
				titleText: qsTr("account_settings_bundle_mode_title")
				propertyName: "bundleModeEnabled"
			}
			// Whole seconds written in decimal digits, from 1 up to about 31 years (the integer's range).
			AccountField {
				objectName: "expireField"
				propertyName: "expire"
				title: qsTr("account_settings_expire_title")
				canBeEmpty: false
				isValid: function (text) {
					return /^[0-9]{1,9}$/.test(text) && parseInt(text, 10) > 0
				}
			}
			AccountField {
				objectName: "conferenceFactoryUriField"
				propertyName: "conferenceFactoryAddress"
				title: qsTr("account_settings_conference_factory_uri_title")
			}
			AccountField {
				objectName: "audioVideoConfUriField"
				propertyName: "audioVideoConferenceFactoryAddress"
				title: qsTr("account_settings_audio_video_conference_factory_uri_title")
			}
			AccountField {
				objectName: "veskServerUrlField"
				propertyName: "veskServerUrl"
				title: qsTr("account_settings_vesk_server_url_title")
			}
			AccountField {
				objectName: "ccmpServerUrlField"
				propertyName: "ccmpServerUrl"
				title: qsTr("account_settings_ccmp_server_url_title")
				follows: false
			}
			// The server files sent in conversations go to: the program's one, written at once.
			DecoratedTextField {
				objectName: "fileTransferServerUrlField"
				Layout.fillWidth: true
				propertyName: "fileTransferServerUrl"
				propertyOwner: SettingsCpp
				title: qsTr("account_settings_file_transfer_server_url_title")
				toValidate: true
			}
		}
	}
}
