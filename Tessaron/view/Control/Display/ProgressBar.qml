import QtQuick
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A pill-shaped progress bar with a percentage label that moves into the filled bar once it fits there.
Control.ProgressBar {
	id: mainItem

	property color backgroundColor: DefaultStyle.main2_100
	property color innerColor: DefaultStyle.info_500_main
	property color innerTextColor: centeredText ? DefaultStyle.info_500_main : DefaultStyle.grey_0
	property bool innerTextVisible: true
	property string innerText: Number.parseFloat(value * 100).toFixed() + "%"
	property real barWidth: visualPosition * width
	property bool centeredText: textMetrics.width >= barWidth

	padding: Utils.getSizeWithScreenRatio(3)

	TextMetrics {
		id: textMetrics
		text: mainItem.innerText
		font.family: DefaultStyle.defaultFont
		font.pixelSize: Utils.getSizeWithScreenRatio(10)
		font.bold: true
	}
	background: Rectangle {
		color: mainItem.backgroundColor
		radius: Utils.getSizeWithScreenRatio(50)
	}
	contentItem: Item {
		id: content
		Rectangle {
			id: bar
			width: mainItem.barWidth
			height: parent.height
			color: mainItem.innerColor
			radius: Utils.getSizeWithScreenRatio(50)
		}
		Text {
			parent: mainItem.centeredText ? content : bar
			anchors.fill: parent
			visible: mainItem.innerTextVisible
			text: mainItem.innerText
			color: mainItem.innerTextColor
			font.pixelSize: Utils.getSizeWithScreenRatio(10)
			font.bold: true
			maximumLineCount: 1
			horizontalAlignment: Text.AlignHCenter
			verticalAlignment: Text.AlignVCenter
		}
	}
}
