import QtQuick as Quick
import Tessaron

// The module's text item: SizedText, with a width that is the one-line width of its own text until a view constrains
// it. scaleLettersFactor stretches the letters vertically.
SizedText {
	id: mainItem

	property double scaleLettersFactor: 1.0

	width: metrics.advanceWidth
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
