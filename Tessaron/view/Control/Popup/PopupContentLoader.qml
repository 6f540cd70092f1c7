import QtQuick

// A popup's content made when the popup first shows, then kept: for the menus of a list's rows (a message's, a
// conversation's, a contact's) and the pads and pickers that most of their holders never open. Set as the popup's
// content item, the content as its source component.
Loader {
	id: mainItem

	// The popup whose content this is.
	required property QtObject popup

	active: false
	Component.onCompleted: if (popup.visible) active = true

	// Before the popup sizes itself for its first showing.
	Connections {
		target: mainItem.popup
		enabled: !mainItem.active
		function onAboutToShow() {
			mainItem.active = true
		}
	}
}
