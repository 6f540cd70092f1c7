import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The contact settings: the LDAP directories (switchable) and the CardDAV address book, each opening its form on
// this section's stack; Save saves every listed entry. Each "Add" starts a new entry of its own, so that adding a
// second directory in one visit never overwrites the first.
AbstractSettingsLayout {
	id: mainItem
	objectName: "contactsSettings"

	readonly property string layoutsPath: "qrc:/qt/qml/Tessaron/view/Page/Layout/Settings"

	function layoutUrl(name) {
		return layoutsPath + "/" + name + ".qml"
	}
	function createGuiObject(name) {
		return Qt.createQmlObject("import Tessaron; " + name + "Gui{}", mainItem)
	}

	width: parent ? parent.width : 0
	contentModel: [{
			"title": qsTr("settings_contacts_ldap_title"),
			"subTitle": qsTr("settings_contacts_ldap_subtitle"),
			"contentComponent": ldapParametersComponent,
			"hideTopMargin": true
		}, {
			"title": qsTr("settings_contacts_carddav_title"),
			"subTitle": qsTr("settings_contacts_carddav_subtitle"),
			"contentComponent": cardDavParametersComponent,
			"hideTopMargin": true
		}]

	Component {
		id: ldapParametersComponent
		ContactsSettingsProviderLayout {
			id: ldapList
			objectName: "ldapList"
			addText: qsTr("settings_contacts_add_ldap_server_title")
			editText: qsTr("settings_contacts_edit_ldap_server_title")
			accessibleEditButtonText: qsTr("edit_ldap_server_accessible_name")
			accessibleUseButtonText: qsTr("use_ldap_server_accessible_name")
			proxyModel: LdapProxy {}
			newItemGui: mainItem.createGuiObject("Ldap")
			settingsLayout: mainItem.layoutUrl("LdapSettingsLayout")
			owner: mainItem
			titleProperty: "serverUrl"
			supportsEnableDisable: true
			showAddButton: true
			// The entry handed to a form is replaced at once: the next "Add" starts from a new one.
			onNewItemOpened: newItemGui = mainItem.createGuiObject("Ldap")
			Connections {
				target: mainItem
				function onSave() {
					ldapList.save()
				}
			}
		}
	}
	Component {
		id: cardDavParametersComponent
		ContactsSettingsProviderLayout {
			id: carddavList
			objectName: "carddavList"
			addText: qsTr("settings_contacts_add_carddav_server_title")
			editText: qsTr("settings_contacts_edit_carddav_server_title")
			accessibleEditButtonText: qsTr("edit_cardav_server_accessible_name")
			accessibleUseButtonText: qsTr("use_cardav_server_accessible_name")
			proxyModel: CarddavProxy {
				onModelReset: {
					carddavList.showAddButton = rowCount() === 0
					carddavList.newItemGui = mainItem.createGuiObject("Carddav")
				}
			}
			newItemGui: mainItem.createGuiObject("Carddav")
			settingsLayout: mainItem.layoutUrl("CarddavSettingsLayout")
			owner: mainItem
			titleProperty: "displayName"
			Connections {
				target: mainItem
				function onSave() {
					carddavList.save()
				}
			}
		}
	}
}
