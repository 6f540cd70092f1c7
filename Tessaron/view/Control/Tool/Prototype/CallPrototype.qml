import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import LoginPageCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// Sandbox: the call list and current call, account presence and login, placing a call, call state and errors.
Window {
	id: mainItem

	property var call
	property var callState: call ? call.core.state : false
	// The SIP domain appended to the typed user name.
	property string sipDomain: "sip.example.org"
	property var haveAccount: UtilsCpp.haveAccount()

	width: 800
	height: 400
	visible: true
	onCallChanged: console.log("New Call:" + call)
	onCallStateChanged: console.log("State:" + callState)
	onWidthChanged: console.log(width)
	onClosing: {
		accountStatus.defaultAccount = null
		gc()
	}
	Component.onDestruction: gc()

	Connections {
		target: mainItem.haveAccount
		function onValueChanged(value) {
			console.log("HaveAccount: " + value)
			stackView.replace(value ? accountList : loginForm)
		}
	}
	Component {
		id: loginForm
		LoginForm {}
	}
	Component {
		id: accountList
		ListView {
			model: AccountProxy {}
			delegate: Rectangle {
				width: 250
				height: 20
				color: "#11111111"
				Text {
					text: modelData.core.identityAddress
				}
			}
		}
	}

	RowLayout {
		anchors.fill: parent
		Rectangle {
			Layout.preferredWidth: 200
			Layout.fillHeight: true
			color: "gray"
			opacity: 0.2
			ListView {
				id: callList
				anchors.fill: parent
				model: CallProxy {
					id: callProxy
					onCountChanged: console.log("count:" + count)
				}
				delegate: RectangleTest {
					width: callList.width
					height: 40
					Text {
						text: modelData.core.remoteAddress
						Component.onCompleted: console.log(text)
						onTextChanged: console.log(text)
					}
					MouseArea {
						anchors.fill: parent
						onClicked: callProxy.currentCall = modelData
					}
				}
			}
		}
		ColumnLayout {
			Layout.fillWidth: true
			Layout.fillHeight: true
			RowLayout {
				Control.StackView {
					id: stackView
					Layout.preferredWidth: 250
					Layout.preferredHeight: 250
				}
				Rectangle {
					id: accountStatus
					property var accountProxy: AccountProxy {
						onCountChanged: console.log("AccountCount:" + count)
						onDefaultAccountChanged: console.log("DefaultAccount:" + defaultAccount)
					}
					property var defaultAccount: accountProxy.defaultAccount
					property var state: accountProxy.count > 0 && defaultAccount && defaultAccount.core
						? defaultAccount.core.registrationState : LoginPageCpp.registrationState
					Layout.preferredWidth: 50
					Layout.preferredHeight: 50
					color: state === TessaronEnums.RegistrationState.Ok ? "green"
						: state === TessaronEnums.RegistrationState.Failed || state === TessaronEnums.RegistrationState.None
						  ? "red" : "orange"
					onStateChanged: console.log("State:" + state)
					MouseArea {
						anchors.fill: parent
						onClicked: {
							stackView.replace(loginForm)
							gc()
						}
					}
				}
				ColumnLayout {
					Text {
						text: "Username to call"
					}
					TextField {
						id: usernameToCall
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(250)
					}
					Button {
						text: "Call"
						onClicked: {
							var address = usernameToCall.text + "@" + mainItem.sipDomain
							console.log("Calling " + address)
							UtilsCpp.createCall(address)
							itemPrototype.component1 = pinkSquare
						}
					}
				}
			}
			Rectangle {
				Layout.fillWidth: true
				Layout.preferredHeight: 50
				color: !mainItem.call ? "red" : mainItem.callState === TessaronEnums.CallState.StreamsRunning ? "green"
					: mainItem.callState === TessaronEnums.CallState.Released ? "pink" : "orange"
				Rectangle {
					anchors.centerIn: parent
					color: "white"
					width: stateText.width
					height: stateText.height
					Text {
						id: stateText
						text: "State:" + (mainItem.call && mainItem.callState ? mainItem.callState : "None")
					}
				}
			}
			Text {
				id: errorText
				color: "red"
				Connections {
					target: mainItem.call ? mainItem.call.core : null
					function onLastErrorMessageChanged() {
						errorText.text = mainItem.call.core.lastErrorMessage
					}
				}
			}
			ItemPrototype {
				id: itemPrototype
				Layout.fillWidth: true
				Layout.fillHeight: true
			}
			Item {
				Layout.fillWidth: true
				Layout.fillHeight: true
			}
		}
	}
	Component {
		id: pinkSquare
		Rectangle {
			width: 100
			height: 100
			color: "pink"
		}
	}
}
