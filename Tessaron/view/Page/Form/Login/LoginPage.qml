import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import SettingsCpp
import LoginPageCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The onboarding page on which a user signs in with an account of the service. It also leads to the SIP account
// login page, to account creation and to the download of a remote configuration; with an account already there,
// its back button returns to the main page. It tells the main window when the account signed in has registered.
LoginLayout {
	id: mainItem

	property bool showBackButton: false

	signal goBack
	signal useSIPButtonClicked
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
		BigButton {
			id: backButton
			objectName: "backButton"
			Layout.leftMargin: Utils.getSizeWithScreenRatio(79)
			enabled: mainItem.showBackButton
			opacity: mainItem.showBackButton ? 1 : 0
			icon.source: AppIcons.leftArrow
			style: ButtonStyle.noBackground()
			Accessible.name: qsTr("return_accessible_name")
			onClicked: {
				console.debug("[LoginLayout] User: return")
				mainItem.goBack()
			}
		},
		RowLayout {
			Layout.leftMargin: Utils.getSizeWithScreenRatio(21)
			spacing: Utils.getSizeWithScreenRatio(15)
			EffectImage {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(34)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(34)
				imageSource: AppIcons.profile
				colorizationColor: DefaultStyle.main2_600
			}
			Text {
				objectName: "title"
				text: qsTr("assistant_account_login")
				font.pixelSize: Typography.h1.pixelSize
				font.weight: Typography.h1.weight
			}
		},
		Item {
			Layout.fillWidth: true
		},
		RowLayout {
			visible: !SettingsCpp.assistantHideCreateAccount
			Layout.rightMargin: mainItem.relativeMargin(51, 10, true)
			spacing: Utils.getSizeWithScreenRatio(20)
			Text {
				Layout.rightMargin: Utils.getSizeWithScreenRatio(15)
				text: qsTr("assistant_no_account_yet")
				font.pixelSize: Typography.p1.pixelSize
				font.weight: Typography.p1.weight
			}
			BigButton {
				objectName: "registerButton"
				Layout.alignment: Qt.AlignRight
				text: qsTr("assistant_account_register")
				style: ButtonStyle.main()
				onClicked: {
					console.debug("[LoginPage] User: go to register")
					mainItem.goToRegister()
				}
			}
		}
	]

	centerContent: [
		Flickable {
			anchors.left: parent.left
			anchors.top: parent.top
			anchors.bottom: parent.bottom
			anchors.leftMargin: Utils.getSizeWithScreenRatio(127)
			width: contentWidth
			contentWidth: formColumn.implicitWidth
			contentHeight: formColumn.implicitHeight
			clip: true
			flickableDirection: Flickable.VerticalFlick
			ColumnLayout {
				id: formColumn
				spacing: 0
				LoginForm {
					id: loginForm
				}
				BigButton {
					objectName: "sipAccountButton"
					visible: !SettingsCpp.assistantHideThirdPartyAccount
					Layout.preferredWidth: loginForm.width
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(47)
					Layout.topMargin: Utils.getSizeWithScreenRatio(39)
					text: qsTr("assistant_login_third_party_sip_account_title")
					style: ButtonStyle.secondary()
					onClicked: mainItem.useSIPButtonClicked()
				}
				BigButton {
					objectName: "remoteProvisioningButton"
					Layout.preferredWidth: loginForm.width
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(47)
					Layout.topMargin: Utils.getSizeWithScreenRatio(25)
					text: qsTr("assistant_login_remote_provisioning")
					style: ButtonStyle.secondary()
					onClicked: fetchConfigDialog.open()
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

	Dialog {
		id: fetchConfigDialog
		objectName: "fetchConfigDialog"

		readonly property string address: configUrl.text.trim()

		anchors.centerIn: parent
		height: Utils.getSizeWithScreenRatio(315)
		width: Utils.getSizeWithScreenRatio(637)
		leftPadding: Utils.getSizeWithScreenRatio(33)
		rightPadding: Utils.getSizeWithScreenRatio(33)
		topPadding: Utils.getSizeWithScreenRatio(41)
		bottomPadding: Utils.getSizeWithScreenRatio(29)
		radius: 0
		title: qsTr("assistant_login_download_remote_config")
		text: qsTr("assistant_login_remote_provisioning_url")
		firstButtonText: qsTr("cancel")
		firstButtonAccept: false
		secondButtonText: qsTr("validate")
		secondButtonAccept: true
		firstButton.style: ButtonStyle.secondary()
		secondButton.style: ButtonStyle.main()
		// An empty address would restart the program into no configuration at all.
		secondButton.enabled: address.length > 0
		onOpened: firstButton.forceActiveFocus()
		onAccepted: UtilsCpp.useFetchConfig(address)
		content: TextField {
			id: configUrl
			objectName: "configUrl"
			Layout.fillWidth: true
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
			placeholderText: qsTr("settings_advanced_remote_provisioning_url")
		}
	}
}
