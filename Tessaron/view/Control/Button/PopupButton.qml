import QtQuick
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The menu button: a small round icon button that owns a popup, opens it below or beside itself inside the
// window, shows while it is open, and lets the keyboard walk into the popup's items.
Button {
	id: mainItem

	property alias popup: popup
	property alias popupBackgroundColor: popupBackground.color
	property string popUpTitle: ""
	property int popupY: height

	function open() {
		popup.open()
	}
	function close() {
		popup.close()
	}
	function isFocusable(item) {
		return item.activeFocusOnTab
	}
	function hasFocusableChild(content) {
		for (var i = 0; i < content.children.length; ++i) {
			if (isFocusable(content.children[i]))
				return true
		}
		return false
	}
	// The item whose children are walked: the popup's content (the item of a loader that makes it at the first
	// opening), or the first child of a focus scope content.
	function walkedContent() {
		var content = popup.contentItem
		if (content && content instanceof Loader)
			content = content.item
		if (content && content instanceof FocusScope)
			content = content.children.length > 0 ? content.children[0] : null
		return content
	}
	function isWalkable(content) {
		if (!content || !content.visible || !hasFocusableChild(content))
			return false
		for (var i = 0; i < content.children.length; ++i) {
			if (content.children[i].visible)
				return true
		}
		return false
	}
	function _getNextItem(content, index) {
		if (!isWalkable(content))
			return null
		var children = content.children
		for (var i = Math.max(index + 1, 0); i < children.length; ++i) {
			if (isFocusable(children[i]) && children[i].visible)
				return children[i]
		}
		for (var j = 0; j < children.length; ++j) {
			if (isFocusable(children[j]) && children[j].visible)
				return children[j]
		}
		return null
	}
	function _getPreviousItem(content, index) {
		if (!isWalkable(content))
			return null
		var children = content.children
		for (var i = Math.min(index - 1, children.length - 1); i >= 0; --i) {
			if (isFocusable(children[i]) && children[i].visible)
				return children[i]
		}
		for (var j = children.length - 1; j >= 0; --j) {
			if (isFocusable(children[j]) && children[j].visible)
				return children[j]
		}
		return null
	}
	function getNextItem(index) {
		return _getNextItem(walkedContent(), index)
	}
	function getPreviousItem(index) {
		return _getPreviousItem(walkedContent(), index)
	}

	style: ButtonStyle.popupButton()
	checked: popup.visible
	shadowEnabled: (activeFocus && !keyboardFocus) || hovered
	backgroundColor: checked ? pressedColor : hovered || activeFocus ? hoveredColor : color
	leftPadding: 0
	rightPadding: 0
	topPadding: 0
	bottomPadding: 0
	icon.source: AppIcons.verticalDots
	icon.width: Utils.getSizeWithScreenRatio(24)
	icon.height: Utils.getSizeWithScreenRatio(24)
	implicitWidth: Utils.getSizeWithScreenRatio(30)
	implicitHeight: Utils.getSizeWithScreenRatio(30)
	// The hint names the menu: once open, the menu speaks for itself and the hint would lie under it.
	Control.ToolTip.visible: hovered && Control.ToolTip.text.length > 0 && !popup.visible
	Accessible.name: (popup.visible ? qsTr("close_popup_panel_accessible_name")
		: qsTr("open_popup_panel_accessible_name")).arg(popUpTitle)

	onPressed: popup.visible ? popup.close() : popup.open()

	Keys.onPressed: event => {
		if (mainItem.checked) {
			if (event.key === Qt.Key_Escape || event.key === Qt.Key_Left || event.key === Qt.Key_Space) {
				popup.close()
				mainItem.forceActiveFocus(Qt.TabFocusReason)
				event.accepted = true
			} else if (event.key === Qt.Key_Up) {
				var previous = getPreviousItem(0)
				if (previous)
					previous.forceActiveFocus(Qt.TabFocusReason)
				event.accepted = true
			} else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Down) {
				var next = getNextItem(-1)
				if (next)
					next.forceActiveFocus(Qt.BacktabFocusReason)
				event.accepted = true
			}
		} else if (event.key === Qt.Key_Space) {
			popup.open()
			event.accepted = true
		}
	}

	background: Item {
		Rectangle {
			id: buttonBackground
			objectName: "buttonBackground"
			anchors.fill: parent
			color: mainItem.backgroundColor
			radius: Utils.getSizeWithScreenRatio(40)
			border.color: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderColor : mainItem.borderColor
			border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
		}
		ButtonShadow {
			source: buttonBackground
			shown: mainItem.shadowEnabled
		}
	}
	contentItem: EffectImage {
		imageSource: mainItem.icon.source
		imageWidth: mainItem.icon.width
		imageHeight: mainItem.icon.height
		colorizationColor: mainItem.contentImageColor
	}

	Control.Popup {
		id: popup

		// Keeps the popup inside the window: below the button when there is room, lifted otherwise, and beside the
		// button (right, else left) when lifting makes it cover the button. Its wanted size counts: Qt shortens a
		// popup that runs off the window, which then would seem to fit where it is cut.
		function updatePosition() {
			if (!visible)
				return
			var fullHeight = Math.max(height, implicitHeight) + padding
			var fullWidth = Math.max(width, implicitWidth) + padding
			var windowContent = mainItem.Window.contentItem
			var origin = windowContent ? mainItem.mapFromItem(windowContent, 0, 0) : Qt.point(0, 0)
			var windowWidth = mainItem.Window.width
			var windowHeight = mainItem.Window.height
			var newY = Math.max(Math.min(origin.y + windowHeight - fullHeight, mainItem.popupY), origin.y)
			var newX = Math.max(Math.min(origin.x + windowWidth - fullWidth, 0), origin.x)
			if (newY < mainItem.height && newY + fullHeight > 0)
				newX += mainItem.width
			var inWindow = windowContent ? mainItem.mapToItem(windowContent, newX, newY) : Qt.point(newX, newY)
			if (inWindow.x + fullWidth >= windowWidth)
				newX = -fullWidth
			x = newX
			y = newY
		}

		parent: mainItem
		x: 0
		y: mainItem.popupY
		visible: false
		closePolicy: Control.Popup.CloseOnPressOutsideParent | Control.Popup.CloseOnPressOutside
			| Control.Popup.CloseOnEscape
		padding: Utils.getSizeWithScreenRatio(10)

		onHeightChanged: Qt.callLater(updatePosition)
		onWidthChanged: Qt.callLater(updatePosition)
		onImplicitHeightChanged: Qt.callLater(updatePosition)
		onImplicitWidthChanged: Qt.callLater(updatePosition)
		onVisibleChanged: Qt.callLater(updatePosition)

		background: Item {
			Rectangle {
				id: popupBackground
				anchors.fill: parent
				color: DefaultStyle.grey_0
				radius: Utils.getSizeWithScreenRatio(16)
			}
			RoundedShadow {
				source: popupBackground
				strength: 0.4
			}
			// Presses on the popup's empty areas stay in the popup.
			MouseArea {
				anchors.fill: parent
			}
		}
	}
	Connections {
		target: mainItem.Window.window
		function onWidthChanged() {
			Qt.callLater(popup.updatePosition)
		}
		function onHeightChanged() {
			Qt.callLater(popup.updatePosition)
		}
	}
}
