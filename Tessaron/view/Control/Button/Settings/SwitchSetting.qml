import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A settings row for a boolean: title, optional subtitle and a switch bound by name to propertyOwner[propertyName]
// (or propertyOwnerGui.core[propertyName]). Nothing is written until the user first toggles the switch.
RowLayout {
	id: mainItem

	property string titleText: ""
	property string subTitleText: ""
	property string propertyName: ""
	property var propertyOwner
	property var propertyOwnerGui
	property alias checked: switchButton.checked
	readonly property var target: propertyOwnerGui ? propertyOwnerGui.core : propertyOwner

	signal toggled()

	spacing: Utils.getSizeWithScreenRatio(20)

	ColumnLayout {
		Layout.minimumHeight: Utils.getSizeWithScreenRatio(32)
		spacing: Utils.getSizeWithScreenRatio(4)
		Text {
			Layout.fillWidth: true
			text: mainItem.titleText
			wrapMode: Text.WordWrap
			color: DefaultStyle.main2_600
			font: Typography.p2l
		}
		Text {
			Layout.fillWidth: true
			visible: mainItem.subTitleText.length > 0
			text: mainItem.subTitleText
			wrapMode: Text.WordWrap
			color: DefaultStyle.main2_600
			font: Typography.p1
		}
	}
	Switch {
		id: switchButton
		Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
		implicitHeight: Utils.getSizeWithScreenRatio(30)
		Accessible.name: "%1 %2".arg(mainItem.titleText).arg(mainItem.subTitleText)
		checked: mainItem.target && mainItem.target[mainItem.propertyName] ? true : false
		// The owner holds the new state before the row's handlers run.
		onToggled: {
			writer.when = true
			mainItem.toggled()
		}
	}
	Binding {
		id: writer
		target: mainItem.target ? mainItem.target : null
		property: mainItem.propertyName
		value: switchButton.checked
		when: false
	}
}
