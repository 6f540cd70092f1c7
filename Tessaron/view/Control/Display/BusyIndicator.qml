import QtQuick
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A busy icon in the accent colour, one turn every 15 seconds while it is visible.
Item {
	id: mainItem

	property color indicatorColor: DefaultStyle.main1_500_main
	property alias indicatorWidth: busyIndicator.width
	property alias indicatorHeight: busyIndicator.height

	width: busyIndicator.width
	height: busyIndicator.height

	Control.BusyIndicator {
		id: busyIndicator
		width: Utils.getSizeWithScreenRatio(60)
		height: width
		running: mainItem.visible
		anchors.centerIn: parent
		contentItem: EffectImage {
			id: busyImage
			imageWidth: mainItem.width
			imageHeight: mainItem.height
			imageSource: AppIcons.busyIndicator
			colorizationColor: mainItem.indicatorColor
			RotationAnimator {
				target: busyImage
				running: busyIndicator.running
				from: 0
				to: 360
				loops: Animation.Infinite
				duration: 15000
			}
		}
	}
}
