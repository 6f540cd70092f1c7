import QtQuick as Quick
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The module's tooltip, placed as an explicit child where a hint is needed. A hint never grows wider than the
// window it is shown in: a long text wraps instead.
Control.ToolTip {
	id: mainItem

	delay: 800
	clip: true
	width: Control.Overlay && Control.Overlay.overlay ? Math.min(implicitWidth, Control.Overlay.overlay.width)
		: implicitWidth
	background: Quick.Rectangle {
		color: DefaultStyle.main2_200
		opacity: 0.7
		radius: Utils.getSizeWithScreenRatio(15)
	}
	contentItem: Quick.Text {
		text: mainItem.text
		color: DefaultStyle.main2_600
		width: mainItem.background.width
		wrapMode: Quick.Text.Wrap
		elide: Quick.Text.ElideRight
		font.family: DefaultStyle.defaultFont
		font.pixelSize: Utils.getSizeWithScreenRatio(10)
		font.weight: Typography.p1.weight
	}
}
