import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The call window's side panel: shows one content at a time (a transfer, a new call, the dialer, the calls, the
// conversation, the participants, the settings, the statistics...) under that content's title.
CallSettingsPanel {
	id: rightPanel
	objectName: "rightPanel"
	// The call's peer, named by the transfer's title.
	property string remoteName: ""
	// Where Tab leads out of the panel and out of a content's last control: the control bar.
	property Item tabTarget: null
	property Item firstBarButton: null
	// Where a content lays its numeric pad: the panel's bottom.
	readonly property Item padContainer: numericPadContainer

	// A content was shown (its name), or none ("").
	signal contentShown(string name)

	headerValidateButtonText: qsTr("add")
	readonly property string contentName: contentLoader.item ? contentLoader.item.objectName : ""
	// Out of the panel, Tab leads to the control bar.
	KeyNavigation.tab: {
		var next = nextItemInFocusChain()
		return next && Utils.isDescendant(next, rightPanel) ? next : rightPanel.tabTarget
	}

	// The header buttons of a content live with that content: they leave with it.
	function replace(component) {
		customHeaderButtons = []
		contentLoader.sourceComponent = component
	}
	function open(component) {
		visible = true
		replace(component)
	}
	function toggle(component) {
		if (visible && contentLoader.sourceComponent === component)
			visible = false
		else
			open(component)
	}

	Binding on leftPadding {
		when: rightPanel.contentName === "chatPanel"
		value: 0
		restoreMode: Binding.RestoreBindingOrValue
	}
	Binding on rightPadding {
		when: rightPanel.contentName === "chatPanel"
		value: 0
		restoreMode: Binding.RestoreBindingOrValue
	}
	// The conversation's own header fills the panel's header while the conversation is shown.
	Binding {
		target: rightPanel.headerStack
		property: "height"
		when: !!rightPanel.chatHeader
		value: rightPanel.chatHeader ? rightPanel.chatHeader.height : 0
		restoreMode: Binding.RestoreBindingOrValue
	}
	readonly property Item chatHeader: contentName === "chatPanel" && contentLoader.item.chatHeader
		? contentLoader.item.chatHeader : null
	// The title of each content, by its name; the transfer's names the window's call of the moment.
	readonly property var contentTitles: ({
			"callTransferPanel": qsTr("call_transfer_current_call_title").arg(remoteName),
			"newCallPanel": qsTr("call_action_start_new_call"),
			"dialerPanel": qsTr("call_action_show_dialer"),
			"changeLayoutPanel": qsTr("call_action_change_layout"),
			"callListPanel": qsTr("call_action_go_to_calls_list"),
			"chatPanel": "",
			"settingsPanel": qsTr("call_action_go_to_settings"),
			"screencastPanel": qsTr("conference_action_screen_sharing"),
			"encryptionPanel": qsTr("call_encryption_title"),
			"statsPanel": qsTr("call_stats_title")
		})
	onVisibleChanged: {
		if (!visible)
			contentLoader.sourceComponent = null
	}
	Connections {
		target: rightPanel.contentLoader
		function onItemChanged() {
			var item = rightPanel.contentLoader.item
			var name = item ? item.objectName : ""
			// A binding: the title follows the call the window shows, as another is taken up.
			if (item && name in rightPanel.contentTitles)
				rightPanel.headerTitleText = Qt.binding(() => rightPanel.contentTitles[name])
			if (name !== "participantListPanel")
				rightPanel.headerStack.currentIndex = 0
			rightPanel.contentShown(name)
			if (item) {
				rightPanel.firstContentFocusableItem = Utils.getFirstFocusableItemInItem(item)
					|| rightPanel.firstBarButton
				var last = Utils.getLastFocusableItemInItem(item)
				if (last)
					last.KeyNavigation.tab = Qt.binding(() => rightPanel.firstBarButton)
			}
		}
	}
	Item {
		id: numericPadContainer
		anchors.bottom: parent.bottom
		anchors.left: parent.left
		anchors.right: parent.right
		height: childrenRect.height
	}
}
