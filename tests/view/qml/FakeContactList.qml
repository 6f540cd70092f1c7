import QtQuick

// Stands in for the contacts interface's contact list where the creation form loads it.
FocusScope {
	property bool showContactMenu: true
	property string searchBarText: ""

	signal contactSelected(var contact)
}
