import QtQuick
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp

// The side-panel content that starts another call: a contact, a suggestion or a typed address.
Control.Control {
	id: newCallContent
	objectName: "newCallPanel"
	property CallSettingsPanel panel: null
	// Where the numeric pad is laid: the panel's bottom.
	property Item padContainer: null
	width: panel ? panel.contentLoader.width : 0

	signal contactChosen(var contact)

	contentItem: NewCallForm {
		id: panelNewCallForm
		objectName: "newCallForm"
		implicitHeight: newCallContent.panel ? newCallContent.panel.contentItemHeight : 0
		startGroupButtonVisible: false
		searchBarColor: DefaultStyle.grey_0
		searchBarBorderColor: DefaultStyle.grey_200
		numPadPopup: newCallPad
		onContactClicked: contact => newCallContent.contactChosen(contact)
	}
	NumericPadPopup {
		id: newCallPad
		parent: newCallContent.padContainer
		width: parent ? parent.width : 0
		roundedBottom: true
		visible: false
		Component.onCompleted: newCallContent.padContainer.height = height
		onLaunchCall: {
			newCallContent.panel.visible = false
			UtilsCpp.createCall(panelNewCallForm.searchBar.text)
		}
	}
}
