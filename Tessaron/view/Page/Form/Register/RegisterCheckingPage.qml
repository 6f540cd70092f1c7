import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import RegisterPageCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The last step of an account creation: the four-digit code the service sent by e-mail or SMS, typed or pasted
// into four cells and handed to the host (sendCode) when the fourth cell receives its digit, which has it checked.
// One check runs at a time. The service sends the code again on request.
LoginLayout {
	id: mainItem

	property bool registerWithEmail: false
	property string address: ""
	property string sipIdentityAddress: ""
	property string code: ""
	property alias errorMessage: codeItemLayout.errorMessage
	// Set while a sent code waits for its answer: further sends are ignored meanwhile.
	property bool requestPending: false
	// A Control key is held, as the cells see it (their Ctrl+V spreads the clipboard over the cells).
	property bool ctrlIsPressed: false
	// Set while a new code is being asked for.
	property bool resendPending: false
	readonly property string addressKind: registerWithEmail ? qsTr("email") : qsTr("phone_number")

	signal returnToRegister
	signal linkingSucceed
	signal sendCode(string code)

	onCtrlIsPressedChanged: console.debug("ctrl is pressed", ctrlIsPressed)

	function send() {
		if (requestPending)
			return
		requestPending = true
		sendCode(code)
		code = ""
	}
	function resendCode() {
		console.debug("[RegisterCheckingPage] User: Resend code")
		resendPending = true
		RegisterPageCpp.resendCode(registerWithEmail, address, sipIdentityAddress)
	}
	function showFailure(message) {
		requestPending = false
		errorMessage = ""
		errorMessage = message.length > 0 ? message : qsTr("assistant_register_error_code")
	}

	Connections {
		target: RegisterPageCpp
		function onLinkingNewAccountWithCodeSucceed() {
			mainItem.requestPending = false
			mainItem.linkingSucceed()
		}
		function onLinkingNewAccountWithCodeFailed(errorMessage) {
			mainItem.showFailure(errorMessage)
		}
		function onCodeResent() {
			mainItem.resendPending = false
			UtilsCpp.showInformationPopup(qsTr("assistant_account_creation_code_resent_title"),
				qsTr("assistant_account_creation_code_resent_message").arg(Utils.escapeHtml(mainItem.address)), true)
		}
		function onResendCodeFailed(errorMessage) {
			mainItem.resendPending = false
			mainItem.errorMessage = ""
			mainItem.errorMessage = errorMessage
		}
	}

	titleContent: [
		RowLayout {
			Layout.leftMargin: Utils.getSizeWithScreenRatio(119)
			spacing: Utils.getSizeWithScreenRatio(21)
			Button {
				id: backButton
				objectName: "backButton"
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
				icon.source: AppIcons.leftArrow
				icon.width: Utils.getSizeWithScreenRatio(24)
				icon.height: Utils.getSizeWithScreenRatio(24)
				style: ButtonStyle.noBackground()
				Accessible.name: qsTr("return_accessible_name")
				onClicked: {
					console.debug("[RegisterCheckingPage] User: return to register")
					mainItem.returnToRegister()
				}
			}
			EffectImage {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(34)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(34)
				imageSource: AppIcons.profile
				colorizationColor: DefaultStyle.main2_600
			}
			Text {
				objectName: "title"
				text: qsTr("confirm_register_title").arg(mainItem.addressKind)
				font.pixelSize: Typography.h1.pixelSize
				font.weight: Typography.h1.weight
				wrapMode: Text.NoWrap
				scaleLettersFactor: 1.1
			}
		},
		Item {
			Layout.fillWidth: true
		}
	]

	centerContent: [
		ColumnLayout {
			anchors.left: parent.left
			anchors.top: parent.top
			anchors.leftMargin: Utils.getSizeWithScreenRatio(127)
			spacing: Utils.getSizeWithScreenRatio(104)
			Text {
				objectName: "explanation"
				textFormat: Text.RichText
				text: qsTr("assistant_account_creation_confirmation_explanation").arg(mainItem.addressKind).arg(
					Utils.escapeHtml(mainItem.address))
				font.bold: true
				font.pixelSize: Typography.h3.pixelSize
				font.weight: Typography.h3.weight
				color: DefaultStyle.main2_700
			}
			FormItemLayout {
				id: codeItemLayout
				objectName: "codeItemLayout"
				errorTextTopMargin: Utils.getSizeWithScreenRatio(5)
				enableErrorText: true
				contentItem: RowLayout {
					spacing: Utils.getSizeWithScreenRatio(45)
					Repeater {
						id: repeater
						objectName: "codeCells"
						signal pasteRequested(string text)
						model: 4
						DigitInput {
							id: cell
							required property int index
							objectName: "digit" + index
							Layout.preferredWidth: width
							Layout.preferredHeight: height
							isError: codeItemLayout.errorMessage.length > 0
							onTextChanged: {
								console.debug("text edited", text)
								if (text.length > 0) {
									var digits = ""
									for (var i = 0; i < repeater.count; ++i)
										digits += repeater.itemAt(i) ? repeater.itemAt(i).text : ""
									mainItem.code = digits
									if (index < repeater.count - 1)
										nextItemInFocusChain(true).forceActiveFocus()
									else
										mainItem.send()
								} else if (index > 0) {
									nextItemInFocusChain(false).forceActiveFocus()
								}
							}
							Connections {
								target: repeater
								function onPasteRequested(pasted) {
									console.debug("paste requested", pasted[cell.index])
									if (UtilsCpp.isInteger(pasted) && cell.index < pasted.length
										&& cell.text !== pasted[cell.index])
										cell.text = pasted[cell.index]
								}
							}
							Keys.onPressed: event => {
								// The key's own modifiers tell, also after a release of Control outside the cells.
								mainItem.ctrlIsPressed = event.key === Qt.Key_Control
									|| (event.modifiers & Qt.ControlModifier) !== 0
								if (event.key === Qt.Key_Backspace && text.length === 0) {
									nextItemInFocusChain(false).forceActiveFocus()
									event.accepted = true
								} else if (event.key === Qt.Key_V && mainItem.ctrlIsPressed) {
									var clipboard = UtilsCpp.getClipboardText()
									console.debug("paste", clipboard)
									repeater.pasteRequested(clipboard)
									event.accepted = false
								}
							}
							Keys.onReleased: event => {
								if (event.key === Qt.Key_Control) {
									mainItem.ctrlIsPressed = false
									event.accepted = true
								}
							}
						}
					}
				}
			}
			RowLayout {
				spacing: Utils.getSizeWithScreenRatio(20)
				Text {
					text: qsTr("assistant_account_creation_confirmation_did_not_receive_code")
					color: DefaultStyle.main2_700
					font.pixelSize: Typography.p1.pixelSize
					font.weight: Typography.p1.weight
				}
				BigButton {
					objectName: "resendCodeButton"
					style: ButtonStyle.secondary()
					text: qsTr("assistant_account_creation_confirmation_resend_code")
					enabled: !mainItem.resendPending
					onClicked: mainItem.resendCode()
				}
			}
		},
		Image {
			anchors.top: parent.top
			anchors.right: parent.right
			anchors.topMargin: Utils.getSizeWithScreenRatio(140)
			anchors.rightMargin: Utils.getSizeWithScreenRatio(97)
			width: Utils.getSizeWithScreenRatio(477)
			height: Utils.getSizeWithScreenRatio(345)
			fillMode: Image.PreserveAspectFit
			source: AppIcons.verif_page_image
		}
	]
}
