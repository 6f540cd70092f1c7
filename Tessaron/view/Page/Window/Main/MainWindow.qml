import QtQuick
import QtQuick.Controls.Basic as Control
import ".."

// The main window as the application core uses it: the program's name and logo, the toasts, and the
// confirmation dialog through which native code asks the user a question (RequestDialog).
AbstractWindow {
	id: mainWindow

	signal callCreated

	function showConfirmationPopup(request) {
		confirmationPopup.request = request
		confirmationPopup.open()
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
}
