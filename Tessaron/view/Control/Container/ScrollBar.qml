import QtQuick
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The interface's scroll bar: a thin rounded handle, always drawn while the bar is shown (it does not fade out);
// showing and hiding the bar is its users' choice.
Control.ScrollBar {
	id: mainItem

	property color color: DefaultStyle.grey_850

	padding: 0
	contentItem: Rectangle {
		implicitWidth: Utils.getSizeWithScreenRatio(6)
		radius: Utils.getSizeWithScreenRatio(32)
		color: mainItem.color
	}
}
