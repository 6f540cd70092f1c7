import QtQuick
import QtQuick.Layouts
import QtTest
import Tessaron
import UtilsCpp
import ViewFakes

// The inputs: validation timing and writing by property name, the labelled field's errors, the search bar, the
// numeric pad's keys, holds and tones, the phone-number input per country, the calendar's paging and the time
// picker's limits.
TestCase {
	id: testCase
	name: "Inputs"
	when: windowShown
	visible: true
	width: 800
	height: 700

	QtObject {
		id: owner
		property var value: ""
		property int writes: 0
		onValueChanged: ++writes
	}
	QtObject {
		id: gui
		property QtObject core: QtObject {
			property var value: "core"
		}
	}
	QtObject {
		id: fakeCall
		property QtObject core: QtObject {
			signal lSendDtmf(string dtmf)
		}
	}
	QtObject {
		id: fakePad
		property bool opened: false
		property bool visible: false
		property int openCalls: 0
		property var forwardedKeys: []
		signal buttonPressed(string text)
		signal wipe()
		signal keyPadKeyPressed(var event)
		function open() {
			++openCalls
			opened = visible = true
		}
		function close() {
			opened = visible = false
		}
		onKeyPadKeyPressed: event => forwardedKeys.push(event.key)
	}

	Component { id: spyComponent; SignalSpy {} }
	Component { id: textField; TextField { width: 200 } }
	Component { id: decoratedField; DecoratedTextField { width: 300 } }
	Component { id: searchBar; SearchBar { width: 300 } }
	Component { id: numericPad; NumericPad {} }
	Component { id: phoneNumberInput; PhoneNumberInput { width: 346 } }
	Component { id: calendar; Calendar { width: 321; height: 270 } }
	Component { id: timeComboBox; TimeComboBox { width: 94; height: 30 } }
	Component { id: textArea; TextArea { width: 300; height: 80; placeholderText: "Say something" } }

	function spyOn(target, signalName) {
		return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
	}
	// Keys reach the item with active focus only while its window is active: a popup window of an earlier case
	// can hold the activation.
	function focusOn(item) {
		item.Window.window.requestActivate()
		item.forceActiveFocus()
		tryVerify(function() { return item.activeFocus }, 2000)
	}

	function findAll(item, objectName, found) {
		found = found || []
		if (item.objectName === objectName)
			found.push(item)
		for (var i = 0; i < item.children.length; ++i)
			findAll(item.children[i], objectName, found)
		return found
	}
	function cleanup() {
		owner.value = ""
		owner.writes = 0
		gui.core.value = "core"
		UtilsCpp.dtmfPlayed = []
		UtilsCpp.callsCreated = []
		UtilsCpp.richTextRequests = 0
		UtilsCpp.callsWindowsOpened = []
		UtilsCpp.chatsOpened = []
	}

	function test_validationTimingAndEnter() {
		var field = createTemporaryObject(textField, testCase, { propertyOwner: owner, propertyName: "value",
			toValidate: true })
		var checks = spyOn(field, "validationChecked")
		// The first validation follows the creation; the empty text equals the bound value, nothing is written.
		checks.wait(1000)
		compare(checks.signalArguments[0][0], true)
		compare(owner.writes, 0)

		checks.clear()
		field.forceActiveFocus()
		keyClick(Qt.Key_A)
		keyClick(Qt.Key_B)
		keyClick(Qt.Key_C)
		var lastKey = Date.now()
		compare(checks.count, 0)
		checks.wait(1000)
		verify(Date.now() - lastKey >= 190)
		compare(owner.value, "abc")
		compare(owner.writes, 1)
		wait(300)
		compare(checks.count, 1)

		// Enter validates at once and drops the pending validation.
		var enters = spyOn(field, "enterPressed")
		keyClick(Qt.Key_D)
		keyClick(Qt.Key_Return)
		compare(enters.count, 1)
		compare(checks.count, 2)
		compare(owner.value, "abcd")
		wait(300)
		compare(checks.count, 2)
	}

	function test_validationRules_data() {
		return [
			{ tag: "empty refused", text: "", canBeEmpty: false, owned: "old", valid: false, written: "old", isValidCalls: 0 },
			{ tag: "empty allowed", text: "", owned: "old", valid: true, written: "" },
			{ tag: "no property name", text: "abc", name: "", owned: "old", valid: false, written: "old" },
			{ tag: "refused format", text: "12a", owned: "old", valid: false, written: "old", numeric: true },
			{ tag: "loose equality", text: "3600", owned: 3600, valid: true, written: 3600, writes: 0 },
			{ tag: "through the handle", text: "gui", gui: true, owned: "old", valid: true, written: "old", core: "gui" },
			{ tag: "validator refuses", text: "", owned: "12", valid: false, written: "12", digitsOnly: true }
		]
	}
	function test_validationRules(data) {
		owner.value = data.owned
		owner.writes = 0
		var calls = 0
		var field = createTemporaryObject(textField, testCase, {
			propertyOwner: owner,
			propertyName: data.name === undefined ? "value" : data.name,
			canBeEmpty: data.canBeEmpty === undefined ? true : data.canBeEmpty,
			initialText: data.text
		})
		field.isValid = function (text) {
			++calls
			return !data.numeric || !isNaN(Number(text))
		}
		if (data.gui)
			field.propertyOwnerGui = gui
		if (data.digitsOnly)
			field.validator = Qt.createQmlObject("import QtQuick; RegularExpressionValidator { regularExpression: /[0-9]+/ }", field)
		var checks = spyOn(field, "validationChecked")
		field.accepted()
		compare(checks.count, 1)
		compare(checks.signalArguments[0][0], data.valid)
		compare(owner.value, data.written)
		if (data.writes !== undefined)
			compare(owner.writes, data.writes)
		if (data.isValidCalls !== undefined)
			compare(calls, data.isValidCalls)
		if (data.core)
			compare(gui.core.value, data.core)
		compare(field.empty, data.text.length === 0)
	}

	function test_passwordEye() {
		var field = createTemporaryObject(textField, testCase, { hidden: true, initialText: "secret" })
		field.Accessible.name = "Password"
		var eye = findAll(field, "eyeButton")[0]
		compare(field.echoMode, TextInput.Password)
		compare(eye.Accessible.name, "Show Password")
		compare(eye.icon.source, Qt.url(AppIcons.eyeHide))
		mouseClick(eye)
		compare(field.echoMode, TextInput.Normal)
		compare(eye.Accessible.name, "Hide Password")
		compare(eye.icon.source, Qt.url(AppIcons.eyeShow))
		mouseClick(eye)
		compare(field.echoMode, TextInput.Password)
		// The icon button keeps the text from running under it, as the eye does.
		var plain = createTemporaryObject(textField, testCase)
		compare(plain.rightPadding, 15)
		plain.customButtonIcon = AppIcons.closeX
		compare(plain.rightPadding, 40)
	}

	function test_decoratedFieldErrors() {
		owner.value = "Book"
		var field = createTemporaryObject(decoratedField, testCase, { title: "Name", propertyOwner: owner,
			propertyName: "value", canBeEmpty: false, toValidate: true })
		compare(field.text, "Book")
		wait(300)
		compare(field.errorMessage, "")
		field.empty()
		tryCompare(field, "errorMessage", "can not be empty", 1000)
		compare(owner.value, "Book")
		field.text = "B"
		compare(field.errorMessage, "")
		tryCompare(owner, "value", "B", 1000)

		field.isValid = text => !isNaN(Number(text))
		field.text = "12a"
		tryCompare(field, "errorMessage", "Unknown format", 1000)
		compare(owner.value, "B")
		field.text = "12"
		compare(field.errorMessage, "")
		tryCompare(owner, "value", "12", 1000)

		// A field that may be empty, emptied where its validator wants digits, needs a value: its format is fine.
		var digits = createTemporaryObject(decoratedField, testCase, { propertyOwner: owner, propertyName: "value",
			toValidate: true, validator: Qt.createQmlObject(
				"import QtQuick; RegularExpressionValidator { regularExpression: /[0-9]+/ }", testCase) })
		digits.text = "5"
		tryCompare(owner, "value", "5", 1000)
		digits.empty()
		tryCompare(digits, "errorMessage", "can not be empty", 1000)
		compare(owner.value, "5")

		// A value of 0 is shown, and is no empty field even where digits are wanted (an LDAP directory's minimum
		// number of characters); no owner at all starts the field empty, and an unbound field still reports errors,
		// once saved (a form opens without errors).
		owner.value = 0
		var zero = createTemporaryObject(decoratedField, testCase, { propertyOwner: owner, propertyName: "value",
			toValidate: true, validator: Qt.createQmlObject(
				"import QtQuick; RegularExpressionValidator { regularExpression: /[0-9]+/ }", testCase) })
		compare(zero.text, "0")
		findAll(zero, "textField")[0].commitPendingText()
		compare(zero.errorMessage, "")
		compare(owner.value, 0)
		var unbound = createTemporaryObject(decoratedField, testCase, { canBeEmpty: false, toValidate: true })
		wait(300)
		compare(unbound.errorMessage, "")
		findAll(unbound, "textField")[0].commitPendingText()
		compare(unbound.errorMessage, "can not be empty")
	}

	function test_searchBar() {
		var bar = createTemporaryObject(searchBar, testCase, { numericPadPopup: fakePad })
		var clearButton = findAll(bar, "clearButton")[0]
		var dialerButton = findAll(bar, "dialerButton")[0]
		verify(dialerButton.visible)
		verify(!clearButton.visible)
		bar.forceActiveFocus()
		focusOn(findAll(bar, "textField")[0])
		keyClick(Qt.Key_1)
		keyClick(Qt.Key_2)
		verify(clearButton.visible)
		verify(!dialerButton.visible)
		compare(bar.text, "")
		tryCompare(bar, "text", "12", 1000)

		// Pad keys go to the end of the text whatever the cursor; the keypad and Return go to the open pad.
		findAll(bar, "textField")[0].cursorPosition = 1
		fakePad.buttonPressed("5")
		tryCompare(bar, "text", "125", 1000)
		fakePad.wipe()
		tryCompare(bar, "text", "12", 1000)
		fakePad.open()
		focusOn(findAll(bar, "textField")[0])
		keyClick(Qt.Key_7, Qt.KeypadModifier)
		keyClick(Qt.Key_Return)
		compare(fakePad.forwardedKeys, [Qt.Key_7, Qt.Key_Return])
		keyClick(Qt.Key_7)
		tryCompare(bar, "text", "127", 1000)
		fakePad.close()

		bar.clearText()
		verify(dialerButton.visible)
		var requests = spyOn(bar, "openNumericPadRequested")
		mouseClick(dialerButton)
		compare(requests.count, 1)
		compare(fakePad.openCalls, 2)
		verify(dialerButton.checked)
		mouseClick(dialerButton)
		compare(requests.count, 1)
		verify(!fakePad.visible)
	}

	function test_numericPadKeys_data() {
		return [
			{ tag: "keypad 5", key: Qt.Key_5, modifiers: Qt.KeypadModifier, pressed: ["5"] },
			{ tag: "keypad 0", key: Qt.Key_0, modifiers: Qt.KeypadModifier, pressed: ["0"] },
			{ tag: "keypad star", key: Qt.Key_Asterisk, modifiers: Qt.KeypadModifier, pressed: ["*"] },
			{ tag: "keypad plus", key: Qt.Key_Plus, modifiers: Qt.KeypadModifier, pressed: ["+"], noShadow: true },
			{ tag: "main row 5", key: Qt.Key_5, modifiers: Qt.NoModifier, pressed: [] },
			{ tag: "return", key: Qt.Key_Return, modifiers: Qt.NoModifier, pressed: [], calls: 1 },
			{ tag: "keypad enter", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier, pressed: [], calls: 1 },
			{ tag: "backspace", key: Qt.Key_Backspace, modifiers: Qt.ShiftModifier, pressed: [], wipes: 1 }
		]
	}
	function test_numericPadKeys(data) {
		var pad = createTemporaryObject(numericPad, testCase)
		var pressed = spyOn(pad, "buttonPressed")
		var calls = spyOn(pad, "launchCall")
		var wipes = spyOn(pad, "wipe")
		pad.forceActiveFocus()
		keyClick(data.key, data.modifiers)
		var texts = []
		for (var i = 0; i < pressed.count; ++i)
			texts.push(pressed.signalArguments[i][0])
		compare(texts, data.pressed)
		compare(UtilsCpp.dtmfPlayed, data.pressed)
		compare(calls.count, data.calls || 0)
		compare(wipes.count, data.wipes || 0)
		if (data.pressed.length > 0 && !data.noShadow) {
			var index = data.pressed[0] === "*" ? 9 : data.pressed[0] === "0" ? 10 : Number(data.pressed[0]) - 1
			verify(findAll(pad, "numPadGrid")[0].getButtonAt(index).shadowEnabled)
			tryVerify(() => !findAll(pad, "numPadGrid")[0].getButtonAt(index).shadowEnabled, 1000)
		}
	}

	function test_numericPadHoldAndCall() {
		var pad = createTemporaryObject(numericPad, testCase)
		var grid = findAll(pad, "numPadGrid")[0]
		var pressed = spyOn(pad, "buttonPressed")
		// Holding "0" gives "+" alone; holding "*" or "#" gives the key itself, once; a short click its digit. The
		// hold is Qt's own gesture: its outcome is what the pad does with it.
		var holds = [[10, "+"], [9, "*"], [11, "#"]]
		for (var i = 0; i < holds.length; ++i) {
			grid.getButtonAt(holds[i][0]).pressAndHold()
			compare(pressed.count, i + 1)
			compare(pressed.signalArguments[i][0], holds[i][1])
		}
		waitForRendering(pad)
		mouseClick(grid.getButtonAt(10))
		compare(pressed.signalArguments[3][0], "0")
		compare(UtilsCpp.dtmfPlayed, ["+", "*", "#", "0"])

		// During a call the keys go into the call, not to the local tones.
		var dtmf = spyOn(fakeCall.core, "lSendDtmf")
		pad.currentCall = fakeCall
		pad.keypadKeyPressedAtIndex(4)
		compare(dtmf.count, 1)
		compare(dtmf.signalArguments[0][0], "5")
		compare(UtilsCpp.dtmfPlayed.length, 4)

		compare(grid.getButtonAt(-1).objectName, "eraseButton")
		compare(grid.getButtonAt(-3).objectName, "launchCallButton")
		compare(grid.getButtonAt(15), grid.getButtonAt(0))
		compare(grid.getButtonAt(-16), null)
		compare(grid.getButtonAt(8).KeyNavigation.right, grid.getButtonAt(9))
		compare(grid.getButtonAt(0).KeyNavigation.left, grid.getButtonAt(14))
		compare(grid.getButtonAt(9).KeyNavigation.down, grid.getButtonAt(12))

		compare(pad.width, 270)
		compare(pad.height, 330)
		pad.lastRowVisible = false
		tryCompare(pad, "height", 266)
		compare(pad.width, 255)
	}

	function test_phoneNumberPerCountry_data() {
		return [
			{ tag: "France", code: "33", flag: "\u{1F1EB}\u{1F1F7}", shown: "+33", countryCode: "33" },
			{ tag: "United Kingdom", code: "44", flag: "\u{1F1EC}\u{1F1E7}", shown: "+44", countryCode: "44" },
			{ tag: "shared code, first in the table", code: "1", flag: "\u{1F1E6}\u{1F1F8}", shown: "+1", countryCode: "1" },
			{ tag: "plus sign", code: "+33", flag: "\u{1F1E6}\u{1F1EB}", shown: "+93", countryCode: "93" },
			{ tag: "no code", code: "", flag: "\u{1F1E6}\u{1F1EB}", shown: "+93", countryCode: "93" }
		]
	}
	function test_phoneNumberPerCountry(data) {
		var input = createTemporaryObject(phoneNumberInput, testCase, { defaultCallingCode: data.code })
		// The dial plans arrive after the creation.
		compare(input.countryCode, "")
		tryCompare(input, "countryCode", data.countryCode, 2000)
		compare(findAll(input, "flag")[0].text, data.flag)
		compare(findAll(input, "callingCode")[0].text, data.shown)
	}

	function test_phoneNumberInput() {
		var input = createTemporaryObject(phoneNumberInput, testCase, { label: "Phone", mandatory: true })
		var field = findAll(input, "textField")[0]
		var pill = findAll(input, "pill")[0]
		compare(findAll(input, "label")[0].text, "Phone*")
		field.forceActiveFocus()
		keyClick(Qt.Key_A)
		keyClick(Qt.Key_Plus)
		keyClick(Qt.Key_Minus)
		keyClick(Qt.Key_Space)
		keyClick(Qt.Key_0)
		keyClick(Qt.Key_6)
		compare(input.phoneNumber, "06")
		compare(pill.border.color, Qt.color(DefaultStyle.main1_500_main))
		input.errorMessage = "Please enter a phone number"
		compare(pill.border.color, Qt.color(DefaultStyle.danger_500_main))
		compare(findAll(input, "label")[0].color, Qt.color(DefaultStyle.main1_500_main))
		input.errorMessage = ""
		compare(pill.border.color, Qt.color(DefaultStyle.main1_500_main))

		// A row clicked in the country list is the country selected.
		var picker = findAll(input, "combobox")[0]
		tryVerify(() => input.countryCode.length > 0, 2000)
		picker.popup.open()
		tryVerify(() => picker.popup.opened && picker.popup.contentItem.itemAtIndex(2) !== null)
		mouseClick(picker.popup.contentItem.itemAtIndex(2))
		verify(!picker.popup.visible)
		compare(picker.currentIndex, 2)
		compare(input.countryCode, picker.model.getAt(2).countryCallingCode)
	}

	function monthGridOf(view, index) {
		return findAll(view.itemAtIndex(index), "monthGrid")[0]
	}
	function cellOf(grid, date) {
		var cells = findAll(grid, "focusDay")
		for (var i = 0; i < cells.length; ++i) {
			if (cells[i].cellDate.toDateString() === date.toDateString())
				return cells[i]
		}
		return null
	}

	function test_calendarPaging() {
		var view = createTemporaryObject(calendar, testCase)
		compare(view.count, 61)
		var today = new Date()
		compare(view.currentMonth, today.getMonth() + 1)
		compare(view.currentYear, today.getFullYear())
		var page = view.itemAtIndex(0)
		mouseClick(findAll(page, "previousButton")[0])
		compare(view.currentIndex, 0)
		mouseClick(findAll(page, "nextButton")[0])
		compare(view.currentIndex, 1)
		var next = new Date(today.getFullYear(), today.getMonth() + 1, 1)
		compare(view.currentMonth, next.getMonth() + 1)
		compare(view.currentYear, next.getFullYear())
		view.currentIndex = 0

		// Right on the last cell of a page goes to the next month, whose grid takes the focus.
		var cells = findAll(monthGridOf(view, 0), "focusDay")
		cells[cells.length - 1].forceActiveFocus()
		keyClick(Qt.Key_Right)
		compare(view.currentIndex, 1)
		verify(monthGridOf(view, 1).activeFocus)

		// A drag to the next month makes it the current page.
		view.currentIndex = 0
		waitForRendering(view)
		mouseDrag(view, view.width - 10, view.height - 20, -view.width / 2 - 40, 0)
		tryCompare(view, "currentIndex", 1)
		tryVerify(() => !view.moving)

		view.currentIndex = 60
		tryVerify(() => view.currentItem !== null && !view.moving)
		mouseClick(findAll(view.currentItem, "nextButton")[0])
		compare(view.currentIndex, 60)
	}

	function test_calendarSelection() {
		var view = createTemporaryObject(calendar, testCase)
		waitForRendering(view)
		var grid = monthGridOf(view, 0)
		var today = new Date()
		var todayCell = cellOf(grid, today)
		var yesterdayCell = cellOf(grid, new Date(today.getFullYear(), today.getMonth(), today.getDate() - 1))
		// The grid starts with its last days of the month before: yesterday is on the first page too, unless
		// today opens the grid.
		if (yesterdayCell) {
			mouseClick(yesterdayCell)
			compare(view.selectedDate, undefined)
			yesterdayCell.forceActiveFocus()
			keyClick(Qt.Key_Space)
			compare(view.selectedDate, undefined)
			todayCell.forceActiveFocus()
			keyClick(Qt.Key_Left)
			verify(yesterdayCell.activeFocus)
			keyClick(Qt.Key_Left)
			verify(yesterdayCell.activeFocus)
		}
		mouseClick(todayCell)
		compare(view.selectedDate.toDateString(), today.toDateString())
		verify(todayCell.isSelectedDay)
		compare(findAll(todayCell, "dayNumber")[0].color, Qt.color(DefaultStyle.grey_0))
	}

	function test_timeClamping() {
		var picker = createTemporaryObject(timeComboBox, testCase)
		// A limit on another day limits the time of day and leaves the value's own day.
		picker.minTime = new Date(2030, 0, 5, 10, 0)
		picker.maxTime = new Date(2030, 0, 5, 12, 0)
		picker.selectedDateTime = new Date(2030, 0, 3, 9, 15)
		compare(picker.selectedDateTime.getTime(), new Date(2030, 0, 3, 10, 0).getTime())
		compare(picker.selectedTimeString, "10:00")
		picker.selectedDateTime = new Date(2030, 0, 3, 13, 0)
		compare(picker.selectedDateTime.getTime(), new Date(2030, 0, 3, 12, 0).getTime())
		picker.selectedDateTime = new Date(2030, 0, 3, 11, 30)
		compare(picker.selectedDateTime.getTime(), new Date(2030, 0, 3, 11, 30).getTime())

		// A typed time is taken when the field loses the focus, then held to the limits.
		picker.contentText.forceActiveFocus()
		keyClick(Qt.Key_0)
		keyClick(Qt.Key_9)
		keyClick(Qt.Key_1)
		keyClick(Qt.Key_5)
		compare(picker.selectedHour, 9)
		compare(picker.selectedMin, 15)
		keyClick(Qt.Key_Return)
		compare(picker.selectedDateTime.getTime(), new Date(2030, 0, 3, 10, 0).getTime())
	}

	function test_timeList() {
		var picker = createTemporaryObject(timeComboBox, testCase, { selectedDateTime: new Date(2030, 0, 3, 8, 0) })
		picker.popup.open()
		tryVerify(() => picker.popup.opened)
		compare(picker.listView.count, 48)
		compare(picker.popup.height, 200)
		picker.popup.close()
		picker.minTime = new Date(2030, 0, 1, 22, 15)
		picker.popup.open()
		tryVerify(() => picker.popup.opened)
		tryCompare(picker.popup, "height", 75)
		var shown = []
		for (var i = 0; i < 48; ++i) {
			var entry = picker.listView.itemAtIndex(i)
			if (entry && entry.visible)
				shown.push(entry.text)
		}
		compare(shown, ["22:30", "23:00", "23:30"])
		// A click keeps the value's day.
		mouseClick(picker.listView.itemAtIndex(47))
		compare(picker.selectedDateTime.getTime(), new Date(2030, 0, 3, 23, 30).getTime())
		verify(!picker.popup.visible)
	}

	function test_textArea() {
		var area = createTemporaryObject(textArea, testCase)
		var placeholder = findAll(area, "placeholder")[0]
		verify(placeholder.visible)
		area.forceActiveFocus()
		verify(!placeholder.visible)
		area.text = "hello"
		// Plain text is never sent for encoding: nothing would read the result.
		compare(UtilsCpp.richTextRequests, 0)

		var rich = createTemporaryObject(textArea, testCase, { displayAsRichText: true, text: "a link" })
		verify(UtilsCpp.richTextRequests > 0)
		tryCompare(rich, "richFormatText", "<p>a link</p>")
		var requests = UtilsCpp.richTextRequests
		rich.text = "another"
		compare(UtilsCpp.richTextRequests, requests + 1)
		tryCompare(rich, "richFormatText", "<p>another</p>")
		verify(findAll(rich, "formattedText")[0].visible)
		compare(rich.color, Qt.color("transparent"))
		rich.activateLink("sip:alice@example.org")
		rich.activateLink("file:///etc/passwd")
		rich.activateLink("custom-scheme:run")
		compare(UtilsCpp.callsCreated, ["sip:alice@example.org"])
	}
}
