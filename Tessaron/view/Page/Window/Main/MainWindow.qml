import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import AppCpp
import UtilsCpp
import SettingsCpp
import RegisterPageCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import ".."

// The application's main window: a splash for its first frame and until the account list is known, then the main
// page when an account exists, else the onboarding pages (welcome, account login, SIP account login, account
// creation and its code check), moving from one to another. Native code calls it by name to open the main page, ask again for an
// account's password or confirm a request; other views bring the main page forward through it.
AbstractWindow {
	id: mainWindow

	property var accountProxy
	property bool authenticationPopupOpened: false
	// A login reported Ok before the account list showed the new account: the main page opens once it does.
	property bool loginSucceededPending: false

	signal callCreated

	function topPageName() {
		var top = mainWindowStackView.currentItem
		return top ? top.objectName : ""
	}
	function replaceTop(component, immediate) {
		if (immediate)
			mainWindowStackView.replace(component, {}, Control.StackView.Immediate)
		else
			mainWindowStackView.replace(component)
	}

	// The first page is built while the first frame draws the splash: the window shows at once, the page next.
	function initStackViewItem() {
		if (!firstFrame.synced || !accountProxy || !accountProxy.isInitialized)
			return
		if (accountProxy.haveAccount)
			openMainPage()
		else if (SettingsCpp.getFirstLaunch())
			replaceTop(welcomePage, true)
		else if (SettingsCpp.assistantGoDirectlyToThirdPartySipAccountLogin)
			replaceTop(sipLoginPage, true)
		else
			replaceTop(loginPage, true)
	}
	function goToLogin() {
		replaceTop(SettingsCpp.assistantGoDirectlyToThirdPartySipAccountLogin ? sipLoginPage : loginPage, false)
	}
	// The whole onboarding flow ends on the login page: no page of it stays below to answer later events.
	function restartOnboardingAtLogin() {
		mainWindowStackView.clear(Control.StackView.Immediate)
		mainWindowStackView.push(SettingsCpp.assistantGoDirectlyToThirdPartySipAccountLogin ? sipLoginPage : loginPage,
			{}, Control.StackView.Immediate)
	}
	function openMainPage(connectionSucceed) {
		if (!accountProxy || !accountProxy.haveAccount) {
			console.warn("[MainWindow] No account: the main page is not opened")
			return
		}
		if (topPageName() !== "mainPage")
			replaceTop(mainPage, true)
		if (connectionSucceed)
			showInformationPopup(qsTr("information_popup_connexion_succeed_title"),
				qsTr("information_popup_connexion_succeed_message").arg(qsTr("interoperable")), true)
	}
	function openSSOPage() {
		replaceTop(ssoPage, false)
	}
	function mainLayout() {
		openMainPage()
		return topPageName() === "mainPage" ? mainWindowStackView.currentItem.item : null
	}
	function goToCallHistory() {
		var layout = mainLayout()
		if (layout)
			layout.goToCallHistory()
	}
	function goToNewCall() {
		var layout = mainLayout()
		if (layout)
			layout.goToNewCall()
	}
	function displayContactPage(contactAddress) {
		var layout = mainLayout()
		if (layout)
			layout.displayContactPage(contactAddress)
	}
	function displayCreateContactPage(name, contactAddress) {
		var layout = mainLayout()
		if (layout)
			layout.createContact(name, contactAddress)
	}
	function displayChatPage(contactAddress) {
		var layout = mainLayout()
		if (layout)
			layout.displayChatPage(contactAddress)
	}
	function openChat(chat) {
		var layout = mainLayout()
		if (layout)
			layout.openChat(chat)
	}
	function scheduleMeeting(subject, addresses) {
		var layout = mainLayout()
		if (layout)
			layout.scheduleMeeting(subject, addresses)
	}
	function transferCallSucceed() {
		openMainPage()
		showInformationPopup(qsTr("call_transfer_successful_toast_title"),
			qsTr("call_transfer_successful_toast_message"), true)
	}
	function reauthenticateAccount(identity, domain, callback) {
		var top = topPageName()
		if (authenticationPopupOpened || top === "loginPage" || top === "sipLoginPage")
			return
		console.log("Showing authentication dialog")
		var popup = Utils.createFromUrl("qrc:/qt/qml/Tessaron/view/Control/Popup/Dialog/AuthenticationDialog.qml",
			mainWindow, {
				"objectName": "authenticationPopup",
				"identity": identity,
				"domain": domain,
				"callback": callback
			})
		if (!popup)
			return
		// The popup's "opened" is also a property: its change tells the end of the opening.
		popup.openedChanged.connect(() => {
			if (popup.opened)
				mainWindow.authenticationPopupOpened = true
		})
		popup.closed.connect(() => {
			mainWindow.authenticationPopupOpened = false
			popup.destroy()
		})
		popup.open()
	}
	// A login page reports its account registered: the main page opens, once the account list shows the account.
	function loginSucceeded() {
		loginSucceededPending = true
		openMainPageAfterLogin()
	}
	function openMainPageAfterLogin() {
		if (!loginSucceededPending || !accountProxy || !accountProxy.haveAccount)
			return
		loginSucceededPending = false
		openMainPage(true)
		proposeH264CodecsDownload()
	}
	// Once per window: an engine without H.264 offers to download it. The list of codecs is made for it then: the
	// start does not ask the engine for every codec for a proposal that may follow a sign-in.
	function proposeH264CodecsDownload() {
		if (!codecDownloader.model)
			codecDownloader.model = downloadableVideoCodecs.createObject(codecDownloader)
	}

	title: applicationName
	color: DefaultStyle.grey_0
	minimumWidth: Utils.getSizeWithScreenRatio(1020)
	minimumHeight: Utils.getSizeWithScreenRatio(700)
	flags: Qt.Window

	// The engine could not read the configuration and did not start: the window says so, and nothing else opens.
	function showConfigurationError() {
		if (AppCpp.configurationError.length > 0 && topPageName() !== "configurationErrorPage")
			replaceTop(configurationErrorPage, true)
	}
	Component.onCompleted: showConfigurationError()
	Connections {
		target: AppCpp
		function onConfigurationErrorChanged() {
			mainWindow.showConfigurationError()
		}
	}
	Connections {
		target: SettingsCpp
		function onAssistantGoDirectlyToThirdPartySipAccountLoginChanged() {
			mainWindow.initStackViewItem()
		}
		// Only a save that wrote pending edits: a flag set back by an undo announces nothing.
		function onChangesSaved() {
			UtilsCpp.showInformationPopup(qsTr("information_popup_success_title"),
				qsTr("information_popup_changes_saved"), true, mainWindow)
		}
	}
	FirstFrame {
		id: firstFrame
		window: mainWindow
		onSyncedChanged: mainWindow.initStackViewItem()
	}
	Loader {
		id: accountProxyLoader
		active: AppCpp.coreStarted
		sourceComponent: AccountProxy {
			onInitializedChanged: {
				if (!isInitialized)
					return
				mainWindow.accountProxy = this
				mainWindow.initStackViewItem()
			}
			onHaveAccountChanged: mainWindow.openMainPageAfterLogin()
		}
		// A proxy built over a list that is already loaded reports nothing: it is taken as it is.
		onLoaded: {
			if (item.isInitialized) {
				mainWindow.accountProxy = item
				mainWindow.initStackViewItem()
			}
		}
	}

	Component {
		id: downloadableVideoCodecs
		PayloadTypeProxy {
			filterType: PayloadTypeProxy.Video | PayloadTypeProxy.Downloadable
		}
	}
	Repeater {
		id: codecDownloader
		delegate: Item {
			Component.onCompleted: {
				if (modelData.core.mimeType === "H264")
					Utils.openCodecOnlineInstallerDialog(mainWindow, modelData.core)
			}
		}
	}

	Control.StackView {
		id: mainWindowStackView
		objectName: "mainWindowStackView"
		anchors.fill: parent
		initialItem: splashScreen
	}

	Component {
		id: splashScreen
		// The window's own colour is the background: the first frame draws no more than the logo.
		Item {
			objectName: "splashScreen"
			// Shown only while the program starts: not kept in the pictures' cache once the splash is gone (its
			// 395x395 picture stayed 30 s in memory after it).
			Image {
				anchors.centerIn: parent
				width: Utils.getSizeWithScreenRatio(395)
				height: Utils.getSizeWithScreenRatio(395)
				sourceSize.width: width
				sourceSize.height: height
				cache: false
				source: AppIcons.splashscreenLogo
			}
		}
	}
	Component {
		id: ssoPage
		Rectangle {
			objectName: "ssoPage"
			color: DefaultStyle.grey_0
			Image {
				id: logoImage
				anchors.centerIn: parent
				width: Utils.getSizeWithScreenRatio(395)
				height: Utils.getSizeWithScreenRatio(395)
				sourceSize.width: width
				sourceSize.height: height
				source: AppIcons.splashscreenLogo
			}
			ColumnLayout {
				anchors.top: logoImage.bottom
				anchors.topMargin: Utils.getSizeWithScreenRatio(24)
				anchors.horizontalCenter: parent.horizontalCenter
				Text {
					Layout.alignment: Qt.AlignHCenter
					text: qsTr("oidc_connection_waiting_message")
					font: Typography.h2
				}
				Text {
					Layout.alignment: Qt.AlignHCenter
					text: UtilsCpp.formatDuration(AppCpp.remainingTimeBeforeOidcTimeout)
					font: Typography.h3m
				}
				Button {
					Layout.alignment: Qt.AlignHCenter
					text: qsTr("cancel")
					onClicked: AppCpp.lForceOidcTimeout()
				}
			}
		}
	}
	Component {
		id: configurationErrorPage
		Rectangle {
			objectName: "configurationErrorPage"
			color: DefaultStyle.grey_0
			ColumnLayout {
				anchors.centerIn: parent
				width: Math.min(parent.width - Utils.getSizeWithScreenRatio(80), Utils.getSizeWithScreenRatio(640))
				spacing: Utils.getSizeWithScreenRatio(16)
				Text {
					objectName: "configurationErrorTitle"
					Layout.fillWidth: true
					horizontalAlignment: Text.AlignHCenter
					text: qsTr("configuration_error_title")
					font: Typography.h2
				}
				Text {
					objectName: "configurationErrorMessage"
					Layout.fillWidth: true
					horizontalAlignment: Text.AlignHCenter
					text: qsTr("configuration_error_message")
					font: Typography.p1
				}
				Text {
					objectName: "configurationErrorDetails"
					Layout.fillWidth: true
					horizontalAlignment: Text.AlignHCenter
					text: AppCpp.configurationError
					font: Typography.p2
					color: DefaultStyle.danger_500_main
				}
			}
		}
	}
	// The pages below the splash screen are compiled when first shown: the first frame does not wait for them, and
	// a user with an account never needs the onboarding ones.
	component PageLoader: Loader {
		required property string page
		source: "qrc:/qt/qml/Tessaron/view/Page/" + page + ".qml"
	}
	Component {
		id: welcomePage
		PageLoader {
			id: welcomePageLoader
			objectName: "welcomePage"
			page: "Main/Start/WelcomePage"
			Connections {
				target: welcomePageLoader.item
				function onStartButtonPressed() {
					mainWindow.goToLogin()
					SettingsCpp.setFirstLaunch(false)
				}
			}
		}
	}
	Component {
		id: loginPage
		PageLoader {
			id: loginPageLoader
			objectName: "loginPage"
			page: "Form/Login/LoginPage"
			Control.StackView.onActivated: {
				if (item && mainWindow.accountProxy?.haveAccount)
					item.showBackButton = true
			}
			Connections {
				target: loginPageLoader.item
				function onGoBack() {
					mainWindow.openMainPage()
				}
				function onUseSIPButtonClicked() {
					mainWindowStackView.push(sipLoginPage)
				}
				function onGoToRegister() {
					mainWindow.replaceTop(registerPage, false)
				}
				function onConnectionSucceed() {
					if (mainWindowStackView.currentItem === loginPageLoader)
						mainWindow.loginSucceeded()
				}
			}
		}
	}
	Component {
		id: sipLoginPage
		PageLoader {
			id: sipLoginPageLoader
			objectName: "sipLoginPage"
			page: "Form/Login/SIPLoginPage"
			readonly property bool backAllowed: !SettingsCpp.assistantGoDirectlyToThirdPartySipAccountLogin
				|| !!mainWindow.accountProxy?.haveAccount
			Control.StackView.onActivated: {
				if (item && backAllowed)
					item.showBackButton = true
			}
			Connections {
				target: sipLoginPageLoader.item
				function onGoBack() {
					if (SettingsCpp.assistantGoDirectlyToThirdPartySipAccountLogin || mainWindowStackView.depth < 2)
						mainWindow.openMainPage()
					else
						mainWindowStackView.pop()
				}
				function onGoToRegister() {
					mainWindow.replaceTop(registerPage, false)
				}
				function onConnectionSucceed() {
					if (mainWindowStackView.currentItem === sipLoginPageLoader)
						mainWindow.loginSucceeded()
				}
			}
		}
	}
	Component {
		id: registerPage
		PageLoader {
			id: registerPageLoader
			page: "Form/Register/RegisterPage"
			Connections {
				target: registerPageLoader.item
				// A page taken off the stack answers nothing more, even before it is gone.
				enabled: registerPageLoader.Control.StackView.index >= 0
				function onReturnToLogin() {
					mainWindow.goToLogin()
				}
				function onBrowserValidationRequested() {
					mainWindow.showLoadingPopup(qsTr("captcha_validation_loading_message"), true,
						() => registerPageLoader.item && registerPageLoader.item.cancelRegistration())
				}
				function onNewAccountCreationSucceed(withEmail, address, sipIdentityAddress) {
					mainWindowStackView.push(checkingPage, {
						"registerWithEmail": withEmail,
						"address": address,
						"sipIdentityAddress": sipIdentityAddress
					})
				}
				// The service's text is shown as text: its markup is escaped.
				function onRegisterNewAccountFailed(errorMessage) {
					mainWindow.showInformationPopup(qsTr("assistant_register_error_title"),
						Utils.escapeHtml(errorMessage), false)
					mainWindow.closeLoadingPopup()
				}
				function onTokenConversionSucceed() {
					mainWindow.closeLoadingPopup()
				}
			}
		}
	}
	Component {
		id: checkingPage
		PageLoader {
			id: checkingPageLoader
			property bool registerWithEmail
			property string address
			property string sipIdentityAddress
			page: "Form/Register/RegisterCheckingPage"
			onLoaded: {
				item.registerWithEmail = registerWithEmail
				item.address = address
				item.sipIdentityAddress = sipIdentityAddress
			}
			Connections {
				target: checkingPageLoader.item
				enabled: checkingPageLoader.Control.StackView.index >= 0
				function onReturnToRegister() {
					mainWindowStackView.pop()
				}
				function onSendCode(code) {
					RegisterPageCpp.linkNewAccountUsingCode(code, checkingPageLoader.registerWithEmail,
						checkingPageLoader.sipIdentityAddress)
				}
				function onLinkingSucceed() {
					mainWindow.restartOnboardingAtLogin()
					mainWindow.showInformationPopup(qsTr("assistant_register_success_title"),
						qsTr("assistant_register_success_message"), true)
				}
			}
		}
	}
	Component {
		id: securityModePage
		PageLoader {
			id: securityModePageLoader
			page: "Form/Security/SecurityModePage"
			Connections {
				target: securityModePageLoader.item
				function onModeSelected(index) {
					var mode = index === 0 ? "chiffrement" : "interoperable"
					console.debug("[SelectMode]User: User selected mode " + mode)
					mainWindow.openMainPage()
				}
			}
		}
	}
	Component {
		id: mainPage
		PageLoader {
			id: mainPageLoader
			objectName: "mainPage"
			page: "Layout/Main/MainLayout"
			Connections {
				target: mainPageLoader.item
				function onAddAccountRequest() {
					mainWindow.goToLogin()
				}
				function onAccountRemoved() {
					mainWindow.initStackViewItem()
				}
			}
			Connections {
				target: mainWindow
				function onCallCreated() {
					if (mainPageLoader.item)
						mainPageLoader.item.callCreated()
				}
			}
		}
	}
}
