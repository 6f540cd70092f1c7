import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// Asks again for the password of an account whose login failed. "Connection" hands the typed password once to the
// callback object (callback.cb(password)); Cancel and Escape close it without an answer. The dialog owns the
// callback object and destroys it with itself.
Dialog {
	id: mainItem

	property string identity: ""
	property string domain: ""
	readonly property string password: passwordEdit.text
	property var callback

	width: Utils.getSizeWithScreenRatio(637)
	horizontalPadding: Utils.getSizeWithScreenRatio(20)
	verticalPadding: Utils.getSizeWithScreenRatio(20)
	modal: true
	closePolicy: Control.Popup.NoAutoClose

	onAccepted: {
		if (callback)
			callback.cb(password)
		close()
	}
	onRejected: close()
	Component.onDestruction: {
		if (callback)
			callback.destroy()
	}

	content: ColumnLayout {
		spacing: Utils.getSizeWithScreenRatio(20)
		Text {
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(250)
			Layout.fillWidth: true
			Layout.alignment: Qt.AlignHCenter
			text: qsTr("account_settings_dialog_invalid_password_title")
			font.pixelSize: Typography.h3.pixelSize
			font.weight: Typography.h3.weight
			horizontalAlignment: Text.AlignHCenter
			wrapMode: Text.Wrap
		}
		Text {
			objectName: "authenticationMessage"
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(250)
			Layout.fillWidth: true
			Layout.alignment: Qt.AlignHCenter
			text: qsTr("account_settings_dialog_invalid_password_message").arg(mainItem.identity)
			font.pixelSize: Typography.h4.pixelSize
			font.weight: Typography.h4.weight
			horizontalAlignment: Text.AlignHCenter
			wrapMode: Text.Wrap
		}
		FormItemLayout {
			id: passwordItem
			objectName: "passwordItem"
			Layout.fillWidth: true
			label: qsTr("password")
			mandatory: true
			enableErrorText: true
			contentItem: TextField {
				id: passwordEdit
				objectName: "passwordEdit"
				width: parent.width
				hidden: true
				isError: passwordItem.errorTextVisible
				Accessible.name: qsTr("password")
				KeyNavigation.down: cancelButton
			}
		}
	}
	buttons: [
		MediumButton {
			id: cancelButton
			objectName: "cancelButton"
			Layout.topMargin: Utils.getSizeWithScreenRatio(10)
			text: qsTr("cancel")
			style: ButtonStyle.secondary()
			KeyNavigation.up: passwordEdit
			KeyNavigation.right: connectionButton
			onClicked: mainItem.rejected()
		},
		MediumButton {
			id: connectionButton
			objectName: "connectionButton"
			Layout.topMargin: Utils.getSizeWithScreenRatio(10)
			text: qsTr("assistant_account_login")
			style: ButtonStyle.main()
			KeyNavigation.up: passwordEdit
			KeyNavigation.right: cancelButton
			onClicked: {
				passwordItem.errorMessage = ""
				if (passwordEdit.text.length === 0) {
					passwordItem.errorMessage = qsTr("assistant_account_login_missing_password")
					return
				}
				mainItem.accepted()
			}
		}
	]
}
