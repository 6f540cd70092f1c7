import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The form of the CardDAV address book. Save checks the display name and the server address, then saves and
// synchronises the book; the result of the synchronisation comes back as a toast while the form is open.
AbstractSettingsLayout {
	id: mainItem
	objectName: "carddavSettings"

	property alias carddavGui: mainItem.model
	property bool isNew: false

	width: parent ? parent.width : 0
	topbarOptionalComponent: topBar
	contentModel: [{
			"title": qsTr("settings_contacts_carddav_title"),
			"subTitle": qsTr("settings_contacts_carddav_subtitle"),
			"contentComponent": carddavParametersComponent
		}]

	onSave: {
		if (carddavGui.core.isValid())
			carddavGui.core.save()
		else
			UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
				qsTr("settings_contacts_carddav_popup_invalid_error"), false, UtilsCpp.getMainWindow())
	}

	Connections {
		target: mainItem.carddavGui ? mainItem.carddavGui.core : null
		function onSaved(success, message) {
			if (success)
				UtilsCpp.showInformationPopup(qsTr("information_popup_synchronization_success_title"),
					qsTr("settings_contacts_carddav_synchronization_success_message"), true,
					UtilsCpp.getMainWindow())
			else
				UtilsCpp.showInformationPopup(qsTr("settings_contacts_carddav_popup_synchronization_error_title"),
					qsTr("settings_contacts_carddav_popup_synchronization_error_message").arg(
						Utils.escapeHtml(message)), false, UtilsCpp.getMainWindow())
		}
	}

	Component {
		id: topBar
		RowLayout {
			spacing: Utils.getSizeWithScreenRatio(20)
			BigButton {
				objectName: "deleteCarddavButton"
				visible: !mainItem.isNew
				style: ButtonStyle.noBackground()
				icon.source: AppIcons.trashCan
				icon.width: Utils.getSizeWithScreenRatio(32)
				icon.height: Utils.getSizeWithScreenRatio(32)
				Accessible.name: qsTr("settings_contacts_delete_carddav_server_title")
				onClicked: UtilsCpp.getMainWindow().showConfirmationLambdaPopup("",
					qsTr("settings_contacts_delete_carddav_server_title"), "", function (confirmed) {
						if (confirmed) {
							mainItem.carddavGui.core.remove()
							mainItem.container.pop(Control.StackView.Immediate)
						}
					})
			}
		}
	}

	Component {
		id: carddavParametersComponent
		ColumnLayout {
			component CarddavField: DecoratedTextField {
				Layout.fillWidth: true
				propertyOwnerGui: mainItem.carddavGui
				toValidate: true
			}

			spacing: Utils.getSizeWithScreenRatio(20)
			Layout.leftMargin: Utils.getSizeWithScreenRatio(64)
			Layout.topMargin: Utils.getSizeWithScreenRatio(20)
			Layout.rightMargin: Utils.getSizeWithScreenRatio(44)

			// A password or a realm without user name is refused by name under the user name. The realm may stay
			// empty: the server's challenge tells it.
			Connections {
				target: mainItem.carddavGui ? mainItem.carddavGui.core : null
				function onCredentialsErrorChanged() {
					usernameField.errorMessage = mainItem.carddavGui.core.usernameError
				}
			}

			CarddavField {
				objectName: "displayNameField"
				propertyName: "displayName"
				canBeEmpty: false
				title: qsTr("sip_address_display_name")
			}
			CarddavField {
				objectName: "uriField"
				propertyName: "uri"
				canBeEmpty: false
				title: qsTr("settings_contacts_carddav_server_url_title")
			}
			CarddavField {
				objectName: "usernameField"
				propertyName: "username"
				id: usernameField
				title: qsTr("username")
			}
			CarddavField {
				objectName: "passwordField"
				propertyName: "password"
				hidden: true
				title: qsTr("password")
			}
			// Where the password is kept.
			Text {
				objectName: "passwordStorageText"
				Layout.fillWidth: true
				text: qsTr("settings_contacts_carddav_password_storage_message")
				wrapMode: Text.WordWrap
				font: Typography.p1
				color: DefaultStyle.main2_600
			}
			CarddavField {
				objectName: "realmField"
				propertyName: "realm"
				title: qsTr("settings_contacts_carddav_realm_title")
			}
			SwitchSetting {
				objectName: "storeNewFriendsSwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_contacts_carddav_use_as_default_title")
				propertyName: "storeNewFriendsInIt"
				propertyOwnerGui: mainItem.carddavGui
			}
		}
	}
}
