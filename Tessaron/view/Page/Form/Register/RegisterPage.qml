import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import ConstantsCpp
import RegisterPageCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The onboarding page on which a user creates an account on the service, by phone number or by e-mail: it checks
// the form, hands it to the account-creation controller and shows the service's answers on the fields.
LoginLayout {
	id: mainItem

	readonly property string countryCode: phoneNumberInput.countryCode
	readonly property string phoneNumber: phoneNumberInput.phoneNumber
	readonly property string email: emailInput.text

	signal returnToLogin
	signal browserValidationRequested
	// The controller's answers that the main window acts on.
	signal tokenConversionSucceed
	signal newAccountCreationSucceed(bool withEmail, string address, string sipIdentityAddress)
	signal registerNewAccountFailed(string errorMessage)

	// The first failing check only is shown; nothing is sent then.
	function create() {
		if (usernameInput.text.length === 0) {
			console.debug("ERROR username")
			usernameItem.errorMessage = qsTr("assistant_account_create_missing_username_error")
		} else if (pwdInput.text.length === 0) {
			console.debug("ERROR password")
			passwordItem.errorMessage = qsTr("assistant_account_create_missing_password_error")
		} else if (pwdInput.text !== confirmPwdInput.text) {
			console.debug("ERROR confirm pwd")
			passwordItem.errorMessage = qsTr("assistant_account_create_confirm_password_error")
		} else if (bar.currentIndex === 0 && phoneNumberInput.phoneNumber.length === 0) {
			console.debug("ERROR phone number")
			phoneNumberInput.errorMessage = qsTr("assistant_account_create_missing_number_error")
		} else if (bar.currentIndex === 1 && emailInput.text.length === 0) {
			console.debug("ERROR email")
			emailItem.errorMessage = qsTr("assistant_account_create_missing_email_error")
		} else {
			console.debug("[RegisterPage] User: Call register")
			browserValidationRequested()
			if (bar.currentIndex === 0)
				RegisterPageCpp.registerNewAccount(usernameInput.text, pwdInput.text, "", phoneNumberInput.countryCode,
					phoneNumberInput.phoneNumber)
			else
				RegisterPageCpp.registerNewAccount(usernameInput.text, pwdInput.text, emailInput.text)
		}
	}
	function cancelRegistration() {
		console.debug("[RegisterPage] User: cancel the captcha wait")
		RegisterPageCpp.cancelRegistration()
	}
	function goBackToLogin() {
		console.debug("[RegisterPage] User: return")
		returnToLogin()
	}

	Connections {
		target: RegisterPageCpp
		function onErrorInField(field, errorMessage) {
			console.debug("set error message", errorMessage)
			if (field === "username")
				usernameItem.errorMessage = errorMessage
			else if (field === "password")
				passwordItem.errorMessage = errorMessage
			else if (field === "phone")
				phoneNumberInput.errorMessage = errorMessage
			else if (field === "email")
				emailItem.errorMessage = errorMessage
			else
				otherErrorText.setText(errorMessage)
		}
		function onRegisterNewAccountFailed(errorMessage) {
			console.debug("register failed", errorMessage)
			otherErrorText.setText(errorMessage)
			mainItem.registerNewAccountFailed(errorMessage)
		}
		function onTokenConversionSucceed() {
			mainItem.tokenConversionSucceed()
		}
		function onNewAccountCreationSucceed(withEmail, address, sipIdentityAddress) {
			mainItem.newAccountCreationSucceed(withEmail, address, sipIdentityAddress)
		}
	}

	titleContent: [
		RowLayout {
			Layout.leftMargin: Utils.getSizeWithScreenRatio(79)
			spacing: Utils.getSizeWithScreenRatio(21)
			BigButton {
				objectName: "backButton"
				style: ButtonStyle.noBackground()
				icon.source: AppIcons.leftArrow
				Accessible.name: qsTr("return_accessible_name")
				onClicked: mainItem.goBackToLogin()
			}
			EffectImage {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(34)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(34)
				imageSource: AppIcons.profile
				colorizationColor: DefaultStyle.main2_600
			}
			Text {
				text: qsTr("assistant_account_register")
				font.pixelSize: Typography.h1.pixelSize
				font.weight: Typography.h1.weight
				wrapMode: Text.NoWrap
				scaleLettersFactor: 1.1
			}
		},
		Item {
			Layout.fillWidth: true
		},
		RowLayout {
			Layout.rightMargin: mainItem.relativeMargin(51, 10, true)
			spacing: Utils.getSizeWithScreenRatio(20)
			Text {
				Layout.rightMargin: Utils.getSizeWithScreenRatio(15)
				text: qsTr("assistant_already_have_an_account")
				color: DefaultStyle.main2_700
				font.pixelSize: Typography.p1.pixelSize
				font.weight: Typography.p1.weight
			}
			BigButton {
				style: ButtonStyle.main()
				text: qsTr("assistant_account_login")
				onClicked: mainItem.goBackToLogin()
			}
		}
	]

	centerContent: [
		ColumnLayout {
			id: registerForm
			anchors.fill: parent
			anchors.leftMargin: Utils.getSizeWithScreenRatio(127)
			spacing: Utils.getSizeWithScreenRatio(50)

			TabBar {
				id: bar
				objectName: "registerWayBar"
				Layout.fillWidth: true
				Layout.rightMargin: mainItem.relativeMargin(127, 5, true)
				spacing: Utils.getSizeWithScreenRatio(40)
				capitalization: Font.MixedCase
				model: [qsTr("assistant_account_register_with_phone_number"), qsTr(
						"assistant_account_register_with_email")]
			}
			Flickable {
				id: formFlickable
				Layout.fillWidth: true
				Layout.fillHeight: true
				contentHeight: contentLayout.height
				clip: true
				flickableDirection: Flickable.VerticalFlick
				Control.ScrollBar.vertical: ScrollBar {
					id: scrollbar
					anchors.right: parent.right
					anchors.rightMargin: Utils.getSizeWithScreenRatio(8)
					z: 1
					active: true
					interactive: true
					policy: Control.ScrollBar.AsNeeded
					visible: formFlickable.contentHeight > formFlickable.height
				}
				ColumnLayout {
					id: contentLayout
					width: parent.width
					spacing: Utils.getSizeWithScreenRatio(8)
					ColumnLayout {
						id: formLayout
						spacing: Utils.getSizeWithScreenRatio(24)
						RowLayout {
							FormItemLayout {
								id: usernameItem
								objectName: "usernameItem"
								Layout.preferredWidth: Utils.getSizeWithScreenRatio(346)
								label: qsTr("username")
								mandatory: true
								enableErrorText: true
								contentItem: TextField {
									id: usernameInput
									objectName: "usernameInput"
									width: parent.width
									backgroundBorderColor: usernameItem.errorMessage.length > 0
										? DefaultStyle.danger_500_main : DefaultStyle.grey_200
									Accessible.name: qsTr("mandatory_field_accessible_name").arg(qsTr("username"))
								}
							}
							RowLayout {
								Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
								spacing: Utils.getSizeWithScreenRatio(10)
								ComboBox {
									Layout.preferredWidth: Utils.getSizeWithScreenRatio(210)
									Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
									enabled: false
									model: ["@sip.orvane.org"]
									accessibleLabel: qsTr("domain")
								}
								EffectImage {
									Layout.preferredWidth: Utils.getSizeWithScreenRatio(16)
									Layout.preferredHeight: Utils.getSizeWithScreenRatio(16)
									imageSource: AppIcons.lock
									colorizationColor: DefaultStyle.main2_600
								}
							}
						}
						StackLayout {
							currentIndex: bar.currentIndex
							PhoneNumberInput {
								id: phoneNumberInput
								objectName: "phoneNumberInput"
								Layout.preferredWidth: Utils.getSizeWithScreenRatio(346)
								Layout.fillWidth: false
								label: qsTr("phone_number")
								placeholderText: qsTr("phone_number")
								mandatory: true
								defaultCallingCode: "33"
							}
							FormItemLayout {
								id: emailItem
								objectName: "emailItem"
								Layout.preferredWidth: Utils.getSizeWithScreenRatio(346)
								Layout.fillWidth: false
								label: qsTr("email")
								mandatory: true
								enableErrorText: true
								contentItem: TextField {
									id: emailInput
									objectName: "emailInput"
									width: parent.width
									backgroundBorderColor: emailItem.errorMessage.length > 0 ? DefaultStyle.danger_500_main
										: DefaultStyle.grey_200
									Accessible.name: qsTr("mandatory_field_accessible_name").arg(qsTr("email"))
								}
							}
						}
						ColumnLayout {
							spacing: 0
							Layout.preferredHeight: rowlayout.implicitHeight
							RowLayout {
								id: rowlayout
								spacing: Utils.getSizeWithScreenRatio(16)
								FormItemLayout {
									id: passwordItem
									objectName: "passwordItem"
									Layout.preferredWidth: Utils.getSizeWithScreenRatio(346)
									label: qsTr("password")
									mandatory: true
									enableErrorText: true
									contentItem: TextField {
										id: pwdInput
										objectName: "pwdInput"
										width: parent.width
										hidden: true
										backgroundBorderColor: passwordItem.errorMessage.length > 0
											? DefaultStyle.danger_500_main : DefaultStyle.grey_200
										Accessible.name: qsTr("mandatory_field_accessible_name").arg(qsTr("password"))
									}
								}
								FormItemLayout {
									Layout.preferredWidth: Utils.getSizeWithScreenRatio(346)
									Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
									label: qsTr("assistant_account_register_password_confirmation")
									mandatory: true
									contentItem: TextField {
										id: confirmPwdInput
										objectName: "confirmPwdInput"
										width: parent.width
										hidden: true
										backgroundBorderColor: passwordItem.errorMessage.length > 0
											? DefaultStyle.danger_500_main : DefaultStyle.grey_200
										Accessible.name: qsTr("mandatory_field_accessible_name").arg(qsTr(
											"assistant_account_register_password_confirmation"))
									}
								}
							}
						}
					}
					TemporaryText {
						id: otherErrorText
						objectName: "otherErrorText"
						Layout.fillWidth: true
					}
					RowLayout {
						id: acceptCguAndPrivacyPolicyItem

						property string associatedText: qsTr("assistant_dialog_cgu_and_privacy_policy_message").arg(
							"<a href='%1'><font color='%2'>%3</font></a>".arg(ConstantsCpp.CguUrl).arg(
								DefaultStyle.main2_600).arg(qsTr("assistant_dialog_general_terms_label"))).arg(
							"<a href='%1'><font color='%2'>%3</font></a>".arg(ConstantsCpp.PrivatePolicyUrl).arg(
								DefaultStyle.main2_600).arg(qsTr("assistant_dialog_privacy_policy_label")))

						spacing: Utils.getSizeWithScreenRatio(10)
						CheckBox {
							id: termsCheckBox
							objectName: "termsCheckBox"
							Accessible.name: acceptCguAndPrivacyPolicyItem.associatedText
						}
						Text {
							id: privacyLinkText
							objectName: "privacyLinkText"
							text: acceptCguAndPrivacyPolicyItem.associatedText
							textFormat: Text.RichText
							font.pixelSize: Typography.p1.pixelSize
							font.weight: Typography.p1.weight
							onLinkActivated: link => Qt.openUrlExternally(link)
							MouseArea {
								anchors.fill: parent
								acceptedButtons: Qt.LeftButton
								cursorShape: parent.linkAt(mouseX, mouseY) ? Qt.PointingHandCursor : Qt.ArrowCursor
								hoverEnabled: true
								onClicked: mouse => {
									var link = parent.linkAt(mouse.x, mouse.y)
									if (link)
										parent.linkActivated(link)
									else
										termsCheckBox.toggle()
								}
							}
						}
					}
					Button {
						objectName: "createButton"
						enabled: termsCheckBox.checked
						style: ButtonStyle.main()
						text: qsTr("assistant_account_create")
						onClicked: mainItem.create()
					}
				}
			}
		},
		Image {
			z: -1
			anchors.top: parent.top
			anchors.right: parent.right
			anchors.topMargin: Utils.getSizeWithScreenRatio(129)
			anchors.rightMargin: Utils.getSizeWithScreenRatio(127)
			width: Utils.getSizeWithScreenRatio(395)
			height: Utils.getSizeWithScreenRatio(350)
			fillMode: Image.PreserveAspectFit
			source: AppIcons.loginImage
		}
	]
}
