import QtQuick
import QtQuick.Shapes
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A small ring that fills clockwise from the top in the accent colour, with the percentage in its middle.
ProgressBar {
	id: mainItem

	property string text: value + "%"

	implicitWidth: 35
	implicitHeight: 35
	to: 100
	value: 0
	background: Item {}
	contentItem: Item {
		Shape {
			id: shape
			anchors.fill: parent
			anchors.margins: Utils.getSizeWithScreenRatio(2)
			property real progressionRadius: Math.round(Math.min(width / 2, height / 2)
				- Utils.getSizeWithScreenRatio(3) / 2)
			layer.enabled: true
			layer.samples: 8
			layer.smooth: true
			vendorExtensionsEnabled: false

			ShapePath {
				strokeColor: DefaultStyle.main1_100
				strokeWidth: Utils.getSizeWithScreenRatio(3)
				capStyle: ShapePath.RoundCap
				fillColor: "transparent"
				PathAngleArc {
					centerX: Math.round(shape.width / 2)
					centerY: Math.round(shape.height / 2)
					radiusX: shape.progressionRadius
					radiusY: shape.progressionRadius
					startAngle: -90
					sweepAngle: 360
				}
			}
			ShapePath {
				strokeColor: DefaultStyle.main1_500_main
				strokeWidth: Utils.getSizeWithScreenRatio(3)
				capStyle: ShapePath.RoundCap
				fillColor: "transparent"
				PathAngleArc {
					centerX: Math.round(shape.width / 2)
					centerY: Math.round(shape.height / 2)
					radiusX: shape.progressionRadius
					radiusY: shape.progressionRadius
					startAngle: -90
					sweepAngle: (360 / mainItem.to) * mainItem.value
				}
			}
		}
		Text {
			anchors.centerIn: parent
			text: mainItem.text
			color: DefaultStyle.main1_500_main
			font.pixelSize: Typography.p4.pixelSize
			font.weight: Typography.p2.weight
			horizontalAlignment: Text.AlignHCenter
			verticalAlignment: Text.AlignVCenter
		}
	}
}
