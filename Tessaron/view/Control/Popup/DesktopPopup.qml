import QtQuick
import QtQuick.Window

// A top-level window of its own, outside the main window, with a transparent background and the size of its first
// content item: the base of the in-app notification windows, which the notifier shows and places.
Window {
	id: mainItem

	default property alias _content: content.data

	objectName: "__internalWindow"
	color: "transparent"
	opacity: 1.0
	transientParent: null
	width: content.children.length > 0 ? content.children[0].width : 0
	height: content.children.length > 0 ? content.children[0].height : 0

	Item {
		id: content
		anchors.fill: parent
	}
}
