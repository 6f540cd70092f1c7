import QtQuick as Quick
import Tessaron
import UtilsCpp

// A running time (a call's duration, a recording's length) in a box as wide as its widest digits would make it, so
// that its ticks redraw the text alone: proportional digits would change its width, and with it the layouts around it,
// almost every second.
Quick.Item {
	id: mainItem

	property int seconds
	property alias font: label.font
	property alias color: label.color
	readonly property alias text: label.text

	// The digit the font draws widest, which stands for every digit in the box's width; read again with the font.
	readonly property string widestDigit: widestDigitIn(metrics.font)

	function widestDigitIn(font) {
		var widest = "0"
		for (var digit = 1; digit <= 9; ++digit)
			if (metrics.advanceWidth(String(digit)) > metrics.advanceWidth(widest))
				widest = String(digit)
		return widest
	}

	implicitWidth: Math.ceil(metrics.advanceWidth(label.text.replace(/[0-9]/g, mainItem.widestDigit)))
	implicitHeight: label.implicitHeight

	SizedText {
		id: label
		anchors.left: parent.left
		anchors.verticalCenter: parent.verticalCenter
		wrapMode: Quick.Text.NoWrap
		elide: Quick.Text.ElideNone
		text: UtilsCpp.formatElapsedTime(mainItem.seconds)
	}
	Quick.FontMetrics {
		id: metrics
		font: label.font
	}
}
