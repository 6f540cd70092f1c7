import QtQuick
import Tessaron
import UtilsCpp

// The side-panel content that transfers the call: to a contact, a typed address or another of the calls.
CallPanelContent {
	id: transferContent
	objectName: "callTransferPanel"
	property CallGui call: null
	// Where the numeric pad is laid: the panel's bottom.
	property Item padContainer: null

	// The user picked a contact to transfer the call to; the form places the choice among its addresses.
	signal contactChosen(var contact, Item form)

	contentItem: NewCallForm {
		id: newCallForm
		objectName: "transferForm"
		implicitHeight: transferContent.panelHeight
		startGroupButtonVisible: false
		displayCurrentCalls: true
		searchBarColor: DefaultStyle.grey_0
		searchBarBorderColor: DefaultStyle.grey_200
		searchBarRightMaring: 0
		numPadPopup: transferPad
		onContactClicked: contact => {
			if (contact)
				transferContent.contactChosen(contact, newCallForm)
		}
		onTransferCallToAnotherRequested: dest => {
			console.debug("transfer to", dest)
			UtilsCpp.getOrCreateCallsWindow().showConfirmationLambdaPopup(
				qsTr("call_transfer_confirm_dialog_tittle"),
				qsTr("call_transfer_confirm_dialog_message").arg(transferContent.call.core.remoteName).arg(
					dest.core.remoteName), "", function (confirmed) {
					if (confirmed)
						transferContent.call.core.lTransferCallToAnother(dest.core.remoteAddress)
				})
		}
	}
	NumericPadPopup {
		id: transferPad
		parent: transferContent.padContainer
		width: parent ? parent.width : 0
		roundedBottom: true
		lastRowVisible: false
		visible: false
		Component.onCompleted: transferContent.padContainer.height = height
	}
}
