import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The colour-mode row of the display settings: light, dark and system, written into propertyOwner[propertyName].
// The selection moves when the owner's value changes, not at the tap.
RowLayout {
	id: mainItem

	property string propertyName: ""
	property var propertyOwner
	property var modeKeys: ["light", "dark", "system"]
	property var modeLabels: ({ "light": qsTr("Light"), "dark": qsTr("Dark"), "system": qsTr("System") })
	property string currentKey: propertyOwner && propertyOwner[propertyName] !== undefined ? propertyOwner[propertyName] : ""

	function choose(key) {
		if (propertyOwner)
			propertyOwner[propertyName] = key
	}

	spacing: Utils.getSizeWithScreenRatio(12)

	Repeater {
		model: mainItem.modeKeys
		delegate: Rectangle {
			id: modeButton
			required property string modelData
			readonly property bool isSelected: modelData === mainItem.currentKey
			Layout.fillWidth: true
			height: Utils.getSizeWithScreenRatio(40)
			Layout.preferredHeight: height
			radius: Utils.getSizeWithScreenRatio(8)
			color: isSelected ? DefaultStyle.main1_500_main : DefaultStyle.isDarkMode ? DefaultStyle.grey_200 : DefaultStyle.grey_100
			border.width: isSelected ? 0 : Utils.getSizeWithScreenRatio(1)
			border.color: DefaultStyle.grey_300
			Accessible.role: Accessible.RadioButton
			Accessible.name: mainItem.modeLabels[modelData]
			Accessible.checked: isSelected
			Accessible.onPressAction: mainItem.choose(modelData)

			Text {
				anchors.centerIn: parent
				text: mainItem.modeLabels[modeButton.modelData]
				color: modeButton.isSelected ? DefaultStyle.grey_0 : DefaultStyle.grey_900
				font: Typography.body2
			}
			TapHandler {
				onTapped: mainItem.choose(modeButton.modelData)
			}
		}
	}
}
