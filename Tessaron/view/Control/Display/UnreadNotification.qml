import QtQuick
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The small red badge with a count of unread items ("99+" from 100 on); hidden while the count is not positive.
Control.Control {
	id: mainItem

	property int unread: 0

	implicitWidth: Utils.getSizeWithScreenRatio(14)
	implicitHeight: Utils.getSizeWithScreenRatio(14)
	visible: unread > 0

	background: Item {
		Rectangle {
			id: disc
			anchors.fill: parent
			radius: width / 2
			color: DefaultStyle.danger_500_main
		}
		GraphicEffect {
			anchors.fill: disc
			source: disc
			shadowEnabled: true
			shadowColor: DefaultStyle.grey_1000
			shadowBlur: 1.0
			shadowOpacity: 0.15
			z: mainItem.z - 1
		}
	}
	contentItem: Text {
		horizontalAlignment: Text.AlignHCenter
		verticalAlignment: Text.AlignVCenter
		color: DefaultStyle.grey_0
		fontSizeMode: Text.Fit
		font.pixelSize: Utils.getSizeWithScreenRatio(10)
		text: mainItem.unread > 99 ? "99+" : mainItem.unread
	}
}
