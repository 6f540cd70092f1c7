import QtQuick
import QtTest
import Tessaron
import SettingsCpp
import UtilsCpp
import LoginPageCpp
import RegisterPageCpp
import ViewFakes

// The onboarding forms inside the main window: the SIP account form's checks, debounce, transport and answers, the
// remote provisioning address, the account creation checks and answers, and the code cells.
TestCase {
	id: testCase
	name: "OnboardingForms"
	when: windowShown
	width: 100
	height: 100

	Component {
		id: windowComponent
		MainWindow {
			width: 1512
			height: 982
			visible: true
		}
	}

	property var window

	function init() {
		SettingsCpp.reset()
		SettingsCpp.setFirstLaunch(false)
		LoginPageCpp.reset()
		RegisterPageCpp.reset()
		FakeAccounts.haveAccount = false
		FakeAccounts.initialized = false
	}
	function openWindow() {
		window = createTemporaryObject(windowComponent, testCase)
		FakeAccounts.initialized = true
	}
	function stack() {
		return findChild(window.contentItem, "mainWindowStackView")
	}
	function topPage() {
		return stack().currentItem
	}
	function waitForTop(name) {
		tryVerify(() => topPage() && topPage().objectName === name && !stack().busy, 3000, "top page " + name)
		return topPage()
	}
	function field(page, name) {
		var item = findChild(page, name)
		verify(item, name)
		return item
	}

	function openSipForm(transport) {
		SettingsCpp.assistantGoDirectlyToThirdPartySipAccountLogin = true
		if (transport !== undefined)
			SettingsCpp.assistantThirdPartySipAccountTransport = transport
		openWindow()
		return waitForTop("sipLoginPage")
	}
	function fillSipForm(page, username, password, domain) {
		field(page, "usernameEdit").text = username
		field(page, "passwordEdit").text = password
		field(page, "domainEdit").text = domain
	}

	function test_sipFormChecks_data() {
		return [{
				"tag": "all empty",
				"username": "",
				"password": "",
				"domain": "",
				"errors": ["Please enter a username", "Please enter a password", "Please enter a domain"]
			}, {
				"tag": "domain empty",
				"username": "alice",
				"password": "secret",
				"domain": "",
				"errors": ["", "", "Please enter a domain"]
			}, {
				"tag": "spaces are text",
				"username": " ",
				"password": " ",
				"domain": "example.org",
				"errors": ["", "", ""],
				"login": " | ||example.org|2|||"
			}]
	}
	function test_sipFormChecks(data) {
		var page = openSipForm()
		fillSipForm(page, data.username, data.password, data.domain)
		mouseClick(field(page, "connectionButton"))
		tryVerify(() => !field(page, "loginDelay").running)
		compare([field(page, "username").errorMessage, field(page, "password").errorMessage, field(page,
				"domain").errorMessage], data.errors)
		compare(field(page, "domainEdit").isError, data.errors[2].length > 0)
		compare(LoginPageCpp.logins, data.login ? [data.login] : [])
		compare(field(page, "connectionButton").enabled, !data.login)
	}

	function test_sipFormTransport_data() {
		return [{
				"tag": "default",
				"transport": "TLS",
				"value": TessaronEnums.TransportType.Tls
			}, {
				"tag": "lower case",
				"transport": "udp",
				"value": TessaronEnums.TransportType.Udp
			}, {
				"tag": "unknown",
				"transport": "sctp",
				"value": -1
			}]
	}
	function test_sipFormTransport(data) {
		var page = openSipForm(data.transport)
		fillSipForm(page, "alice", "secret", "example.org")
		field(page, "registrarUriEdit").text = "sip:registrar.example.org"
		field(page, "outboundProxyUriEdit").text = "sip:proxy.example.org"
		field(page, "connectionIdEdit").text = "alice-id"
		field(page, "displayNameEdit").text = "Alice"
		mouseClick(field(page, "connectionButton"))
		tryVerify(() => !field(page, "loginDelay").running)
		if (data.value < 0) {
			// Not replaced by an unencrypted transport behind the user's back.
			compare(LoginPageCpp.logins, [])
			verify(field(page, "errorText").text.length > 0)
			verify(field(page, "connectionButton").enabled)
		} else {
			compare(LoginPageCpp.logins, ["alice|secret|Alice|example.org|" + data.value
					+ "|sip:registrar.example.org|sip:proxy.example.org|alice-id"])
		}
	}

	function test_sipFormDebounceAndAnswers() {
		var page = openSipForm()
		fillSipForm(page, "alice", "wrong", "example.org")
		var button = field(page, "connectionButton")
		mouseClick(button)
		mouseClick(button)
		tryCompare(LoginPageCpp, "logins", ["alice|wrong||example.org|2|||"])
		wait(250)
		compare(LoginPageCpp.logins.length, 1)
		verify(!button.enabled)
		compare(field(page, "connectionButtonContent").currentIndex, 1)
		// A refused password: the button comes back, and the error look is on the user name and password only.
		LoginPageCpp.badIds = true
		LoginPageCpp.errorMessage = "Username and password do not match"
		verify(button.enabled)
		compare(field(page, "connectionButtonContent").currentIndex, 0)
		compare(field(page, "errorText").text, "Username and password do not match")
		verify(field(page, "usernameEdit").isError)
		verify(field(page, "passwordEdit").isError)
		verify(!field(page, "domainEdit").isError)
		// The configured domain replaces what was typed.
		SettingsCpp.assistantThirdPartySipAccountDomain = "sip.example.net"
		compare(field(page, "domainEdit").text, "sip.example.net")
	}

	function test_remoteProvisioningAddress() {
		openWindow()
		var page = waitForTop("loginPage")
		mouseClick(field(page, "remoteProvisioningButton"))
		var dialog = field(page, "fetchConfigDialog")
		tryVerify(() => dialog.opened)
		verify(!dialog.secondButton.enabled)
		field(page, "configUrl").text = "   "
		verify(!dialog.secondButton.enabled)
		field(page, "configUrl").text = " https://provisioning.example.org/cfg.xml "
		verify(dialog.secondButton.enabled)
		compare(dialog.address, "https://provisioning.example.org/cfg.xml")
	}

	function openRegisterPage() {
		openWindow()
		var login = waitForTop("loginPage")
		mouseClick(field(login, "registerButton"))
		tryVerify(() => findChild(topPage(), "registerWayBar") && !stack().busy)
		return topPage()
	}

	function test_registerChecks_data() {
		return [{
				"tag": "all empty",
				"way": 0,
				"fields": ["", "", "", "", ""],
				"error": "usernameItem"
			}, {
				"tag": "no password",
				"way": 0,
				"fields": ["alice", "", "x", "", "612345678"],
				"error": "passwordItem"
			}, {
				"tag": "case differs",
				"way": 0,
				"fields": ["alice", "Secret", "secret", "", "612345678"],
				"error": "passwordItem"
			}, {
				"tag": "phone way without number",
				"way": 0,
				"fields": ["alice", "secret", "secret", "a@example.org", ""],
				"error": "phoneNumberInput"
			}, {
				"tag": "email way without email",
				"way": 1,
				"fields": ["alice", "secret", "secret", "", "612345678"],
				"error": "emailItem"
			}, {
				"tag": "email way",
				"way": 1,
				"fields": ["alice", "secret", "secret", "a@example.org", ""],
				"request": "alice|secret|a@example.org||"
			}]
	}
	function test_registerChecks(data) {
		var page = openRegisterPage()
		field(page, "registerWayBar").currentIndex = data.way
		field(page, "usernameInput").text = data.fields[0]
		field(page, "pwdInput").text = data.fields[1]
		field(page, "confirmPwdInput").text = data.fields[2]
		field(page, "emailInput").text = data.fields[3]
		findChild(field(page, "phoneNumberInput"), "textField").text = data.fields[4]
		var create = field(page, "createButton")
		verify(!create.enabled)
		field(page, "termsCheckBox").checked = true
		mouseClick(create)
		var errorItems = ["usernameItem", "passwordItem", "phoneNumberInput", "emailItem"]
		for (var i = 0; i < errorItems.length; ++i)
			compare(field(page, errorItems[i]).errorMessage.length > 0, errorItems[i] === data.error, errorItems[i])
		compare(RegisterPageCpp.requests, data.request ? [data.request] : [])
	}

	function test_registerAnswersAndCodeCheck() {
		var page = openRegisterPage()
		RegisterPageCpp.errorInField("email", "Email taken")
		RegisterPageCpp.errorInField("captcha", "Try again")
		compare(field(page, "emailItem").errorMessage, "Email taken")
		compare(field(page, "otherErrorText").text, "Try again")
		RegisterPageCpp.newAccountCreationSucceed(true, "alice@example.org", "sip:alice@sip.orvane.org")
		tryVerify(() => findChild(topPage(), "codeItemLayout") && !stack().busy)
		var codePage = topPage()
		compare(stack().depth, 2)
		verify(field(codePage, "explanation").text.indexOf("alice@example.org") >= 0)
		// A pasted code fills the cells and goes once, even when the last cell gets another digit meanwhile.
		var cells = field(codePage, "codeCells")
		cells.pasteRequested("12 34")
		compare(field(codePage, "digit0").text, "")
		cells.pasteRequested("12")
		compare(field(codePage, "digit1").text, "2")
		compare(RegisterPageCpp.requests, [])
		cells.pasteRequested("123456")
		compare(RegisterPageCpp.requests, ["1234|email|sip:alice@sip.orvane.org"])
		field(codePage, "digit3").text = "9"
		compare(RegisterPageCpp.requests.length, 1)
		RegisterPageCpp.linkingNewAccountWithCodeFailed("")
		compare(codePage.item.errorMessage, "assistant_register_error_code")
		field(codePage, "digit3").text = "8"
		compare(RegisterPageCpp.requests, ["1234|email|sip:alice@sip.orvane.org", "1238|email|sip:alice@sip.orvane.org"])
		// A new code on request, one request at a time.
		var resend = field(codePage, "resendCodeButton")
		resend.clicked()
		compare(RegisterPageCpp.requests[2], "resend|email|alice@example.org|sip:alice@sip.orvane.org")
		verify(!resend.enabled)
		RegisterPageCpp.codeResent()
		verify(resend.enabled)
		// Success ends the flow on a login page alone in the stack.
		RegisterPageCpp.linkingNewAccountWithCodeSucceed()
		waitForTop("loginPage")
		compare(stack().depth, 1)
		RegisterPageCpp.newAccountCreationSucceed(true, "bob@example.org", "sip:bob@sip.orvane.org")
		wait(50)
		compare(topPage().objectName, "loginPage")
	}
}
