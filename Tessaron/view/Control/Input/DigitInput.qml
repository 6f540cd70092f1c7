import QtQuick
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// One cell of a verification code: a single digit drawn large in a rounded box, underlined while focused, with a
// danger border in the error state. The code-check page lays four of them in a row.
Control.TextField {
	id: mainItem

	property real inputSize: Utils.getSizeWithScreenRatio(100)
	property bool isError: false

	width: 0.9 * inputSize
	height: inputSize
	implicitWidth: 0.9 * inputSize
	implicitHeight: inputSize
	validator: IntValidator {
		bottom: 0
		top: 9
	}
	overwriteMode: true
	horizontalAlignment: TextInput.AlignHCenter
	verticalAlignment: TextInput.AlignVCenter
	placeholderText: "0"
	placeholderTextColor: "transparent"
	cursorDelegate: Item {}
	font.family: DefaultStyle.defaultFont
	font.pixelSize: Math.trunc(inputSize / 2)
	font.weight: Utils.getSizeWithScreenRatio(300)
	color: activeFocus ? DefaultStyle.main1_500_main : DefaultStyle.main2_500_main

	background: Item {
		// The page's own surface colour, so that the digit keeps its contrast in dark mode.
		Rectangle {
			objectName: "box"
			width: 0.9 * mainItem.inputSize
			height: mainItem.inputSize
			radius: 0.15 * mainItem.inputSize
			color: DefaultStyle.grey_0
			border.width: Utils.getSizeWithScreenRatio(1)
			border.color: mainItem.isError ? DefaultStyle.danger_500_main : mainItem.activeFocus
				? DefaultStyle.main1_500_main : DefaultStyle.main2_500_main
		}
		Rectangle {
			objectName: "focusLine"
			visible: mainItem.activeFocus
			color: DefaultStyle.main1_500_main
			height: Utils.getSizeWithScreenRatio(1)
			width: 0.67 * mainItem.inputSize
			anchors.horizontalCenter: parent.horizontalCenter
			anchors.bottom: parent.bottom
			anchors.bottomMargin: Utils.getSizeWithScreenRatio(mainItem.inputSize / 8)
		}
	}
}
