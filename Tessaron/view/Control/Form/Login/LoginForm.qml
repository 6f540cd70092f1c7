import QtQuick
import QtQuick.Layouts
import Tessaron
import LoginPageCpp
import ConstantsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The user name and password form of the provider's own SIP service. It checks that both fields are filled, hands
// them to the login controller, shows a busy log-in button until the controller reports the end of the attempt,
// and shows the error the controller reports under the password. One attempt runs at a time.
ColumnLayout {
	id: mainItem

	spacing: Utils.getSizeWithScreenRatio(8)

	FormItemLayout {
		id: username
		objectName: "username"
		Layout.preferredWidth: Utils.getSizeWithScreenRatio(346)
		label: qsTr("username")
		mandatory: true
		enableErrorText: true
		contentItem: TextField {
			id: usernameEdit
			objectName: "usernameEdit"
			width: parent.width
			height: Utils.getSizeWithScreenRatio(49)
			isError: username.errorTextVisible || (errorText.isVisible && text.length > 0)
			Accessible.name: qsTr("mandatory_field_accessible_name").arg(qsTr("username"))
			onAccepted: passwordEdit.forceActiveFocus()
		}
	}
	Item {
		Layout.preferredHeight: password.implicitHeight
		FormItemLayout {
			id: password
			objectName: "password"
			width: Utils.getSizeWithScreenRatio(346)
			label: qsTr("password")
			mandatory: true
			enableErrorText: true
			contentItem: TextField {
				id: passwordEdit
				objectName: "passwordEdit"
				width: parent.width
				height: Utils.getSizeWithScreenRatio(49)
				hidden: true
				isError: password.errorTextVisible || (errorText.isVisible && text.length > 0)
				Accessible.name: qsTr("password")
				onAccepted: connectionButton.trigger()
			}
			// The controller's error, on the password's own error line.
			TemporaryText {
				id: errorText
				objectName: "loginErrorText"
				// Kept until the user signs in again.
				lasting: true
				anchors.left: parent.left
				anchors.bottom: parent.bottom
			}
		}
	}
	RowLayout {
		Layout.topMargin: Utils.getSizeWithScreenRatio(7)
		spacing: Utils.getSizeWithScreenRatio(29)
		BigButton {
			id: connectionButton
			objectName: "connectionButton"

			// Sends the log-in request, unless one is running: the password field's Enter stays live meanwhile.
			function trigger() {
				if (!enabled)
					return
				username.errorMessage = ""
				password.errorMessage = ""
				errorText.text = ""
				if (usernameEdit.text.length === 0 || passwordEdit.text.length === 0) {
					if (usernameEdit.text.length === 0)
						username.errorMessage = qsTr("assistant_account_login_missing_username")
					if (passwordEdit.text.length === 0)
						password.errorMessage = qsTr("assistant_account_login_missing_password")
					return
				}
				LoginPageCpp.login(usernameEdit.text, passwordEdit.text)
				enabled = false
				connectionButtonContent.currentIndex = 1
			}
			function setIdle() {
				enabled = true
				connectionButtonContent.currentIndex = 0
			}

			style: ButtonStyle.main()
			Accessible.name: qsTr("assistant_account_login")
			onPressed: trigger()

			contentItem: StackLayout {
				id: connectionButtonContent
				objectName: "connectionButtonContent"
				currentIndex: 0
				Text {
					text: qsTr("assistant_account_login")
					horizontalAlignment: Text.AlignHCenter
					verticalAlignment: Text.AlignVCenter
					color: DefaultStyle.grey_0
					font.pixelSize: Typography.b1.pixelSize
					font.weight: Typography.b1.weight
				}
				BusyIndicator {
					implicitWidth: connectionButtonContent.height
					implicitHeight: connectionButtonContent.height
					Layout.fillWidth: false
					Layout.fillHeight: false
					Layout.alignment: Qt.AlignCenter
					indicatorColor: DefaultStyle.grey_0
					indicatorWidth: Utils.getSizeWithScreenRatio(25)
				}
			}

			Connections {
				target: LoginPageCpp
				function onRegistrationStateChanged() {
					if (LoginPageCpp.registrationState !== TessaronEnums.RegistrationState.Progress)
						connectionButton.setIdle()
				}
				function onErrorMessageChanged() {
					connectionButton.setIdle()
					if (usernameEdit.text.length > 0 || passwordEdit.text.length > 0)
						errorText.setText(LoginPageCpp.errorMessage)
				}
			}
		}
		SmallButton {
			id: forgottenButton
			objectName: "forgottenButton"
			style: ButtonStyle.noBackground()
			text: qsTr("assistant_forgotten_password")
			underline: true
			onClicked: Qt.openUrlExternally(ConstantsCpp.PasswordRecoveryUrl)
		}
	}
}
