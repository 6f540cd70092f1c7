import QtQuick
import QtQuick.Controls.Basic as Control
import CustomControls 1.0
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The on/off switch with an optional label: green track when on, a knob that slides on each change, a shadow on
// hover or mouse focus and a thick border under keyboard focus.
Control.Switch {
	id: mainItem

	property bool keyboardFocus: FocusHelper.keyboardFocus
	property bool shadowEnabled: hovered || (activeFocus && !keyboardFocus)
	property color borderColor: "transparent"
	property color keyboardFocusedBorderColor: DefaultStyle.main2_900
	property real borderWidth: 0
	property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)

	hoverEnabled: true
	font.pixelSize: Typography.p1.pixelSize
	font.weight: Typography.p1.weight

	indicator: Item {
		implicitHeight: Utils.getSizeWithScreenRatio(20)
		implicitWidth: Math.round(implicitHeight * 1.6)
		x: mainItem.leftPadding
		y: mainItem.height / 2 - height / 2

		Rectangle {
			id: track
			objectName: "track"
			anchors.fill: parent
			radius: Math.round(height / 2)
			color: mainItem.checked ? DefaultStyle.success_500_main : DefaultStyle.main2_400
			border.color: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderColor : mainItem.borderColor
			border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth

			Rectangle {
				id: knob
				objectName: "knob"
				readonly property real margin: Math.round((track.height - width) / 2)
				width: Math.round(track.height * 0.6)
				height: width
				radius: Math.round(width / 2)
				anchors.verticalCenter: parent.verticalCenter
				color: DefaultStyle.grey_0
				// Follows the checked state only, not the drag position.
				x: mainItem.checked ? track.width - width - margin : margin
				Behavior on x {
					NumberAnimation {
						duration: 100
					}
				}
			}
		}
		RoundedShadow {
			objectName: "shadow"
			source: track
			visible: mainItem.shadowEnabled
		}
	}
	contentItem: Text {
		text: mainItem.text
		font: mainItem.font
		verticalAlignment: Text.AlignVCenter
		leftPadding: mainItem.indicator.width + mainItem.spacing
		opacity: mainItem.enabled ? 1.0 : 0.3
	}
}
