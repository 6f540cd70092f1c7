import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The form of one LDAP directory. The fields are held by the directory's core until Save, which checks that the
// server address and the search base are given; the stored bind password is never shown, only what is typed.
AbstractSettingsLayout {
	id: mainItem
	objectName: "ldapSettings"

	property alias ldapGui: mainItem.model
	property bool isNew: false

	width: parent ? parent.width : 0
	topbarOptionalComponent: topBar
	contentModel: [{
			"title": qsTr("settings_contacts_ldap_title"),
			"subTitle": qsTr("settings_contacts_ldap_subtitle"),
			"contentComponent": ldapParametersComponent
		}]

	onSave: {
		if (ldapGui.core.isValid()) {
			ldapGui.core.save()
			UtilsCpp.showInformationPopup(qsTr("information_popup_success_title"),
				qsTr("settings_contacts_ldap_success_toast"), true, UtilsCpp.getMainWindow())
		} else {
			UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
				qsTr("settings_contacts_ldap_error_toast"), false, UtilsCpp.getMainWindow())
		}
	}

	Component {
		id: topBar
		RowLayout {
			spacing: Utils.getSizeWithScreenRatio(20)
			Button {
				objectName: "deleteLdapButton"
				visible: !mainItem.isNew
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(38)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(38)
				style: ButtonStyle.noBackground()
				icon.source: AppIcons.trashCan
				icon.width: Utils.getSizeWithScreenRatio(30)
				icon.height: Utils.getSizeWithScreenRatio(30)
				Accessible.name: qsTr("delete_ldap_server_accessible_name")
				onClicked: UtilsCpp.getMainWindow().showConfirmationLambdaPopup("",
					qsTr("settings_contacts_ldap_delete_confirmation_message"), "", function (confirmed) {
						if (confirmed) {
							mainItem.ldapGui.core.remove()
							mainItem.container.pop(Control.StackView.Immediate)
						}
					})
			}
		}
	}

	Component {
		id: ldapParametersComponent
		ColumnLayout {
			// A text field of the form, bound to one property of the directory.
			component LdapField: DecoratedTextField {
				Layout.fillWidth: true
				propertyOwnerGui: mainItem.ldapGui
				toValidate: true
			}
			// A field of a whole number: decimal digits only.
			component LdapNumberField: LdapField {
				validator: RegularExpressionValidator {
					regularExpression: /[0-9]+/
				}
			}

			spacing: Utils.getSizeWithScreenRatio(20)
			Layout.leftMargin: Utils.getSizeWithScreenRatio(64)
			Layout.topMargin: Utils.getSizeWithScreenRatio(20)
			Layout.rightMargin: Utils.getSizeWithScreenRatio(44)

			LdapField {
				objectName: "serverUrlField"
				propertyName: "serverUrl"
				title: qsTr("settings_contacts_ldap_server_url_title")
			}
			LdapField {
				objectName: "bindDnField"
				propertyName: "bindDn"
				title: qsTr("settings_contacts_ldap_bind_dn_title")
			}
			LdapField {
				objectName: "passwordField"
				propertyName: "password"
				hidden: true
				title: qsTr("settings_contacts_ldap_password_title")
			}
			// Where the password is kept.
			Text {
				objectName: "passwordStorageText"
				Layout.fillWidth: true
				text: qsTr("settings_contacts_ldap_password_storage_message")
				wrapMode: Text.WordWrap
				font: Typography.p1
				color: DefaultStyle.main2_600
			}
			SwitchSetting {
				objectName: "tlsSwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_contacts_ldap_use_tls_title")
				propertyName: "tls"
				propertyOwnerGui: mainItem.ldapGui
			}
			LdapField {
				objectName: "baseObjectField"
				propertyName: "baseObject"
				title: qsTr("settings_contacts_ldap_search_base_title")
			}
			LdapField {
				objectName: "filterField"
				propertyName: "filter"
				title: qsTr("settings_contacts_ldap_search_filter_title")
			}
			LdapNumberField {
				objectName: "limitField"
				propertyName: "limit"
				title: qsTr("settings_contacts_ldap_max_results_title")
			}
			LdapNumberField {
				objectName: "delayField"
				propertyName: "delay"
				title: qsTr("settings_contacts_ldap_request_delay_title")
			}
			LdapNumberField {
				objectName: "timeoutField"
				propertyName: "timeout"
				title: qsTr("settings_contacts_ldap_request_timeout_title")
			}
			LdapNumberField {
				objectName: "minCharactersField"
				propertyName: "minCharacters"
				title: qsTr("settings_contacts_ldap_min_characters_title")
			}
			LdapField {
				objectName: "nameAttributeField"
				propertyName: "nameAttribute"
				title: qsTr("settings_contacts_ldap_name_attributes_title")
			}
			LdapField {
				objectName: "sipAttributeField"
				propertyName: "sipAttribute"
				title: qsTr("settings_contacts_ldap_sip_attributes_title")
			}
			LdapField {
				objectName: "sipDomainField"
				propertyName: "sipDomain"
				title: qsTr("settings_contacts_ldap_sip_domain_title")
			}
			SwitchSetting {
				objectName: "debugSwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_contacts_ldap_debug_title")
				propertyName: "debug"
				propertyOwnerGui: mainItem.ldapGui
			}
		}
	}
}
