import QtQuick
import QtQuick.Controls.Basic as Control
import CustomControls 1.0
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The horizontal slider: a grey track filled with an accent gradient up to a white round handle; shadow on hover
// or mouse focus, a thick handle border under keyboard focus. Volumes and gains.
Control.Slider {
	id: mainItem

	property bool keyboardFocus: FocusHelper.keyboardFocus
	property bool shadowEnabled: hovered || (activeFocus && !keyboardFocus)
	property color borderColor: "transparent"
	property color keyboardFocusedBorderColor: DefaultStyle.main2_900
	property real borderWidth: 0
	property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)

	hoverEnabled: true

	background: Item {
		x: mainItem.leftPadding
		y: mainItem.topPadding + mainItem.availableHeight / 2 - height / 2
		implicitWidth: Utils.getSizeWithScreenRatio(200)
		implicitHeight: Utils.getSizeWithScreenRatio(4)
		width: mainItem.availableWidth
		height: implicitHeight

		Rectangle {
			id: track
			objectName: "track"
			anchors.fill: parent
			radius: Math.round(height / 2)
			color: DefaultStyle.grey_850

			// The gradient spans the filled part, so the full accent colour always sits at the handle.
			Rectangle {
				objectName: "fill"
				width: mainItem.visualPosition * track.width
				height: track.height
				radius: Math.round(height / 2)
				gradient: Gradient {
					orientation: Gradient.Horizontal
					GradientStop {
						position: 0.0
						color: DefaultStyle.main1_300
					}
					GradientStop {
						position: 1.0
						color: DefaultStyle.main1_500_main
					}
				}
			}
		}
		ShadowLayer {
			objectName: "shadow"
			source: track
			shown: mainItem.shadowEnabled
		}
	}
	handle: Item {
		x: mainItem.leftPadding + mainItem.visualPosition * (mainItem.availableWidth - width)
		y: mainItem.topPadding + mainItem.availableHeight / 2 - height / 2
		implicitWidth: Utils.getSizeWithScreenRatio(16)
		implicitHeight: Utils.getSizeWithScreenRatio(16)

		Rectangle {
			id: handleCircle
			objectName: "handleCircle"
			anchors.fill: parent
			radius: Math.round(height / 2)
			color: DefaultStyle.grey_0
			border.color: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderColor : mainItem.borderColor
			border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
		}
		RoundedShadow {
			source: handleCircle
		}
	}
}
