import QtQuick
import Tessaron
import UtilsCpp

// Sandbox: the account list with asynchronous display names and a writable account picture.
ListView {
	id: mainItem

	function printObject(o) {
		if (!o)
			return "Empty"
		var out = ""
		for (var key in o)
			out += key + ": " + o[key] + "\n"
		return out
	}

	model: AccountProxy {}
	delegate: Rectangle {
		id: row
		property var account: modelData.core
		property var displayName: UtilsCpp.getDisplayName(account.identityAddress)
		property int clicks: 0
		width: mainItem.width
		height: 50
		Row {
			anchors.fill: parent
			Image {
				width: 50
				height: 50
				source: row.account.pictureUri
			}
			Text {
				text: row.displayName.value
				onTextChanged: console.log("[ProtoAccounts] Async account displayName: " + row.account.identityAddress
					+ " => " + text)
			}
			Text {
				text: row.account.registrationState === TessaronEnums.RegistrationState.Ok ? "Online"
					: row.account.registrationState === TessaronEnums.RegistrationState.Failed ? "Error"
					: row.account.registrationState === TessaronEnums.RegistrationState.Progress
					  || row.account.registrationState === TessaronEnums.RegistrationState.Refreshing ? "Connecting"
					: "Offline"
			}
		}
		MouseArea {
			anchors.fill: parent
			onClicked: {
				++row.clicks
				row.account.pictureUri = row.clicks % 2 === 0 ? AppIcons.loginImage : AppIcons.eyeShow
				console.log(mainItem.printObject(row))
				console.debug("[ProtoAccounts] Account Select: " + [row.account.contactAddress,
					row.account.identityAddress, row.account.pictureUri, row.account.registrationState].join(" / "))
			}
		}
	}
}
