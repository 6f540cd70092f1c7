import QtQuick as Quick
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The module's text item: the default family, size, weight and colour, plain text, and a width that is the
// one-line width of its own text until a view constrains it. scaleLettersFactor stretches the letters vertically.
Quick.Text {
	id: mainItem

	property double scaleLettersFactor: 1.0

	width: metrics.advanceWidth
	font.family: DefaultStyle.defaultFont
	font.pixelSize: Utils.getSizeWithScreenRatio(10)
	font.weight: Typography.p1.weight
	color: DefaultStyle.main2_600
	textFormat: Quick.Text.PlainText
	wrapMode: Quick.Text.Wrap
	elide: Quick.Text.ElideRight
	transformOrigin: Quick.Item.TopLeft
	transform: Quick.Scale {
		yScale: mainItem.scaleLettersFactor
	}

	Quick.TextMetrics {
		id: metrics
		text: mainItem.text
		font: mainItem.font
	}
}
