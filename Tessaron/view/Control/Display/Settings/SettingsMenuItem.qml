import QtQuick
import QtQuick.Shapes
import Tessaron
import CustomControls 1.0
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// One entry of the settings families list: a strip rounded on the left that lights up when hovered, selected or
// focused by the keyboard (or by the list), and reports its choice by selected().
Item {
	id: mainItem

	property bool keyboardOtherFocus: FocusHelper.keyboardFocus || FocusHelper.otherFocus
	property string titleText: ""
	property bool isSelected: false

	signal selected()

	anchors.left: parent ? parent.left : undefined
	anchors.right: parent ? parent.right : undefined
	height: visible ? Utils.getSizeWithScreenRatio(50) : 0

	Accessible.role: Accessible.ListItem
	Accessible.name: qsTr("setting_tab_accessible_name").replace("%1", titleText)

	Keys.onPressed: event => {
		if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
			mainItem.selected()
			event.accepted = true
		}
	}

	MouseArea {
		id: mouseArea
		anchors.fill: parent
		hoverEnabled: true
		acceptedButtons: Qt.LeftButton
		onClicked: mainItem.selected()

		// Rounded on the left only: drawn as a path, since rectangles of Qt 6.4 have one radius for all corners.
		Shape {
			id: background
			objectName: "background"
			anchors.fill: parent
			visible: mouseArea.containsMouse || mainItem.isSelected || mainItem.keyboardOtherFocus
			layer.enabled: true
			layer.samples: 4
			readonly property real borderWidth: mainItem.keyboardOtherFocus ? Utils.getSizeWithScreenRatio(3) : 0
			readonly property real inset: borderWidth / 2
			readonly property real radius: height / 2 - inset
			ShapePath {
				fillColor: mainItem.isSelected ? DefaultStyle.main2_200 : mouseArea.containsMouse ? DefaultStyle.main2_100
					: "transparent"
				strokeColor: DefaultStyle.main2_900
				strokeWidth: background.borderWidth > 0 ? background.borderWidth : -1
				startX: background.inset + background.radius
				startY: background.inset
				PathLine { x: background.width - background.inset; y: background.inset }
				PathLine { x: background.width - background.inset; y: background.height - background.inset }
				PathLine { x: background.inset + background.radius; y: background.height - background.inset }
				PathArc {
					x: background.inset + background.radius
					y: background.inset
					radiusX: background.radius
					radiusY: background.radius
				}
			}
		}
	}
	Text {
		anchors.left: parent.left
		anchors.right: parent.right
		anchors.leftMargin: 25
		anchors.rightMargin: 25
		anchors.verticalCenter: parent.verticalCenter
		text: mainItem.titleText
		font: Typography.h4
	}
}
