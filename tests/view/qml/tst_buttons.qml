import QtQuick
import QtQuick.Layouts
import QtTest
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The buttons and selectors: the base button's colours, content and shadow, the popup button's toggling and walk, the
// combo box (entries, keys, accessible name, its popup in its own window and in dark mode), the date field, the
// switch, and the setting rows bound by property name.
TestCase {
	id: testCase
	name: "Buttons"
	when: windowShown
	visible: true
	width: 800
	height: 600

	QtObject {
		id: owner
		property bool enabled: false
		property var transport: "TCP"
		property int writes: 0
		onEnabledChanged: ++writes
		onTransportChanged: ++writes
	}
	QtObject {
		id: gui
		property QtObject core: QtObject {
			property bool enabled: true
		}
	}

	Component { id: spyComponent; SignalSpy {} }
	Component { id: button; Button {} }
	// A button on white with room around it for its shadow.
	Component {
		id: shadowedButton
		Rectangle {
			property alias button: shadowed
			width: 200; height: 100; color: "white"
			Button { id: shadowed; x: 50; y: 30; width: 100; height: 40; text: "" }
		}
	}
	Component { id: checkableButton; CheckableButton { width: 55; height: 55; iconUrl: AppIcons.microphone } }
	Component {
		id: popupButton
		PopupButton {
			x: 100
			y: 100
			popup.contentItem: ColumnLayout {
				Button { objectName: "first"; text: "First" }
				Text { text: "Separator" }
				Button { objectName: "hidden"; text: "Hidden"; visible: false }
				Button { objectName: "last"; text: "Last" }
			}
		}
	}
	Component { id: comboBox; ComboBox { width: 200; height: 49 } }
	Component { id: calendarComboBox; CalendarComboBox { width: 300; height: 30 } }
	Component { id: switchControl; Switch {} }
	Component { id: switchSetting; SwitchSetting { width: 300; titleText: "Title" } }
	Component { id: comboSetting; ComboSetting { width: 200; entries: ["UDP", "TCP", "TLS"] } }
	Component { id: checkBox; CheckBox {} }
	Component {
		id: cards
		Row {
			property alias first: first
			property alias second: second
			SecurityRadioButton { id: first; width: 200; height: 100; title: "One"; checked: true; color: "red" }
			SecurityRadioButton { id: second; width: 200; height: 100; title: "Two"; color: "red" }
		}
	}
	Component { id: helpRow; HelpIconLabelButton { iconSource: AppIcons.info; title: "Licence"; subTitle: "GPL" } }

	function spyOn(target, signalName) {
		return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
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
		owner.enabled = false
		owner.transport = "TCP"
		owner.writes = 0
		gui.core.enabled = true
		SettingsCpp.themeMode = "light"
	}

	function test_buttonColours() {
		var plain = createTemporaryObject(button, testCase, { text: "Call", height: 41 })
		compare(plain.radius, 21)
		compare(plain.color, Qt.color(DefaultStyle.main1_500_main))
		compare(plain.hoveredColor, Qt.darker(DefaultStyle.main1_500_main, 1.05))
		compare(plain.textColor, Qt.color(DefaultStyle.grey_0))
		compare(plain.contentImageColor, DefaultStyle.main2_600)
		compare(plain.borderColor, Qt.color("transparent"))
		compare(plain.disabledFilterColor, Qt.color(DefaultStyle.grey_400))
		plain.style = ButtonStyle.numericPad()
		compare(plain.disabledFilterColor, Qt.color(DefaultStyle.grey_0))
		plain.checkable = true
		plain.checked = true
		compare(plain.backgroundColor, Qt.color(DefaultStyle.grey_300))
		var veil = findAll(plain, "disabledVeil")[0]
		verify(!veil.visible)
		plain.enabled = false
		verify(veil.visible)
		plain.style = ButtonStyle.noBackground()
		verify(!veil.visible)
		compare(plain.backgroundColor, Qt.color("#00000000"))
	}

	function test_buttonContent() {
		var shown = createTemporaryObject(button, testCase, { text: "One" })
		var label = shown.contentItem.item
		shown.text = "Two"
		compare(shown.contentItem.item, label)
		verify(shown.implicitWidth > shown.leftPadding + shown.rightPadding)
		shown.icon.source = AppIcons.phone
		verify(shown.contentItem.item !== label)
		shown.text = ""
		compare(shown.implicitWidth, shown.leftPadding + shown.rightPadding)
		shown.icon.source = ""
		compare(shown.implicitWidth, shown.leftPadding + shown.rightPadding)
		compare(shown.implicitHeight, shown.topPadding + shown.bottomPadding)

		var toggle = createTemporaryObject(checkableButton, testCase)
		compare(toggle.icon.width, 32)
		compare(toggle.backgroundColor, Qt.color(DefaultStyle.grey_500))
		toggle.checkedIconUrl = AppIcons.microphoneSlash
		toggle.checked = true
		compare(toggle.icon.source, Qt.url(AppIcons.microphoneSlash))
		compare(toggle.backgroundColor, Qt.color(DefaultStyle.grey_500))
	}

	function test_popupButton() {
		var menu = createTemporaryObject(popupButton, testCase, { popUpTitle: "Options" })
		compare(menu.width, 29)
		compare(menu.Accessible.name, "Open Options popup")
		mousePress(menu)
		mouseRelease(menu)
		verify(menu.popup.visible)
		verify(menu.checked)
		compare(menu.Accessible.name, "Close Options popup")
		tryCompare(menu.popup, "y", 29)
		compare(menu.popup.x, 0)
		// A press on the open button closes it for good.
		mousePress(menu)
		mouseRelease(menu)
		verify(!menu.popup.visible)
		wait(50)
		verify(!menu.popup.visible)
		compare(menu.getNextItem(-1), null)

		// The keyboard walks the visible focusable children only, wrapping at the ends.
		menu.forceActiveFocus(Qt.TabFocusReason)
		keyClick(Qt.Key_Space)
		verify(menu.popup.visible)
		verify(menu.activeFocus)
		var first = findAll(menu.popup.contentItem, "first")[0]
		var last = findAll(menu.popup.contentItem, "last")[0]
		compare(menu.getNextItem(-1), first)
		compare(menu.getPreviousItem(0), last)
		compare(menu.getNextItem(3), first)
		keyClick(Qt.Key_Down)
		verify(first.activeFocus)
		menu.forceActiveFocus(Qt.TabFocusReason)
		keyClick(Qt.Key_Up)
		verify(last.activeFocus)
		menu.forceActiveFocus(Qt.TabFocusReason)
		keyClick(Qt.Key_Space)
		verify(!menu.popup.visible)
		verify(menu.activeFocus)
	}

	function test_comboBoxEntries_data() {
		return [
			{ tag: "strings", model: ["UDP", "TCP"], index: 1, text: "TCP", name: "Label actual value TCP" },
			{ tag: "maps", model: [{ text: "One", img: AppIcons.info }, { text: "Two", img: AppIcons.info }], index: 1,
				text: "Two", image: true, name: "Label" },
			{ tag: "text role", model: [{ id: 1, display_name: "Speaker" }], textRole: "display_name", index: 0,
				text: "Speaker", name: "Label actual value Speaker" },
			{ tag: "flags", model: [{ flag: "\u{1F1EB}\u{1F1F7}", text: "+33" }], textRole: "text", flagRole: "flag",
				index: 0, text: "+33", flag: "\u{1F1EB}\u{1F1F7}", name: "Label actual value +33" }
		]
	}
	function test_comboBoxEntries(data) {
		var combo = createTemporaryObject(comboBox, testCase, { textRole: data.textRole || "",
			flagRole: data.flagRole || "", model: data.model, accessibleLabel: "Label" })
		combo.currentIndex = data.index
		compare(findAll(combo, "selectedItemText")[0].text, data.text)
		compare(findAll(combo, "selectedItemFlag")[0].text, data.flag || "")
		compare(findAll(combo, "selectedItemImg")[0].visible, !!data.image)
		compare(combo.Accessible.name, data.name)
		combo.popup.open()
		tryVerify(() => combo.listView.itemAtIndex(data.index) !== null)
		compare(combo.listView.count, data.model.length)
		compare(findAll(combo.listView.itemAtIndex(data.index), "valueText")[0].text, data.text)
		combo.popup.close()
	}

	function test_comboBoxKeysAndPopup() {
		var combo = createTemporaryObject(comboBox, testCase, { model: ["UDP", "TCP", "TLS"] })
		combo.forceActiveFocus()
		keyClick(Qt.Key_Space)
		tryVerify(() => combo.popup.opened)
		keyClick(Qt.Key_Down)
		keyClick(Qt.Key_Return)
		compare(combo.currentIndex, 1)
		verify(!combo.popup.visible)
		keyClick(Qt.Key_Space)
		tryVerify(() => combo.popup.opened)
		keyClick(Qt.Key_Down)
		keyClick(Qt.Key_Escape)
		compare(combo.currentIndex, 1)

		// A long list takes the height of the window that shows it, and the popup stays readable in dark mode.
		combo.model = Array.from({ length: 100 }, (entry, index) => "Entry " + index)
		combo.popup.open()
		tryVerify(() => combo.popup.opened)
		compare(combo.popup.height, testCase.Window.height)
		var background = findAll(combo.popup.background, "popupBackground")[0]
		compare(background.color, Qt.color(DefaultStyle.grey_0))
		SettingsCpp.themeMode = "dark"
		compare(background.color, Qt.color("#121212"))
		combo.popup.close()
	}

	function test_calendarComboBox() {
		var field = createTemporaryObject(calendarComboBox, testCase, { accessibleLabel: "Day" })
		compare(field.contentText.text, "")
		compare(field.Accessible.name, "Day")
		field.popup.open()
		tryVerify(() => field.popup.opened)
		verify(field.calendar.activeFocus)
		field.calendar.selectedDate = new Date()
		compare(field.contentText.text, "Today")
		verify(!field.popup.visible)
		var yesterday = new Date()
		yesterday.setDate(yesterday.getDate() - 1)
		field.calendar.selectedDate = yesterday
		compare(field.contentText.text, "Yesterday")
	}

	// The shadow shows around an opaque background and around a see-through one's border, never around nothing, and
	// goes with the flag.
	function test_buttonShadow_data() {
		return [
			{ tag: "opaque", style: ButtonStyle.main(), shaded: true },
			{ tag: "see-through with a border", style: ButtonStyle.noBackground(), border: "#000000", shaded: true },
			{ tag: "see-through, no border", style: ButtonStyle.noBackground(), shaded: false }
		]
	}
	function test_buttonShadow(data) {
		var scene = createTemporaryObject(shadowedButton, testCase)
		scene.button.style = data.style
		if (data.border)
			scene.button.borderColor = data.border
		scene.button.shadowEnabled = true
		waitForRendering(scene)
		var grey = (x, y) => grabImage(scene).pixel(x, y).r
		for (const [x, y, side] of [[100, 71, "below"], [100, 28, "above"], [48, 50, "left"]]) {
			if (data.shaded)
				verify(grey(x, y) < 0.95, side + ": " + grey(x, y))
			else
				compare(grey(x, y), 1, side)
		}
		scene.button.shadowEnabled = false
		waitForRendering(scene)
		compare(grey(100, 71), 1, "no shadow once switched off")
	}

	function test_switchLooks() {
		var toggle = createTemporaryObject(switchControl, testCase)
		var knob = findAll(toggle, "knob")[0]
		var track = findAll(toggle, "track")[0]
		compare(toggle.indicator.width, 32)
		compare(knob.width, 12)
		compare(knob.x, 4)
		compare(track.color, Qt.color(DefaultStyle.main2_400))
		toggle.checked = true
		compare(track.color, Qt.color(DefaultStyle.success_500_main))
		tryCompare(knob, "x", 16, 500)
		mouseClick(toggle)
		verify(toggle.shadowEnabled)
		compare(track.border.width, 0)
		toggle.focus = false
		toggle.forceActiveFocus(Qt.TabFocusReason)
		tryVerify(() => toggle.keyboardFocus)
		compare(track.border.width, 3)
		compare(track.border.color, Qt.color(DefaultStyle.main2_900))
	}

	function test_helpRow() {
		var row = createTemporaryObject(helpRow, testCase)
		var clicks = spyOn(row, "clicked")
		compare(row.Accessible.role, Accessible.Button)
		compare(row.Accessible.name, "Licence")
		mouseClick(row)
		row.forceActiveFocus()
		verify(row.shadowEnabled)
		keyClick(Qt.Key_Space)
		keyClick(Qt.Key_Return)
		keyClick(Qt.Key_Enter)
		keyClick(Qt.Key_A)
		compare(clicks.count, 4)
		row.enabled = false
		mouseClick(row)
		compare(clicks.count, 4)
		verify(!row.shadowEnabled)
	}

	function test_securityCards() {
		var row = createTemporaryObject(cards, testCase)
		var changes = spyOn(row.second, "checkedChanged")
		mouseClick(row.second)
		verify(row.second.checked)
		verify(!row.first.checked)
		compare(changes.count, 1)
		mouseClick(row.second)
		verify(row.second.checked)
		compare(changes.count, 1)
	}

	function test_checkBoxLooks() {
		var box = createTemporaryObject(checkBox, testCase)
		var square = findAll(box, "square")[0]
		compare(square.width, 20)
		compare(square.border.color, Qt.color(DefaultStyle.main1_500_main))
		verify(!findAll(box, "tick")[0].visible)
		mouseClick(box)
		verify(box.checked)
		compare(square.color, Qt.color(DefaultStyle.main1_500_main))
		compare(square.border.color, Qt.color(DefaultStyle.main1_600))
		verify(findAll(box, "tick")[0].visible)
	}

	function test_switchSettingBinding() {
		var row = createTemporaryObject(switchSetting, testCase, { propertyOwner: owner, propertyName: "enabled" })
		verify(!row.checked)
		// Before the first toggle the row only follows the owner.
		owner.enabled = true
		verify(row.checked)
		compare(owner.writes, 1)
		owner.enabled = false
		row.checked = true
		verify(!owner.enabled)

		var seen = []
		row.toggled.connect(() => seen.push(owner.enabled))
		row.checked = Qt.binding(() => owner.enabled)
		mouseClick(findAll(row, "track")[0])
		verify(owner.enabled)
		compare(seen, [true])
		row.checked = false
		verify(!owner.enabled)

		// The handle's core wins over the plain owner.
		var both = createTemporaryObject(switchSetting, testCase, { propertyOwner: owner, propertyOwnerGui: gui,
			propertyName: "enabled" })
		verify(both.checked)
		mouseClick(findAll(both, "track")[0])
		verify(!gui.core.enabled)
		verify(!owner.enabled)
	}

	function test_comboSettingBinding() {
		var row = createTemporaryObject(comboSetting, testCase, { propertyOwner: owner, propertyName: "transport" })
		compare(row.currentIndex, 1)
		compare(owner.writes, 0)
		// A choice in the list is written once.
		row.popup.open()
		tryVerify(() => row.popup.opened && row.listView.itemAtIndex(2) !== null)
		mouseClick(row.listView.itemAtIndex(2))
		compare(owner.transport, "TLS")
		compare(owner.writes, 1)
		// A change made elsewhere (an undo) shows in the row and is never overwritten by the earlier choice.
		owner.transport = "UDP"
		compare(row.currentIndex, 0)
		compare(owner.transport, "UDP")
		compare(owner.writes, 2)
		row.forceActiveFocus()
		keyClick(Qt.Key_Down)
		compare(owner.transport, "TCP")
		owner.transport = "SCTP"
		compare(row.currentIndex, -1)
		compare(owner.transport, "SCTP")
		compare(owner.writes, 4)

		var maps = createTemporaryObject(comboSetting, testCase, { entries: [{ id: 1, name: "A" }, { id: 2, name: "B" }],
			textRole: "name" })
		owner.transport = { name: "B", id: 2 }
		maps.propertyOwner = owner
		maps.propertyName = "transport"
		compare(maps.currentIndex, 1)
	}
}
