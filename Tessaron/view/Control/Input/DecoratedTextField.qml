import QtQuick
import Tessaron

// A labelled text field of the settings forms, bound by name to propertyOwner[propertyName] (or
// propertyOwnerGui.core[propertyName]); a failed validation shows "can not be empty" (for an empty text) or "Unknown
// format" under it until the text changes, once the user has changed the text or saved.
FormItemLayout {
	id: mainItem

	property var title
	property var placeHolder: ""
	property bool useTitleAsPlaceHolder: true
	property string propertyName: "value"
	property var propertyOwner: new Array()
	property var propertyOwnerGui
	property bool canBeEmpty: true
	property bool toValidate: false
	property var isValid: function (text) {
		return true
	}
	readonly property var value: propertyOwnerGui ? propertyOwnerGui.core[propertyName] : propertyOwner[propertyName]
	property alias text: textField.text
	property alias hidden: textField.hidden
	property alias validator: textField.validator
	property alias customButtonIcon: textField.customButtonIcon
	property alias customCallback: textField.customCallback
	property alias customButtonAccessibleName: textField.customButtonAccessibleName

	function empty() {
		textField.text = ""
	}
	// The text a bound value shows: 0 is a value too; only a missing one shows nothing.
	function textOf(value) {
		return value === undefined || value === null ? "" : String(value)
	}

	label: title ? title : ""
	mandatory: false
	enableErrorText: true

	contentItem: TextField {
		id: textField
		objectName: "textField"
		width: mainItem.width
		placeholderText: (mainItem.useTitleAsPlaceHolder ? mainItem.title : mainItem.placeHolder) || ""
		initialText: mainItem.textOf(mainItem.value)
		propertyName: mainItem.propertyName
		propertyOwner: mainItem.propertyOwner
		propertyOwnerGui: mainItem.propertyOwnerGui
		canBeEmpty: mainItem.canBeEmpty
		isValid: mainItem.isValid
		toValidate: mainItem.toValidate
		Accessible.name: mainItem.title ? mainItem.title : ""

		onTextChanged: mainItem.clearErrorText()
		onValidationChecked: valid => {
			if (valid || !reportErrors)
				return
			// Empty and refused (by canBeEmpty, or by a validator that wants digits), the field needs a value: its
			// format is not what is wrong.
			if (empty)
				mainItem.errorMessage = qsTr("textfield_error_message_cannot_be_empty")
			else
				mainItem.errorMessage = qsTr("textfield_error_message_unknown_format")
		}
	}
}
