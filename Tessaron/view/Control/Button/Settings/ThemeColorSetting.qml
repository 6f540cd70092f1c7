import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The accent-colour row of the display settings: one round swatch per accent, in its light key shade, written into
// propertyOwner[propertyName]. The selection moves when the owner's value changes, not at the tap.
RowLayout {
	id: mainItem

	property string propertyName: ""
	property var propertyOwner
	property var colorKeys: Themes.themes ? Object.keys(Themes.themes) : []
	property string currentKey: propertyOwner && propertyOwner[propertyName] !== undefined ? propertyOwner[propertyName] : ""

	function choose(key) {
		if (propertyOwner)
			propertyOwner[propertyName] = key
	}

	spacing: Utils.getSizeWithScreenRatio(12)

	Repeater {
		model: mainItem.colorKeys
		delegate: Rectangle {
			id: swatch
			required property string modelData
			readonly property bool isSelected: modelData === mainItem.currentKey
			width: Utils.getSizeWithScreenRatio(32)
			height: width
			Layout.preferredWidth: width
			Layout.preferredHeight: height
			radius: width / 2
			color: Themes.themes[modelData].main500
			border.width: isSelected ? Utils.getSizeWithScreenRatio(2) : 0
			border.color: DefaultStyle.main2_800
			Accessible.role: Accessible.RadioButton
			Accessible.name: modelData
			Accessible.checked: isSelected
			Accessible.onPressAction: mainItem.choose(modelData)

			Image {
				anchors.centerIn: parent
				width: Utils.getSizeWithScreenRatio(16)
				height: width
				sourceSize.width: width
				sourceSize.height: height
				source: AppIcons.check
				visible: swatch.isSelected
			}
			TapHandler {
				onTapped: mainItem.choose(swatch.modelData)
			}
		}
	}
}
