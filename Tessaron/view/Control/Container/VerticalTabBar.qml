import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import CustomControls 1.0
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The main window's navigation column: one tab (icon over a short white label) per entry of the model, on an
// accent gradient, with the default account's missed calls on the first tab and unread messages on the third.
// Entries may be hidden; the arrow keys walk through the shown tabs only. Which page a tab opens is the user's
// business: the bar reports Enter and Space and keeps the toolkit's current index.
Control.TabBar {
	id: mainItem

	property var model
	readonly property real cornerRadius: Utils.getSizeWithScreenRatio(25)
	property var defaultAccount: null
	property int visibleCount: 0
	// A tab's paddings (those of the toolkit's tab) and its label's.
	readonly property real tabPadding: 6
	readonly property real labelPadding: Utils.getSizeWithScreenRatio(3)
	readonly property real tabLabelPixelSize: Utils.getSizeWithScreenRatio(11)
	// What the widest label of the model takes in its boldest weight (the current tab's), paddings included: the
	// bar is given at least that, so that no label is cut.
	readonly property real labelsWidth: {
		var entries = model || []
		var widest = 0
		for (var i = 0; i < entries.length; ++i)
			widest = Math.max(widest, boldLabel.advanceWidth(entries[i].label || ""))
		return Math.ceil(widest) + 2 * (labelPadding + tabPadding)
	}
	// Set while the tabs are made again: the index moves meanwhile, and comes back to the tab that was current.
	property bool rebuilding: false

	signal enterPressed()
	signal spacePressed()

	// Replaces every tab by one new tab per entry the model holds now.
	function initButtons() {
		while (count > 0)
			takeItem(0).destroy()
		var entries = mainItem.model || []
		for (var i = 0; i < entries.length; ++i)
			tabComponent.createObject(mainItem, {
				"modelData": entries[i],
				"index": i
			})
	}
	// A rebuild made by the bar itself also counts the shown tabs anew: tabs built visible change no visibility.
	function rebuildForSwitches() {
		var current = currentIndex
		rebuilding = true
		initButtons()
		updateVisibleCount()
		currentIndex = current < count ? current : 0
		rebuilding = false
	}
	// The tabs are read from the content list rather than through itemAt(), whose compiled form loses their type.
	function updateVisibleCount() {
		var tabs = contentChildren
		var visibleTabs = 0
		for (var i = 0; i < tabs.length; ++i) {
			if (tabs[i].visible)
				++visibleTabs
		}
		visibleCount = visibleTabs
	}
	// The nearest shown tab after (step 1) or before (step -1) the position, or null.
	function shownTabFrom(position, step) {
		var tabs = contentChildren
		for (var i = position + step; i >= 0 && i < tabs.length; i += step) {
			if (tabs[i].visible)
				return tabs[i]
		}
		return null
	}
	// The number the badge of a position shows: -1 and 0 show nothing.
	function badgeValue(position) {
		if (!defaultAccount)
			return -1
		var core = defaultAccount.core
		if (position === 0)
			return core && core.unreadCallNotifications !== 0 ? core.unreadCallNotifications : -1
		if (position === 2)
			return core && core.unreadMessageNotifications !== 0 ? core.unreadMessageNotifications : -1
		return 0
	}

	topPadding: Utils.getSizeWithScreenRatio(36)

	onDefaultAccountChanged: {
		if (defaultAccount && defaultAccount.core)
			defaultAccount.core.lRefreshNotifications()
	}
	// The user's model follows the same switches: the rebuild waits for it to be evaluated again.
	Connections {
		target: SettingsCpp
		function onDisableChatFeatureChanged() {
			Qt.callLater(mainItem.rebuildForSwitches)
		}
		function onDisableMeetingsFeatureChanged() {
			Qt.callLater(mainItem.rebuildForSwitches)
		}
	}

	// Only the top right corner is rounded: the rounded rectangle runs past the other edges, which clip it.
	background: Item {
		clip: true
		Rectangle {
			id: backgroundRectangle
			x: -mainItem.cornerRadius
			width: parent.width + mainItem.cornerRadius
			height: parent.height + mainItem.cornerRadius
			radius: mainItem.cornerRadius
			gradient: Gradient {
				GradientStop {
					position: 0.0
					color: DefaultStyle.isDarkMode ? DefaultStyle.main1_200 : DefaultStyle.main1_300
				}
				GradientStop {
					position: backgroundRectangle.height > 0 ? (backgroundRectangle.height - mainItem.cornerRadius)
						/ backgroundRectangle.height : 1.0
					color: DefaultStyle.isDarkMode ? DefaultStyle.main1_300 : DefaultStyle.main1_500_main
				}
			}
		}
	}

	FontMetrics {
		id: boldLabel
		font.pixelSize: tabLabelPixelSize
		font.weight: Utils.getSizeWithScreenRatio(800)
	}

	contentItem: ListView {
		model: mainItem.contentModel
		currentIndex: mainItem.currentIndex
		spacing: mainItem.spacing
		orientation: ListView.Vertical
		boundsBehavior: Flickable.StopAtBounds
		interactive: contentHeight > height
	}

	Component {
		id: tabComponent
		Control.TabButton {
			id: tabButton

			required property var modelData
			required property int index
			readonly property bool current: mainItem.currentIndex === index
			readonly property bool hoveredOnly: hovered && !current
			property bool keyboardFocus: FocusHelper.keyboardFocus
			property bool labelShown: false
			readonly property real iconSize: Utils.getSizeWithScreenRatio(hoveredOnly ? 26 : 24)

			width: mainItem.width
			// A hidden tab keeps its position but gives its room back to the column.
			Binding on height {
				when: !tabButton.visible
				value: 0
			}
			topInset: Utils.getSizeWithScreenRatio(32)
			bottomInset: Utils.getSizeWithScreenRatio(32)
			hoverEnabled: true
			focusPolicy: Qt.StrongFocus
			// Also the tab that stayed checked while no tab is current (a contextual page open over the tabs).
			onClicked: mainItem.currentIndex = index
			activeFocusOnTab: true
			visible: modelData.visible !== false
			text: modelData.accessibilityLabel || ""

			padding: mainItem.tabPadding
			// Counted once the tabs being built are all in place.
			onVisibleChanged: Qt.callLater(mainItem.updateVisibleCount)

			Keys.onPressed: event => {
				if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
					mainItem.enterPressed()
				} else if (event.key === Qt.Key_Space) {
					mainItem.spacePressed()
				} else if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
					event.accepted = true
					var down = event.key === Qt.Key_Down
					var next = mainItem.shownTabFrom(index, down ? 1 : -1)
					if (next)
						next.forceActiveFocus(down ? Qt.TabFocusReason : Qt.BacktabFocusReason)
					return
				}
				event.accepted = false
			}

			UnreadNotification {
				objectName: "badge"
				anchors.top: parent.top
				anchors.right: parent.right
				anchors.rightMargin: Utils.getSizeWithScreenRatio(15)
				unread: mainItem.badgeValue(tabButton.index)
			}
			MouseArea {
				anchors.fill: parent
				acceptedButtons: Qt.NoButton
				cursorShape: tabButton.hovered ? Qt.PointingHandCursor : Qt.ArrowCursor
			}

			background: Rectangle {
				visible: tabButton.keyboardFocus
				color: "transparent"
				border.color: DefaultStyle.main2_900
				border.width: Utils.getSizeWithScreenRatio(3)
				radius: Utils.getSizeWithScreenRatio(5)
			}
			contentItem: ColumnLayout {
				EffectImage {
					objectName: "tabIcon"
					Layout.alignment: Qt.AlignHCenter
					Layout.preferredWidth: tabButton.iconSize
					Layout.preferredHeight: tabButton.iconSize
					width: tabButton.iconSize
					height: tabButton.iconSize
					imageSource: (tabButton.current ? tabButton.modelData.selectedIcon : tabButton.modelData.icon)
						|| ""
					fillMode: Image.PreserveAspectFit
					colorizationColor: "#FFFFFF"
					useColor: !tabButton.modelData.colored
					onStatusChanged: if (status === Image.Ready) tabButton.labelShown = true
				}
				Text {
					id: tabLabel
					objectName: "tabLabel"
					Layout.fillWidth: true
					Layout.preferredHeight: boldLabel.height
					visible: tabButton.labelShown
					text: tabButton.modelData.label || ""
					color: "#FFFFFF"
					leftPadding: mainItem.labelPadding
					rightPadding: mainItem.labelPadding
					horizontalAlignment: Text.AlignHCenter
					maximumLineCount: 1
					font.pixelSize: mainItem.tabLabelPixelSize
					font.weight: Utils.getSizeWithScreenRatio(tabButton.current ? 800 : tabButton.hoveredOnly ? 600 : 400)
				}
			}
		}
	}
}
