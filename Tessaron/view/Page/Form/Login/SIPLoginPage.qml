import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import SettingsCpp
import ConstantsCpp
import LoginPageCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The onboarding page on which a user signs in with an account of any SIP service: a warning screen on the features
// that need an account of the service, then the form (user name, password and domain, display name, transport and
// the advanced parameters). The login controller builds the account; the page shows its answers and keeps the
// connect button busy while the account registers.
LoginLayout {
	id: mainItem

	property bool showBackButton: false

	signal goBack
	signal goToRegister
	// The account being signed in registered: the main window leaves the onboarding.
	signal connectionSucceed

	Connections {
		target: LoginPageCpp
		function onRegistrationStateChanged() {
			if (LoginPageCpp.registrationState === TessaronEnums.RegistrationState.Ok)
				mainItem.connectionSucceed()
		}
	}

	titleContent: [
		RowLayout {
			visible: !SettingsCpp.assistantHideThirdPartyAccount
			Layout.leftMargin: Utils.getSizeWithScreenRatio(119)
			spacing: Utils.getSizeWithScreenRatio(21)
			Button {
				id: backButton
				objectName: "backButton"
				visible: mainItem.showBackButton
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
				icon.source: AppIcons.leftArrow
				icon.width: Utils.getSizeWithScreenRatio(24)
				icon.height: Utils.getSizeWithScreenRatio(24)
				style: ButtonStyle.noBackground()
				Accessible.name: qsTr("return_accessible_name")
				onClicked: {
					console.debug("[SIPLoginPage] User: return")
					mainItem.goBack()
				}
			}
			EffectImage {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(34)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(34)
				imageSource: AppIcons.profile
				colorizationColor: DefaultStyle.main2_600
			}
			Text {
				text: qsTr("assistant_login_third_party_sip_account_title")
				font.pixelSize: Typography.h1.pixelSize
				font.weight: Typography.h1.weight
				scaleLettersFactor: 1.1
			}
		},
		Item {
			Layout.fillWidth: true
		},
		RowLayout {
			visible: !SettingsCpp.assistantHideCreateAccount
			Layout.rightMargin: Utils.getSizeWithScreenRatio(51)
			spacing: Utils.getSizeWithScreenRatio(20)
			Text {
				Layout.rightMargin: Utils.getSizeWithScreenRatio(15)
				text: qsTr("assistant_no_account_yet")
				font.pixelSize: Typography.p1.pixelSize
				font.weight: Typography.p1.weight
			}
			BigButton {
				Layout.alignment: Qt.AlignRight
				style: ButtonStyle.main()
				text: qsTr("assistant_account_register")
				onClicked: {
					console.debug("[SIPLoginPage] User: go to register page")
					mainItem.goToRegister()
				}
			}
		}
	]

	centerContent: [
		ScrollBar {
			id: scrollbar
			z: 1
			parent: rootStackView.currentItem
			active: true
			interactive: true
			policy: Control.ScrollBar.AsNeeded
			visible: parent ? parent.contentHeight > parent.height : false
			anchors.top: parent ? parent.top : undefined
			anchors.bottom: parent ? parent.bottom : undefined
			anchors.right: parent ? parent.right : undefined
		},
		Control.StackView {
			id: rootStackView
			objectName: "rootStackView"
			anchors.left: parent.left
			anchors.top: parent.top
			anchors.bottom: parent.bottom
			anchors.leftMargin: Utils.getSizeWithScreenRatio(127)
			width: currentItem ? currentItem.width : 0
			initialItem: SettingsCpp.assistantGoDirectlyToThirdPartySipAccountLogin ? secondItem : firstItem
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

	Component {
		id: firstItem
		Flickable {
			objectName: "warningScreen"
			width: Utils.getSizeWithScreenRatio(361)
			contentWidth: width
			contentHeight: content.implicitHeight
			clip: true
			flickableDirection: Flickable.VerticalFlick
			Control.ScrollBar.vertical: scrollbar
			ColumnLayout {
				id: content
				width: parent.width - 2 * scrollbar.width
				spacing: Utils.getSizeWithScreenRatio(85)
				ColumnLayout {
					Layout.fillWidth: true
					spacing: 0
					Text {
						Layout.fillWidth: true
						wrapMode: Text.WordWrap
						color: DefaultStyle.main2_900
						font.pixelSize: Typography.p1.pixelSize
						font.weight: Typography.p1.weight
						text: qsTr("Certaines fonctionnalités telles que les conversations de groupe, les vidéo-conférences, etc… nécessitent un compte %1.\n\nCes fonctionnalités seront masquées si vous utilisez un compte SIP tiers.\n\nPour les activer dans un projet commercial, merci de nous contacter.").arg(applicationName)
					}
					SmallButton {
						id: openLinkButton
						Layout.alignment: Qt.AlignCenter
						Layout.topMargin: Utils.getSizeWithScreenRatio(18)
						style: ButtonStyle.secondary()
						text: ConstantsCpp.ContactUrl.replace(/^[a-z]+:\/\//, "")
						KeyNavigation.up: backButton
						KeyNavigation.down: createAccountButton
						onClicked: Qt.openUrlExternally(ConstantsCpp.ContactUrl)
					}
				}
				ColumnLayout {
					Layout.fillWidth: true
					spacing: Utils.getSizeWithScreenRatio(20)
					BigButton {
						id: createAccountButton
						Layout.fillWidth: true
						style: ButtonStyle.secondary()
						text: qsTr("assistant_third_party_sip_account_create_tessaron_account")
						KeyNavigation.up: openLinkButton
						KeyNavigation.down: continueButton
						onClicked: {
							console.debug("[SIPLoginPage] User: click register")
							mainItem.goToRegister()
						}
					}
					BigButton {
						id: continueButton
						objectName: "continueButton"
						Layout.fillWidth: true
						style: ButtonStyle.main()
						text: qsTr("assistant_third_party_sip_account_warning_ok")
						KeyNavigation.up: createAccountButton
						onClicked: rootStackView.replace(secondItem)
					}
				}
				Item {
					Layout.fillHeight: true
				}
			}
		}
	}

	Component {
		id: secondItem
		Flickable {
			id: formFlickable
			objectName: "sipLoginForm"
			width: Utils.getSizeWithScreenRatio(770)
			contentWidth: width
			contentHeight: content.implicitHeight
			clip: true
			flickableDirection: Flickable.VerticalFlick
			Control.ScrollBar.vertical: scrollbar

			// Empty mandatory fields and an unknown or unsupported transport are refused here; the rest goes as typed.
			function checkAndLogin() {
				if (usernameEdit.text.length === 0)
					username.errorMessage = qsTr("assistant_account_login_missing_username")
				if (passwordEdit.text.length === 0)
					password.errorMessage = qsTr("assistant_account_login_missing_password")
				if (domainEdit.text.length === 0)
					domain.errorMessage = qsTr("assistant_account_login_missing_domain")
				if (usernameEdit.text.length === 0 || passwordEdit.text.length === 0 || domainEdit.text.length === 0)
					return
				// A transport the configuration names but the list lacks is not replaced by an unencrypted one.
				if (transportCbox.currentIndex < 0) {
					errorText.setText(qsTr("assistant_account_login_missing_transport"))
					return
				}
				if (transport.unsupported)
					return
				console.debug("[SIPLoginPage] User: Log in")
				LoginPageCpp.login(usernameEdit.text, passwordEdit.text, displayName.text, domainEdit.text,
					transportCbox.currentValue, registrarUriEdit.text, outboundProxyUriEdit.text, connectionIdEdit.text)
				connectionButton.enabled = false
				connectionButtonContent.currentIndex = 1
			}

			Connections {
				target: LoginPageCpp
				function onErrorMessageChanged(error) {
					errorText.setText(error)
					if (error.length > 0) {
						connectionButton.enabled = true
						connectionButtonContent.currentIndex = 0
					}
				}
				function onRegistrationStateChanged() {
					var progress = LoginPageCpp.registrationState === TessaronEnums.RegistrationState.Progress
					connectionButton.enabled = !progress
					connectionButtonContent.currentIndex = progress ? 1 : 0
				}
			}
			Connections {
				target: SettingsCpp
				function onAssistantThirdPartySipAccountDomainChanged() {
					domainEdit.resetText()
				}
			}
			Timer {
				id: loginDelay
				objectName: "loginDelay"
				interval: 200
				onTriggered: formFlickable.checkAndLogin()
			}

			RowLayout {
				id: content
				width: parent.width - 2 * scrollbar.width
				spacing: Utils.getSizeWithScreenRatio(50)
				ColumnLayout {
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(360)
					Layout.fillHeight: true
					spacing: Utils.getSizeWithScreenRatio(2)
					ColumnLayout {
						spacing: Utils.getSizeWithScreenRatio(22)
						Item {
							Layout.preferredHeight: advancedParametersTitle.implicitHeight
						}
						ColumnLayout {
							spacing: Utils.getSizeWithScreenRatio(10)
							FormItemLayout {
								id: username
								objectName: "username"
								Layout.fillWidth: true
								label: qsTr("username")
								mandatory: true
								enableErrorText: true
								contentItem: TextField {
									id: usernameEdit
									objectName: "usernameEdit"
									width: parent.width
									isError: username.errorTextVisible || (LoginPageCpp.badIds && errorText.isVisible)
									Accessible.name: qsTr("mandatory_field_accessible_name").arg(qsTr("username"))
									KeyNavigation.down: passwordEdit
								}
							}
							FormItemLayout {
								id: password
								objectName: "password"
								Layout.fillWidth: true
								label: qsTr("password")
								mandatory: true
								enableErrorText: true
								contentItem: TextField {
									id: passwordEdit
									objectName: "passwordEdit"
									width: parent.width
									hidden: true
									isError: password.errorTextVisible || (LoginPageCpp.badIds && errorText.isVisible)
									Accessible.name: qsTr("password")
									KeyNavigation.up: usernameEdit
									KeyNavigation.down: domainEdit
								}
							}
							FormItemLayout {
								id: domain
								objectName: "domain"
								Layout.fillWidth: true
								label: qsTr("sip_address_domain")
								tooltip: qsTr("sip_address_domain_tooltip")
								mandatory: true
								enableErrorText: true
								contentItem: TextField {
									id: domainEdit
									objectName: "domainEdit"
									width: parent.width
									placeholderText: "sip.example.org"
									initialText: SettingsCpp.assistantThirdPartySipAccountDomain
									isError: domain.errorTextVisible
									Accessible.name: qsTr("mandatory_field_accessible_name").arg(
										qsTr("sip_address_domain"))
									KeyNavigation.up: passwordEdit
									KeyNavigation.down: displayName
								}
							}
							FormItemLayout {
								Layout.fillWidth: true
								label: qsTr("sip_address_display_name")
								contentItem: TextField {
									id: displayName
									objectName: "displayNameEdit"
									width: parent.width
									Accessible.name: qsTr("sip_address_display_name")
									KeyNavigation.up: domainEdit
									KeyNavigation.down: transportCbox
								}
							}
							FormItemLayout {
								id: transport
								objectName: "transport"
								// The engine has no SIP over DTLS: the choice is refused as soon as it is made.
								readonly property bool unsupported: transportCbox.currentValue === TessaronEnums.TransportType.Dtls
								Layout.fillWidth: true
								label: qsTr("transport")
								errorMessage: unsupported ? qsTr("assistant_account_login_dtls_transport_unsupported") : ""
								errorTextItem.lasting: true
								contentItem: ComboBox {
									id: transportCbox
									objectName: "transportCbox"
									width: parent.width
									height: Utils.getSizeWithScreenRatio(49)
									textRole: "text"
									valueRole: "value"
									accessibleLabel: qsTr("transport")
									model: [{
											"text": "TCP",
											"value": TessaronEnums.TransportType.Tcp
										}, {
											"text": "UDP",
											"value": TessaronEnums.TransportType.Udp
										}, {
											"text": "TLS",
											"value": TessaronEnums.TransportType.Tls
										}, {
											"text": "DTLS",
											"value": TessaronEnums.TransportType.Dtls
										}]
									currentIndex: Utils.findIndex(model, entry => entry.text
										=== SettingsCpp.assistantThirdPartySipAccountTransport.toUpperCase())
									KeyNavigation.up: displayName
									KeyNavigation.down: outboundProxyUriEdit
								}
							}
						}
					}
					TemporaryText {
						id: errorText
						objectName: "errorText"
						// Kept until the user signs in again.
						lasting: true
						Layout.fillWidth: true
					}
					BigButton {
						id: connectionButton
						objectName: "connectionButton"

						property Item tabTarget

						function trigger() {
							username.errorMessage = ""
							password.errorMessage = ""
							domain.errorMessage = ""
							errorText.clear()
							loginDelay.restart()
						}

						Layout.topMargin: Utils.getSizeWithScreenRatio(15)
						style: ButtonStyle.main()
						Accessible.name: qsTr("assistant_account_login")
						KeyNavigation.up: connectionId
						KeyNavigation.tab: tabTarget
						onPressed: trigger()
						contentItem: StackLayout {
							id: connectionButtonContent
							objectName: "connectionButtonContent"
							currentIndex: 0
							Text {
								text: qsTr("assistant_account_login")
								horizontalAlignment: Text.AlignHCenter
								verticalAlignment: Text.AlignVCenter
								font.pixelSize: Typography.b1.pixelSize
								font.weight: Typography.b1.weight
								color: DefaultStyle.grey_0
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
					}
					Item {
						Layout.fillHeight: true
					}
				}
				ColumnLayout {
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(360)
					Layout.fillHeight: true
					spacing: Utils.getSizeWithScreenRatio(22)
					Text {
						id: advancedParametersTitle
						text: qsTr("login_advanced_parameters_label")
						font: Typography.h3m
					}
					ColumnLayout {
						spacing: Utils.getSizeWithScreenRatio(10)
						FormItemLayout {
							id: connectionId
							Layout.fillWidth: true
							label: qsTr("login_id")
							contentItem: TextField {
								id: connectionIdEdit
								objectName: "connectionIdEdit"
								width: parent.width
								Accessible.name: qsTr("login_id")
								KeyNavigation.up: transportCbox
								KeyNavigation.down: registrarUriEdit
							}
						}
						FormItemLayout {
							Layout.fillWidth: true
							label: qsTr("login_registrar_uri")
							contentItem: TextField {
								id: registrarUriEdit
								objectName: "registrarUriEdit"
								width: parent.width
								Accessible.name: qsTr("login_registrar_uri")
								KeyNavigation.up: outboundProxyUriEdit
								KeyNavigation.down: connectionIdEdit
							}
						}
						FormItemLayout {
							Layout.fillWidth: true
							label: qsTr("login_proxy_server_url")
							tooltip: qsTr("login_proxy_server_url_tooltip")
							contentItem: TextField {
								id: outboundProxyUriEdit
								objectName: "outboundProxyUriEdit"
								width: parent.width
								Accessible.name: qsTr("login_proxy_server_url")
								KeyNavigation.up: registrarUriEdit
							}
						}
					}
					Item {
						Layout.fillHeight: true
					}
				}
			}
		}
	}
}
