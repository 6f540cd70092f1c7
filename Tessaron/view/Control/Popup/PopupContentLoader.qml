import QtQuick

// A popup's content made when the popup first shows, then kept: for the menus of a list's rows (a message's, a
// conversation's, a contact's), made with every row and seldom opened. Set as the popup's content item, the
// content as its source component.
Loader {
	// The popup whose content this is.
	required property QtObject popup

	// From the first showing on: the item, once made, keeps it active.
	active: item !== null || popup.visible
}
