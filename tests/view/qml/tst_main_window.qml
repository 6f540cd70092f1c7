import QtQuick
import QtTest
import Tessaron
import SettingsCpp
import UtilsCpp
import LoginPageCpp
import ViewFakes

// The main window's page choice and navigation: the first page by account, first launch and direct SIP login, the
// welcome carousel, the login answers, native requests, and the main page's tabs and contextual pages.
TestCase {
	id: testCase
	name: "MainWindow"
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
	Component {
		id: requestComponent
		QtObject {
			property string message: "Apply this configuration?"
			property string details: "https://provisioning.example.org"
			property var answers: []
			function result(answer) {
				answers = answers.concat([answer])
			}
		}
	}

	property var window

	function init() {
		SettingsCpp.reset()
		LoginPageCpp.reset()
		FakeAccounts.haveAccount = false
		FakeAccounts.initialized = false
	}
	function openWindow(haveAccount) {
		window = createTemporaryObject(windowComponent, testCase)
		verify(window)
		compare(topPage().objectName, "splashScreen")
		FakeAccounts.haveAccount = !!haveAccount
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
	}
	function toastCount() {
		return findChild(window.contentItem, "popupLayout").popupList.length
	}
	// Popups are not among the visual children that findChild walks.
	function confirmationPopup() {
		return ViewTools.findObject(window, "confirmationPopup")
	}
	function clickButton(item) {
		verify(item, "button")
		tryVerify(() => item.visible && item.width > 0)
		mouseClick(item)
	}

	function test_firstPage_data() {
		return [{
				"tag": "an account",
				"haveAccount": true,
				"firstLaunch": true,
				"direct": true,
				"page": "mainPage"
			}, {
				"tag": "first launch",
				"haveAccount": false,
				"firstLaunch": true,
				"direct": true,
				"page": "welcomePage"
			}, {
				"tag": "direct SIP login",
				"haveAccount": false,
				"firstLaunch": false,
				"direct": true,
				"page": "sipLoginPage"
			}, {
				"tag": "account login",
				"haveAccount": false,
				"firstLaunch": false,
				"direct": false,
				"page": "loginPage"
			}]
	}
	function test_firstPage(data) {
		SettingsCpp.setFirstLaunch(data.firstLaunch)
		SettingsCpp.assistantGoDirectlyToThirdPartySipAccountLogin = data.direct
		openWindow(data.haveAccount)
		waitForTop(data.page)
		compare(stack().depth, 1)
		// No toast on a first page, even the main one.
		compare(toastCount(), 0)
		if (data.page === "sipLoginPage") {
			// Reached directly without an account: the form first, no way back.
			verify(findChild(topPage(), "sipLoginForm"))
			verify(!findChild(topPage(), "backButton").visible)
		}
	}

	// The first frame shows the splash: a window not yet drawn keeps it, however early the account list is known.
	function test_firstPageAfterTheFirstFrame() {
		window = createTemporaryObject(windowComponent, testCase, {
			"visible": false
		})
		verify(window)
		FakeAccounts.initialized = true
		compare(topPage().objectName, "splashScreen")
		window.visible = true
		waitForTop("welcomePage")
		compare(stack().depth, 1)
	}

	function test_welcomeLeadsToLoginOnce() {
		openWindow(false)
		waitForTop("welcomePage")
		var page = topPage()
		var next = findChild(page, "nextButton")
		var skip = findChild(page, "skipButton")
		compare(next.text, "next")
		clickButton(next)
		compare(findChild(page, "carousel").currentIndex, 1)
		clickButton(next)
		compare(next.text, "start")
		verify(!skip.visible)
		verify(SettingsCpp.getFirstLaunch())
		clickButton(next)
		waitForTop("loginPage")
		verify(!SettingsCpp.getFirstLaunch())
		// Without an account the back button keeps its place but neither shows nor reacts.
		var back = findChild(topPage(), "backButton")
		compare(back.opacity, 0)
		verify(!back.enabled)
	}

	function test_loginOkOpensMainPageOnceTheAccountIsListed() {
		SettingsCpp.setFirstLaunch(false)
		// An engine without H.264: the login then offers to download it.
		FakeCodecs.downloadable = ["H264"]
		openWindow(false)
		waitForTop("loginPage")
		LoginPageCpp.registrationState = TessaronEnums.RegistrationState.Ok
		// The login answered before the account list shows the account: the main page waits for it.
		wait(50)
		compare(topPage().objectName, "loginPage")
		verify(!confirmationPopup())
		FakeAccounts.haveAccount = true
		waitForTop("mainPage")
		compare(toastCount(), 1)
		tryVerify(() => confirmationPopup() && confirmationPopup().visible)
		confirmationPopup().answer(false)
		FakeCodecs.downloadable = []
	}

	function test_mainPageNeedsAnAccount() {
		SettingsCpp.setFirstLaunch(false)
		openWindow(false)
		waitForTop("loginPage")
		window.openMainPage(true)
		window.displayContactPage("sip:bob@example.org")
		compare(topPage().objectName, "loginPage")
		compare(toastCount(), 0)
	}

	function test_sipLoginPushedOverLoginAndBack() {
		SettingsCpp.setFirstLaunch(false)
		openWindow(false)
		waitForTop("loginPage")
		clickButton(findChild(topPage(), "sipAccountButton"))
		waitForTop("sipLoginPage")
		compare(stack().depth, 2)
		// Reached from the login page: the warning first, and a way back to it.
		verify(findChild(topPage(), "warningScreen"))
		clickButton(findChild(topPage(), "backButton"))
		waitForTop("loginPage")
		compare(stack().depth, 1)
	}

	function test_reauthenticationOnlyOutsideLoginPages() {
		SettingsCpp.setFirstLaunch(false)
		openWindow(false)
		waitForTop("loginPage")
		window.reauthenticateAccount("alice", "example.org", null)
		verify(!window.authenticationPopupOpened)
		FakeAccounts.haveAccount = true
		waitForTop("mainPage")
		window.reauthenticateAccount("alice", "example.org", null)
		tryVerify(() => window.authenticationPopupOpened)
	}

	function test_confirmationAnswers_data() {
		return [{
				"tag": "confirm",
				"button": "first",
				"answers": [1]
			}, {
				"tag": "cancel",
				"button": "second",
				"answers": [0]
			}, {
				"tag": "closed without a button",
				"button": "",
				"answers": [0]
			}]
	}
	function test_confirmationAnswers(data) {
		openWindow(true)
		waitForTop("mainPage")
		var request = createTemporaryObject(requestComponent, testCase)
		window.showConfirmationPopup(request)
		var popup = confirmationPopup()
		tryVerify(() => popup.opened)
		compare(popup.width, Math.round(278 * DefaultStyle.dp))
		if (data.button === "first")
			clickButton(popup.firstButton)
		else if (data.button === "second")
			clickButton(popup.secondButton)
		else
			popup.close()
		tryCompare(request, "answers", data.answers)
	}

	function test_lambdaConfirmationLeftWithoutAnswer() {
		openWindow(true)
		waitForTop("mainPage")
		var answers = []
		window.showConfirmationLambdaPopup("Title", "Text", "", answer => answers.push(answer))
		var popup = confirmationPopup()
		tryVerify(() => popup.opened)
		compare(popup.width, Math.round(637 * DefaultStyle.dp))
		popup.close()
		wait(20)
		compare(answers, [])
	}

	function test_toastsStackUpwards() {
		openWindow(true)
		waitForTop("mainPage")
		window.showInformationPopup("One", "", true)
		window.showInformationPopup("Two", "", false)
		window.showInformationPopup("Three", "", true)
		var toasts = findChild(window.contentItem, "popupLayout").popupList
		compare(toasts.length, 3)
		// The lowest one is held inside the window by its own margin; the others are 15 pixels apart.
		verify(toasts[0].y > toasts[1].y)
		compare(toasts[1].y - toasts[2].y, toasts[2].height + 15)
		toasts[1].close()
		tryCompare(findChild(window.contentItem, "popupLayout").popupList, "length", 2)
		var rest = findChild(window.contentItem, "popupLayout").popupList
		compare(rest[1].index, 1)
		compare(rest[1].y, toasts[1].y)
	}

	// The main page is loaded when first shown: the layout is the loader's item.
	function mainLayout() {
		waitForTop("mainPage")
		return topPage().item
	}
	function tabIndex() {
		return findChild(mainLayout(), "tabbar").currentIndex
	}

	function test_tabRestored_data() {
		return [{
				"tag": "nothing stored",
				"stored": -2,
				"tab": 1
			}, {
				"tag": "conversations",
				"stored": 2,
				"tab": 2
			}, {
				"tag": "beyond the pages",
				"stored": 9,
				"tab": 0
			}, {
				"tag": "hidden meetings",
				"stored": 3,
				"disableMeetings": true,
				"tab": 0
			}]
	}
	function test_tabRestored(data) {
		SettingsCpp.storedTabIndex = data.stored
		SettingsCpp.disableMeetingsFeature = !!data.disableMeetings
		openWindow(true)
		compare(tabIndex(), data.tab)
		compare(SettingsCpp.storedTabIndex, data.tab)
		compare(findChild(mainLayout(), "mainStackLayout").currentIndex, data.tab)
	}

	function test_disabledFeaturePagesAreNotOpened() {
		SettingsCpp.disableChatFeature = true
		openWindow(true)
		var layout = mainLayout()
		compare(tabIndex(), 1)
		window.displayChatPage("sip:bob@example.org")
		window.openChat(null)
		compare(tabIndex(), 1)
		SettingsCpp.disableChatFeature = false
		window.displayChatPage("sip:bob@example.org")
		compare(tabIndex(), 2)
		verify(findChild(layout, "chatPageLoader").active)
		verify(!findChild(layout, "contactPageLoader").item)
	}

	function test_chosenTabWinsOverContextualPage() {
		openWindow(true)
		var layout = mainLayout()
		compare(tabIndex(), 1)
		clickButton(findChild(layout, "settingsMenuButton"))
		clickButton(findChild(layout, "helpButton"))
		tryVerify(() => layout.contextualMenuOpenedComponent !== undefined)
		compare(tabIndex(), -1)
		window.goToNewCall()
		compare(layout.contextualMenuOpenedComponent, undefined)
		tryCompare(findChild(layout, "tabbar"), "currentIndex", 0)
		wait(20)
		compare(tabIndex(), 0)
		compare(SettingsCpp.storedTabIndex, 0)
	}

	// The tab a contextual page was opened over leads back to it; a rebuild of the tabs (a feature switched) leaves
	// the page and the tab under it as they were.
	function test_contextualPageAndItsTab() {
		openWindow(true)
		var layout = mainLayout()
		var tabbar = findChild(layout, "tabbar")
		var openHelp = function () {
			clickButton(findChild(layout, "settingsMenuButton"))
			clickButton(findChild(layout, "helpButton"))
			tryVerify(() => layout.contextualMenuOpenedComponent !== undefined)
			compare(tabIndex(), -1)
		}
		openHelp()
		clickButton(tabbar.itemAt(1))
		tryVerify(() => layout.contextualMenuOpenedComponent === undefined)
		compare(tabIndex(), 1)
		openHelp()
		SettingsCpp.disableMeetingsFeature = true
		tryCompare(tabbar, "visibleCount", 3)
		verify(layout.contextualMenuOpenedComponent !== undefined)
		clickButton(tabbar.itemAt(2))
		tryVerify(() => layout.contextualMenuOpenedComponent === undefined)
		tryCompare(tabbar, "currentIndex", 2)
		compare(SettingsCpp.storedTabIndex, 2)
	}

	function test_shortcutsOpenWebLinksOnly() {
		SettingsCpp.shortcuts = [{
				"id": "web",
				"name": "Web",
				"link": "https://example.org",
				"icon": AppIcons.world
			}, {
				"id": "none",
				"name": "None",
				"link": "",
				"icon": AppIcons.world
			}]
		SettingsCpp.shortcutCount = 2
		openWindow(true)
		var bar = findChild(mainLayout(), "tabbar")
		compare(bar.count, 6)
		bar.currentIndex = 5
		compare(SettingsCpp.storedTabIndex, 1)
		compare(findChild(mainLayout(), "mainStackLayout").currentIndex, 1)
	}
}
