import QtQuick
import QtTest
import Tessaron
import SettingsCpp

// The main vertical tab bar (keys, counts, badges, rebuilds) and the horizontal text tab bar.
TestCase {
	id: testCase
	name: "TabBars"
	when: windowShown
	visible: true
	width: 600
	height: 800

	readonly property var entries: [
		{ icon: AppIcons.phone, selectedIcon: AppIcons.phoneSelected, label: "Calls", accessibilityLabel: "Open calls pages" },
		{ icon: AppIcons.adressBook, selectedIcon: AppIcons.adressBookSelected, label: "Contacts" },
		{ icon: AppIcons.chatTeardropText, selectedIcon: AppIcons.chatTeardropTextSelected, label: "Conversations", visible: false },
		{ icon: AppIcons.videoconference, selectedIcon: AppIcons.videoconferenceSelected, label: "Meetings" },
		{ icon: AppIcons.logo, selectedIcon: AppIcons.logo, label: "Docs", colored: true, link: "https://orvane.org" },
		{ icon: AppIcons.logo, selectedIcon: AppIcons.logo, label: "Help", colored: true, link: "https://orvane.org/help" }
	]

	Component { id: barComponent; VerticalTabBar { width: 82; height: 780 } }
	// The main window's own entries follow the feature switches.
	Component {
		id: switchedBarComponent
		VerticalTabBar {
			width: 82
			height: 780
			model: [{ label: "Calls" }, { label: "Contacts" }, { label: "Conversations", visible: !SettingsCpp.disableChatFeature }]
		}
	}
	Component {
		id: accountComponent
		QtObject {
			property QtObject core: QtObject {
				property int unreadCallNotifications: 0
				property int unreadMessageNotifications: 0
				property int refreshes: 0
				function lRefreshNotifications() { ++refreshes }
			}
		}
	}
	Component { id: textBarComponent; TabBar { model: ["Full screen", "<i>Window</i>"] } }
	Component { id: spyComponent; SignalSpy {} }

	function builtBar() {
		var bar = createTemporaryObject(barComponent, testCase, { model: entries })
		compare(bar.count, 0)
		bar.initButtons()
		bar.updateVisibleCount()
		return bar
	}

	// Up and Down walk the shown tabs only, reaching the last one; they never change the current tab.
	function test_verticalKeys() {
		var bar = builtBar()
		compare(bar.count, 6)
		compare(bar.visibleCount, 5)
		// The hidden tab keeps its position but takes no room.
		compare(bar.itemAt(2).height, 0)
		tryVerify(() => bar.itemAt(3).y === bar.itemAt(1).y + bar.itemAt(1).height + 2 * bar.spacing)
		bar.itemAt(1).forceActiveFocus(Qt.TabFocusReason)
		var focused = () => [0, 1, 2, 3, 4, 5].find(position => bar.itemAt(position).activeFocus)
		var walk = []
		for (var i = 0; i < 5; ++i) {
			keyClick(Qt.Key_Down)
			walk.push(focused())
		}
		compare(walk, [3, 4, 5, 5, 5])
		verify(bar.itemAt(5).keyboardFocus)
		walk = []
		for (i = 0; i < 5; ++i) {
			keyClick(Qt.Key_Up)
			walk.push(focused())
		}
		compare(walk, [4, 3, 1, 0, 0])
		compare(bar.currentIndex, 0)

		var enter = createTemporaryObject(spyComponent, testCase, { target: bar, signalName: "enterPressed" })
		var space = createTemporaryObject(spyComponent, testCase, { target: bar, signalName: "spacePressed" })
		keyClick(Qt.Key_Down)
		keyClick(Qt.Key_Return)
		compare(enter.count, 1)
		compare(bar.currentIndex, 0)
		keyClick(Qt.Key_Space)
		compare(space.count, 1)
		compare(bar.currentIndex, 1)
	}

	function test_verticalBadgesAndLooks() {
		var bar = builtBar()
		var account = createTemporaryObject(accountComponent, testCase)
		bar.defaultAccount = account
		compare(account.core.refreshes, 1)
		var callsBadge = findChild(bar.itemAt(0), "badge")
		var chatBadge = findChild(bar.itemAt(2), "badge")
		verify(!callsBadge.visible)
		account.core.unreadCallNotifications = 3
		verify(callsBadge.visible)
		compare(callsBadge.unread, 3)
		account.core.unreadMessageNotifications = 2
		compare(chatBadge.unread, 2)
		compare(findChild(bar.itemAt(3), "badge").unread, 0)
		bar.defaultAccount = null
		compare(callsBadge.unread, -1)

		// The current tab shows its selected icon; the shortcut keeps its own colours; labels wait for their icon.
		var callsIcon = findChild(bar.itemAt(0), "tabIcon")
		compare(callsIcon.imageSource, AppIcons.phoneSelected)
		compare(findChild(bar.itemAt(1), "tabIcon").imageSource, AppIcons.adressBook)
		verify(!findChild(bar.itemAt(4), "tabIcon").useColor)
		tryVerify(() => findChild(bar.itemAt(1), "tabLabel").visible)
		compare(bar.itemAt(0).text, "Open calls pages")
	}

	function test_verticalRebuildOnSwitch() {
		var bar = createTemporaryObject(switchedBarComponent, testCase)
		bar.initButtons()
		bar.updateVisibleCount()
		compare(bar.visibleCount, 3)
		SettingsCpp.disableChatFeature = true
		tryCompare(bar, "visibleCount", 2)
		verify(!bar.itemAt(2).visible)
		SettingsCpp.disableChatFeature = false
		tryCompare(bar, "visibleCount", 3)
	}

	// The text tab bar shows its texts as written, markup included, and draws the current tab's underline.
	function test_textTabBar() {
		var bar = createTemporaryObject(textBarComponent, testCase)
		compare(bar.count, 2)
		compare(bar.itemAt(1).contentItem.text, "<i>Window</i>")
		compare(bar.itemAt(1).contentItem.textFormat, Text.PlainText)
		verify(findChild(bar.itemAt(0), "underline").visible)
		verify(!findChild(bar.itemAt(1), "underline").visible)
		mouseClick(bar.itemAt(1))
		compare(bar.currentIndex, 1)
	}
}
