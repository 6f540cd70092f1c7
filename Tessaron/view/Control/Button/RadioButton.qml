import QtQuick
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A radio button drawn as a thin ring in the owner's colour with a dot when checked, lifted by a shadow while
// hovered or focused. Owners usually bring their own label as content.
Control.RadioButton {
	id: mainItem

	property color color
	property real indicatorSize: Utils.getSizeWithScreenRatio(16)
	property bool shadowEnabled: activeFocus || hovered
	// Kept for the owners that state it; checking on click is the base's checkable rule alone.
	property bool checkOnClick: true

	MouseArea {
		anchors.fill: parent
		z: 1
		hoverEnabled: true
		acceptedButtons: Qt.NoButton
		cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
	}

	indicator: Item {
		implicitWidth: mainItem.indicatorSize
		implicitHeight: mainItem.indicatorSize
		x: 0
		y: (mainItem.height - height) / 2

		Rectangle {
			id: ring
			objectName: "ring"
			anchors.fill: parent
			radius: mainItem.indicatorSize / 2
			color: "transparent"
			border.width: Utils.getSizeWithScreenRatio(2)
			border.color: mainItem.color

			Rectangle {
				objectName: "dot"
				width: ring.width / 2
				height: ring.height / 2
				x: ring.width / 4
				y: ring.width / 4
				radius: width / 2
				color: mainItem.color
				visible: mainItem.checked
			}
		}
		ShadowLayer {
			objectName: "shadow"
			source: ring
			shown: mainItem.shadowEnabled
		}
	}
}
