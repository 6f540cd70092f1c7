import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A settings row choosing one entry of a list, bound by name to propertyOwner[propertyName] (or
// propertyOwnerGui.core[propertyName]). The selection always follows the owner's value; a choice of the user that
// differs from it is written once, and nothing is ever written back when the owner changes elsewhere.
ComboBox {
	id: mainItem

	property string propertyName: ""
	property var propertyOwner
	property var propertyOwnerGui
	property alias entries: mainItem.model
	readonly property var target: propertyOwnerGui ? propertyOwnerGui.core : propertyOwner
	readonly property var ownerValue: target ? target[propertyName] : undefined

	function indexOfOwnerValue() {
		var value = ownerValue
		if (!target || value === undefined || value === null)
			return -1
		return Utils.findIndex(model, entry => Utils.equalObject(entry, value))
	}

	Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
	oneLine: true
	currentIndex: indexOfOwnerValue()

	onCurrentValueChanged: {
		if (!target || currentIndex < 0 || currentValue === undefined)
			return
		if (!Utils.equalObject(currentValue, ownerValue))
			target[propertyName] = currentValue
		// A choice in the list assigns the index: bind it to the owner again, so that a later change made
		// elsewhere (an undo, a reload) shows here instead of being overwritten.
		currentIndex = Qt.binding(indexOfOwnerValue)
	}
}
