import QtQuick
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A rounded rectangle whose border is a horizontal gradient around a plain colour or a second gradient.
Item {
	id: mainItem

	property real borderWidth: Utils.getSizeWithScreenRatio(1)
	property alias borderGradient: border.gradient
	property alias gradient: fill.gradient
	property alias color: fill.color
	property real radius: 0

	Rectangle {
		id: border
		anchors.fill: parent
		radius: mainItem.radius
		gradient: Gradient {
			orientation: Gradient.Horizontal
			GradientStop { position: 0.0; color: DefaultStyle.grey_0 }
			GradientStop { position: 1.0; color: DefaultStyle.grey_100 }
		}
		Rectangle {
			id: fill
			anchors.fill: parent
			anchors.margins: mainItem.borderWidth
			radius: mainItem.radius
		}
	}
}
