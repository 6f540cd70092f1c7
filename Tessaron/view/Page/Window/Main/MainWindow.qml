import QtQuick
import QtQuick.Controls.Basic as Control
import ".."

// The main window as the application core uses it: the program's name and logo, the toasts, the confirmation
// dialog through which native code asks the user a question (RequestDialog), and the password dialog of an
// account whose server asks again for its credentials.
AbstractWindow {
	id: mainWindow

	signal callCreated

	function showConfirmationPopup(request) {
		confirmationPopup.request = request
		confirmationPopup.open()
	}

	// The password goes back through callback.cb(password); one dialog at a time.
	function reauthenticateAccount(identity, domain, callback) {
		if (authenticationPopup.opened)
			return
		authenticationPopup.callback = callback
		authenticationPopup.identity = identity + "@" + domain
		passwordField.text = ""
		authenticationPopup.open()
	}

	function openMainPage(connectionSucceed) {
		if (connectionSucceed)
			showInformationPopup(qsTr("information_popup_connexion_succeed_title"), "", true)
	}

	width: 1024
	height: 700
	minimumWidth: 640
	minimumHeight: 480
	title: applicationName
	color: "#FAFEFF"

	Column {
		anchors.centerIn: parent
		spacing: 16
		Image {
			anchors.horizontalCenter: parent.horizontalCenter
			source: "image://internal/logo.svg"
			sourceSize.width: 128
			sourceSize.height: 128
		}
		Text {
			anchors.horizontalCenter: parent.horizontalCenter
			text: applicationName
			font.pixelSize: 28
			color: "#22334D"
		}
	}

	Control.Dialog {
		id: confirmationPopup
		objectName: "confirmationPopup"

		property var request: null

		// The request goes with the answer: native code releases it then.
		function answer(result) {
			var pending = request
			request = null
			close()
			if (pending)
				pending.result(result)
		}

		anchors.centerIn: parent
		width: Math.min(480, mainWindow.width - 32)
		modal: true
		closePolicy: Control.Popup.CloseOnEscape
		// Closed another way than by its buttons: the question is declined.
		onClosed: if (request) answer(0)

		contentItem: Column {
			spacing: 12
			Text {
				width: parent.width
				text: confirmationPopup.request ? confirmationPopup.request.message : ""
				wrapMode: Text.Wrap
				font.bold: true
			}
			Text {
				objectName: "confirmationDetails"
				width: parent.width
				text: confirmationPopup.request ? confirmationPopup.request.details : ""
				wrapMode: Text.WrapAnywhere
				textFormat: Text.PlainText
			}
		}
		footer: Row {
			spacing: 8
			padding: 12
			layoutDirection: Qt.RightToLeft
			Control.Button {
				objectName: "confirmButton"
				text: qsTr("dialog_confirm")
				onClicked: confirmationPopup.answer(1)
			}
			Control.Button {
				objectName: "cancelButton"
				text: qsTr("dialog_cancel")
				onClicked: confirmationPopup.answer(0)
			}
		}
	}

	Control.Dialog {
		id: authenticationPopup
		objectName: "authenticationPopup"

		property var callback: null
		property string identity

		// The callback object goes with the dialog.
		function finish(password) {
			var pending = callback
			callback = null
			close()
			if (!pending)
				return
			if (password !== undefined)
				pending.cb(password)
			pending.destroy()
		}

		anchors.centerIn: parent
		width: Math.min(420, mainWindow.width - 32)
		modal: true
		closePolicy: Control.Popup.CloseOnEscape
		onClosed: if (callback) finish()

		contentItem: Column {
			spacing: 12
			Text {
				width: parent.width
				text: authenticationPopup.identity
				wrapMode: Text.WrapAnywhere
				font.bold: true
			}
			Control.TextField {
				id: passwordField
				objectName: "passwordField"
				width: parent.width
				echoMode: TextInput.Password
				onAccepted: authenticationPopup.finish(text)
			}
		}
		footer: Row {
			spacing: 8
			padding: 12
			layoutDirection: Qt.RightToLeft
			Control.Button {
				text: qsTr("dialog_confirm")
				onClicked: authenticationPopup.finish(passwordField.text)
			}
			Control.Button {
				text: qsTr("dialog_cancel")
				onClicked: authenticationPopup.finish()
			}
		}
	}
}
