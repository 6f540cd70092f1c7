import QtQuick
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The voicemail button with its message-waiting mark: the number of new messages ("99+" from 100), or a bell when
// messages wait without a number. Its user gives the count and the flag and decides what a click does.
Rectangle {
	id: mainItem

	property int voicemailCount: 0
	property bool showMwi: false
	property real scaleFactor: 1.0

	signal clicked

	color: "transparent"
	width: Utils.getSizeWithScreenRatio(42 * scaleFactor)
	height: Utils.getSizeWithScreenRatio(36 * scaleFactor)

	IconButton {
		objectName: "voicemailButton"
		anchors.left: parent.left
		anchors.bottom: parent.bottom
		width: Utils.getSizeWithScreenRatio(33 * mainItem.scaleFactor)
		height: width
		icon.source: AppIcons.voicemail
		icon.width: width
		icon.height: width
		style: ButtonStyle.noBackground()
		Accessible.name: qsTr("voicemail_accessible_name")
		onClicked: mainItem.clicked()
	}
	Text {
		objectName: "voicemailCountText"
		anchors.top: parent.top
		anchors.right: parent.right
		width: Utils.getSizeWithScreenRatio(14 * mainItem.scaleFactor)
		height: width
		horizontalAlignment: Text.AlignHCenter
		maximumLineCount: 1
		visible: mainItem.showMwi && mainItem.voicemailCount > 0
		text: mainItem.voicemailCount >= 100 ? "99+" : mainItem.voicemailCount
		font.weight: Typography.p2.weight
		font.pixelSize: Typography.p2.pixelSize * mainItem.scaleFactor
		color: DefaultStyle.danger_500_main
	}
	Rectangle {
		objectName: "voicemailBell"
		anchors.top: parent.top
		anchors.right: parent.right
		width: Utils.getSizeWithScreenRatio(14 * mainItem.scaleFactor)
		height: width
		radius: width / 2
		color: DefaultStyle.danger_500_main
		visible: mainItem.showMwi && mainItem.voicemailCount === 0
		EffectImage {
			anchors.fill: parent
			anchors.margins: Utils.getSizeWithScreenRatio(1.5 * mainItem.scaleFactor)
			imageSource: AppIcons.bell
			colorizationColor: DefaultStyle.grey_0
		}
	}
}
