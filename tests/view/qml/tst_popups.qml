import QtQuick
import QtQuick.Controls.Basic as Control
import QtTest
import Tessaron
import ViewFakes
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The popup and dialog bases, the toast, the loading popup, and the authentication and ZRTP dialogs.
TestCase {
	id: testCase
	name: "Popups"
	when: windowShown
	visible: true
	width: 900
	height: 700

	function child(item, name) {
		return findChild(item, name)
	}
	function waitOpened(popup) {
		tryCompare(popup, "opened", true)
	}
	function waitClosed(popup) {
		tryCompare(popup, "visible", false)
	}

	Component { id: dialogComponent; Dialog { width: 400 } }
	Component { id: ownButtonsDialog; Dialog { buttons: [ MediumButton { text: "Own" } ] } }
	Component { id: toastComponent; InformationPopup { parent: testCase; title: "Saved"; description: "Your <b>settings</b> are saved" } }
	Component { id: loadingComponent; LoadingPopup { parent: testCase; text: "Working" } }
	Component { id: authDialogComponent; AuthenticationDialog { parent: testCase; identity: "alice"; domain: "orvane.org" } }
	Component { id: callbackComponent; CallbackHelper {} }
	Component { id: zrtpComponent; ZrtpAuthenticationDialog { parent: testCase } }
	Component { id: fieldComponent; TextField { width: 200 } }
	Component { id: cardComponent; Popup { parent: testCase; x: 100; y: 100; width: 300; height: 150 } }
	// A call as the ZRTP dialog sees it: its codes, its flags and the requests it records.
	Component {
		id: fakeCallComponent
		QtObject {
			property QtObject core: QtObject {
				property string localToken: "AB"
				property var remoteTokens: ["X9", "AB", "M7", "T3"]
				property bool tokenVerified: false
				property bool isMismatch: false
				property var checked: []
				property int skips: 0
				property int terminations: 0
				function lCheckAuthenticationTokenSelected(token) { checked = checked.concat([token]) }
				function lSkipZrtpAuthentication() { ++skips }
				function lTerminate() { ++terminations }
			}
		}
	}

	SignalSpy { id: acceptedSpy; signalName: "accepted" }
	SignalSpy { id: rejectedSpy; signalName: "rejected" }

	function openDialog(properties) {
		var dialog = createTemporaryObject(dialogComponent, testCase, properties || {})
		acceptedSpy.clear()
		rejectedSpy.clear()
		acceptedSpy.target = dialog
		rejectedSpy.target = dialog
		dialog.open()
		waitOpened(dialog)
		return dialog
	}

	// The two default buttons: their texts, looks and answers follow the two flags.
	function test_dialogButtons_data() {
		return [
			{ tag: "default", first: true, second: false, texts: ["Confirm", "Cancel"], focused: "secondButton" },
			{ tag: "reversed", first: false, second: true, texts: ["Cancel", "Confirm"], focused: "firstButton" },
			{ tag: "both accept", first: true, second: true, texts: ["Confirm", "Confirm"], focused: "" }
		]
	}
	function test_dialogButtons(data) {
		var dialog = openDialog({ firstButtonAccept: data.first, secondButtonAccept: data.second })
		var first = child(dialog.contentItem, "firstButton")
		var second = child(dialog.contentItem, "secondButton")
		compare(first.text, data.texts[0])
		compare(second.text, data.texts[1])
		// The two buttons always have opposite looks: the accepting first button is the filled one.
		compare(first.color, Qt.color(data.first ? DefaultStyle.main1_500_main : DefaultStyle.grey_0))
		compare(second.color, Qt.color(data.first ? DefaultStyle.grey_0 : DefaultStyle.main1_500_main))
		if (data.focused.length > 0)
			verify(child(dialog.contentItem, data.focused).activeFocus)
		mouseClick(second)
		compare(acceptedSpy.count, data.second ? 1 : 0)
		compare(rejectedSpy.count, data.second ? 0 : 1)
		waitClosed(dialog)
	}

	// The card keeps its own colour up to its edges; its faint shadow fades out within a few pixels around it.
	function test_cardShadow() {
		var card = createTemporaryObject(cardComponent, testCase)
		card.open()
		waitOpened(card)
		waitForRendering(testCase)
		var image = grabImage(testCase.Window.contentItem)
		var grey = (x, y) => image.pixel(x, y).r
		var background = grey(50, 50)
		compare(grey(250, 175), grey(101, 175), "the card's edge is not shaded")
		for (const [x, y, side] of [[99, 175, "left"], [400, 175, "right"], [250, 99, "top"]]) {
			verify(grey(x, y) < background, side + ": " + grey(x, y))
			verify(grey(x, y) > 0.9 * background, side + " is faint: " + grey(x, y))
		}
		verify(grey(99, 175) < grey(97, 175), "fading away from the card")
		compare(grey(94, 175), background, "nothing a few pixels away")
	}

	function test_dialogEscapeAndLayout() {
		var dialog = openDialog({ text: "<b>Delete</b> the history?" })
		compare(child(dialog.contentItem, "message").text, "<b>Delete</b> the history?")
		compare(child(dialog.contentItem, "message").textFormat, Text.PlainText)
		verify(!child(dialog.contentItem, "title").visible)
		compare(dialog.radius, Utils.getSizeWithScreenRatio(16))
		keyClick(Qt.Key_Escape)
		waitClosed(dialog)
		compare(acceptedSpy.count + rejectedSpy.count, 0)
		verify(dialog.quitWithKeyboard)

		var titled = openDialog({ title: "Delete history", text: "Sure?" })
		verify(child(titled.contentItem, "title").visible)
		compare(titled.radius, 0)
		verify(titled.leftPadding > dialog.leftPadding)

		// Own buttons replace the two default ones.
		var own = createTemporaryObject(ownButtonsDialog, testCase)
		own.open()
		waitOpened(own)
		verify(!child(own.contentItem, "firstButton").visible)
		verify(!child(own.contentItem, "secondButton").visible)
	}

	// The focus goes back to the field that had it only when the dialog was left with the keyboard.
	function test_dialogFocusReturn() {
		var field = createTemporaryObject(fieldComponent, testCase)
		field.forceActiveFocus(Qt.TabFocusReason)
		var dialog = openDialog()
		verify(!field.activeFocus)
		mouseClick(child(dialog.contentItem, "secondButton"))
		waitClosed(dialog)
		verify(!field.activeFocus)

		field.forceActiveFocus(Qt.TabFocusReason)
		dialog = openDialog()
		keyClick(Qt.Key_Space)
		waitClosed(dialog)
		compare(rejectedSpy.count, 1)
		verify(field.activeFocus)
	}

	// The toast: the success and error looks, the time-out paused by the pointer, and the index it reports.
	function test_toastLookAndTimeout() {
		var toast = createTemporaryObject(toastComponent, testCase, { isSuccess: false })
		var timer = child(toast, "autoCloseTimer")
		compare(timer.interval, 5000)
		compare(toast.underlineColor, Qt.color(DefaultStyle.danger_500_main))
		compare(child(toast.contentItem, "icon").imageSource, AppIcons.smileySad)
		compare(child(toast.contentItem, "title").textFormat, Text.PlainText)
		compare(child(toast.contentItem, "description").textFormat, Text.RichText)
		compare(toast.contentItem.Accessible.name, "Saved, Your <b>settings</b> are saved")

		timer.interval = 1000
		var closed = createTemporaryObject(signalSpyComponent, testCase, { target: toast, signalName: "closePopup" })
		mouseMove(testCase, 5, 5)
		toast.open()
		waitOpened(toast)
		verify(!child(toast.contentItem, "closeButton").visible)
		mouseMove(toast.contentItem, 5, 5)
		tryCompare(toast, "hovered", true)
		verify(child(toast.contentItem, "closeButton").visible)
		verify(!timer.running)
		wait(1200)
		verify(toast.visible)
		mouseMove(testCase, 5, 5)
		tryCompare(toast, "hovered", false)
		verify(timer.running)
		waitClosed(toast)
		compare(closed.count, 1)
		compare(closed.signalArguments[0][0], 0)
	}
	Component { id: signalSpyComponent; SignalSpy {} }

	// Two toasts stacked by their window: each reports the place it holds when it closes.
	function test_toastQueue() {
		var shown = []
		var removed = []
		for (var i = 0; i < 2; ++i) {
			var toast = createTemporaryObject(toastComponent, testCase, { index: shown.length })
			child(toast, "autoCloseTimer").interval = 200 + 200 * i
			toast.closePopup.connect(function (index) {
				removed.push(index)
				shown.splice(index, 1)
				for (var j = 0; j < shown.length; ++j)
					shown[j].index = j
			})
			shown.push(toast)
			toast.open()
		}
		tryVerify(() => shown.length === 0, 3000)
		compare(removed, [0, 0])
		// A close by its button reports the toast's place too.
		var last = createTemporaryObject(toastComponent, testCase, { index: 3 })
		var spy = createTemporaryObject(signalSpyComponent, testCase, { target: last, signalName: "closePopup" })
		last.open()
		waitOpened(last)
		mouseMove(last.contentItem, 5, 5)
		tryVerify(() => child(last.contentItem, "closeButton").visible)
		mouseClick(child(last.contentItem, "closeButton"))
		waitClosed(last)
		compare(spy.signalArguments[0][0], 3)
	}

	// A toast leaves the keyboard focus in the field the user types in.
	function test_toastKeepsFocus() {
		var field = createTemporaryObject(fieldComponent, testCase)
		field.forceActiveFocus()
		var toast = createTemporaryObject(toastComponent, testCase)
		toast.open()
		waitOpened(toast)
		verify(field.activeFocus)
		keyClick(Qt.Key_A)
		compare(field.text, "a")
		toast.close()
	}

	function test_loadingPopup() {
		var loading = createTemporaryObject(loadingComponent, testCase)
		var cancel = child(loading.contentItem, "cancelButton")
		loading.open()
		waitOpened(loading)
		verify(!cancel.visible)
		keyClick(Qt.Key_Escape)
		mouseClick(testCase, 5, 5)
		verify(loading.visible)
		// A second show while open changes the text, the button and the callback in place.
		var calls = 0
		loading.text = "Still working"
		loading.callback = function () { ++calls }
		loading.cancelButtonVisible = true
		verify(cancel.visible)
		mouseClick(cancel)
		waitClosed(loading)
		compare(calls, 1)
	}

	function test_authenticationDialog() {
		// Both go with the dialog, which this test destroys itself.
		var helper = callbackComponent.createObject(testCase)
		var answers = createTemporaryObject(signalSpyComponent, testCase, { target: helper, signalName: "cb" })
		var dialog = authDialogComponent.createObject(testCase, { callback: helper })
		dialog.open()
		waitOpened(dialog)
		compare(child(dialog.contentItem, "authenticationMessage").text,
			"Login failed for account alice. You can enter your password again or check your account settings.")
		var passwordItem = child(dialog.contentItem, "passwordItem")
		var field = child(dialog.contentItem, "passwordEdit")
		compare(field.echoMode, TextInput.Password)

		mouseClick(child(dialog.contentItem, "connectionButton"))
		compare(passwordItem.errorMessage, "Please enter a password")
		verify(field.isError)
		verify(dialog.visible)
		compare(answers.count, 0)

		// A password of blanks is a password; Enter in the field does not send it.
		field.forceActiveFocus()
		keyClick(Qt.Key_Space)
		keyClick(Qt.Key_Space)
		keyClick(Qt.Key_Return)
		compare(answers.count, 0)
		mouseClick(child(dialog.contentItem, "connectionButton"))
		compare(answers.count, 1)
		compare(answers.signalArguments[0][0], "  ")
		waitClosed(dialog)

		// The dialog owns the callback object: it goes with the dialog.
		compare(helper.objectName, "")
		dialog.destroy()
		tryVerify(() => helper.objectName === undefined)
	}

	function test_authenticationDialogCancel() {
		var helper = callbackComponent.createObject(testCase)
		var answers = createTemporaryObject(signalSpyComponent, testCase, { target: helper, signalName: "cb" })
		var dialog = createTemporaryObject(authDialogComponent, testCase, { callback: helper })
		dialog.open()
		waitOpened(dialog)
		child(dialog.contentItem, "passwordEdit").text = "secret"
		mouseClick(child(dialog.contentItem, "cancelButton"))
		waitClosed(dialog)
		dialog.open()
		waitOpened(dialog)
		mouseClick(testCase, 5, 5)
		verify(dialog.visible)
		keyClick(Qt.Key_Escape)
		waitClosed(dialog)
		compare(answers.count, 0)
	}

	// The four states of the ZRTP dialog: header colour, message, what is shown.
	function test_zrtpStates_data() {
		return [
			{ tag: "pending", error: false, mismatch: false, verified: false, color: DefaultStyle.info_500_main, warning: false },
			{ tag: "mismatch", error: false, mismatch: true, verified: false, color: DefaultStyle.warning_600, warning: true },
			{ tag: "mismatch verified", error: false, mismatch: true, verified: true, color: DefaultStyle.warning_600, warning: false },
			{ tag: "alert", error: true, mismatch: true, verified: false, color: DefaultStyle.danger_500_main, warning: true }
		]
	}
	function test_zrtpStates(data) {
		var call = createTemporaryObject(fakeCallComponent, testCase)
		call.core.isMismatch = data.mismatch
		call.core.tokenVerified = data.verified
		var dialog = createTemporaryObject(zrtpComponent, testCase, { call: call })
		dialog.securityError = data.error
		dialog.open()
		waitOpened(dialog)
		compare(child(dialog.background, "header").color, Qt.color(data.color))
		compare(child(dialog.contentItem, "skipButton").visible, !data.error)
		compare(child(dialog.background, "warningIcon").visible, data.error)
		compare(child(dialog.contentItem, "comparison").visible, !data.error)
		compare(child(dialog.contentItem, "alert").visible, data.error)
		compare(child(dialog.contentItem, "noMatchButton").visible, !data.error)
		compare(child(dialog.contentItem, "hangUpButton").visible, data.error)
		if (!data.error) {
			var message = child(dialog.contentItem, "comparisonMessage").text
			compare(message.indexOf("re-authenticate") >= 0, data.warning)
			compare(child(dialog.contentItem, "localToken").text, "AB")
		}
	}

	// A choice goes to the call as listed; "No match" sends one space; a failed check becomes the alert, which
	// only hangs up; the next call's verification starts afresh.
	function test_zrtpOutcomes() {
		var call = createTemporaryObject(fakeCallComponent, testCase)
		var dialog = createTemporaryObject(zrtpComponent, testCase, { call: call })
		dialog.open()
		waitOpened(dialog)
		var codes = findChild(dialog.contentItem, "remoteTokens")
		compare(codes.count, 4)
		mouseClick(codes.itemAt(1))
		// Until the answer comes back, further choices send nothing.
		mouseClick(codes.itemAt(2))
		mouseClick(child(dialog.contentItem, "noMatchButton"))
		compare(call.core.checked, ["AB"])

		// Verified: the owner closes the dialog on the answer.
		call.core.tokenVerified = true
		verify(dialog.isTokenVerified)
		mouseClick(child(dialog.contentItem, "noMatchButton"))
		compare(call.core.checked, ["AB", " "])

		// Failed: the owner turns the dialog into the alert.
		call.core.tokenVerified = false
		call.core.isMismatch = true
		dialog.securityError = true
		mouseClick(child(dialog.contentItem, "hangUpButton"))
		compare(call.core.terminations, 1)
		verify(dialog.visible)

		var nextCall = createTemporaryObject(fakeCallComponent, testCase)
		dialog.call = nextCall
		verify(!dialog.securityError)
		verify(dialog.visible)
		dialog.securityError = true
		nextCall.core.localToken = "Q2"
		verify(!dialog.securityError)

		var skip = child(dialog.contentItem, "skipButton")
		mouseClick(skip)
		compare(nextCall.core.skips, 1)
		waitClosed(dialog)
		dialog.open()
		waitOpened(dialog)
		keyClick(Qt.Key_Escape)
		waitClosed(dialog)
		compare(nextCall.core.checked.length, 0)
		dialog.open()
		waitOpened(dialog)
		dialog.call = null
		waitClosed(dialog)
	}
}
