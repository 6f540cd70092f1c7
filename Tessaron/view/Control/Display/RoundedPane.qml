import QtQuick
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A padded block on a plain rounded background: the common block of side panels and settings forms.
Control.Control {
	id: mainItem

	property color backgroundColor: DefaultStyle.grey_0

	padding: Utils.getSizeWithScreenRatio(10)
	background: Rectangle {
		radius: Utils.getSizeWithScreenRatio(15)
		color: mainItem.backgroundColor
	}
}
