import QtQuick as Quick
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The module's text as a layout or anchors size it: the default family, size, weight and colour, plain text, wrapped
// and cut with an ellipsis. Text adds to it the width of its own text on one line, which takes a measuring object,
// and the letters' stretch; a label whose width is given (a row's one-line name or date) makes neither.
Quick.Text {
	font.family: DefaultStyle.defaultFont
	font.pixelSize: Utils.getSizeWithScreenRatio(10)
	font.weight: Typography.p1.weight
	color: DefaultStyle.main2_600
	textFormat: Quick.Text.PlainText
	wrapMode: Quick.Text.Wrap
	elide: Quick.Text.ElideRight
}
