import QtQuick
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The base of the in-app notification windows: the data the notifier gives (notificationData), a fixed size, a card
// with a faint shadow, and the request by which a window asks to be removed. Only the notifier creates these
// windows; it shows, places and removes them, and also removes a window that closes itself.
DesktopPopup {
	id: mainItem

	property var notificationData: ({
			"timelineModel": null
		})
	property real overriddenWidth: Utils.getSizeWithScreenRatio(300)
	property real overriddenHeight: Utils.getSizeWithScreenRatio(120)
	property double radius: 0
	property color backgroundColor: DefaultStyle.grey_0
	property double backgroundOpacity: 1

	signal deleteNotification(var notification)

	function deleteNotificationSlot() {
		deleteNotification(mainItem)
	}
	function _close(cb) {
		if (cb)
			cb()
		deleteNotificationSlot()
	}

	width: Math.floor(overriddenWidth)
	height: Math.floor(overriddenHeight)

	// Stands in for the shadowed card until it has loaded, so that the window shows at once.
	Rectangle {
		objectName: "plainCard"
		anchors.fill: parent
		visible: shadowedCard.status !== Loader.Ready
		color: mainItem.backgroundColor
		radius: mainItem.radius
		opacity: mainItem.backgroundOpacity
	}
	Loader {
		id: shadowedCard
		asynchronous: true
		sourceComponent: Item {
			width: mainItem.overriddenWidth
			height: mainItem.overriddenHeight
			Rectangle {
				id: card
				anchors.fill: parent
				visible: false
				color: mainItem.backgroundColor
				radius: mainItem.radius
			}
			GraphicEffect {
				anchors.fill: card
				source: card
				opacity: mainItem.backgroundOpacity
				shadowEnabled: true
				shadowColor: DefaultStyle.grey_1000
				shadowOpacity: 0.1
				shadowBlur: 0.1
			}
		}
	}
}
