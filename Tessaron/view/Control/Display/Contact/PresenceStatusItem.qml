import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// One presence the user can choose for an account: its icon and its coloured label. A click makes it the account's
// explicit presence.
IconLabelButton {
	id: mainItem

	property var accountGui
	property var presence

	signal click

	Layout.fillWidth: true
	Layout.preferredHeight: Utils.getSizeWithScreenRatio(22)
	radius: Utils.getSizeWithScreenRatio(5)
	padding: 0
	shadowEnabled: false
	style: ButtonStyle.hoveredBackgroundBis()
	icon.source: UtilsCpp.getPresenceIcon(presence)
	icon.width: Utils.getSizeWithScreenRatio(11)
	icon.height: Utils.getSizeWithScreenRatio(11)
	text: UtilsCpp.getPresenceStatus(presence)
	textSize: Typography.p1.pixelSize
	textWeight: Typography.p1.weight
	textColor: UtilsCpp.getPresenceColor(presence)
	Accessible.name: text
	onClicked: {
		mainItem.accountGui.core.presence = mainItem.presence
		mainItem.click()
	}
}
