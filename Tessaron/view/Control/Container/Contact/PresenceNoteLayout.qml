import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The card showing a contact's presence note (its custom message), always as plain text.
Rectangle {
	id: mainItem

	property var friendGui

	color: DefaultStyle.grey_0
	radius: Utils.getSizeWithScreenRatio(20)
	border.color: DefaultStyle.main2_200
	border.width: Utils.getSizeWithScreenRatio(2)

	ColumnLayout {
		anchors.left: parent.left
		anchors.right: parent.right
		anchors.leftMargin: Utils.getSizeWithScreenRatio(16)
		anchors.rightMargin: Utils.getSizeWithScreenRatio(16)
		anchors.verticalCenter: parent.verticalCenter
		spacing: Utils.getSizeWithScreenRatio(8)

		RowLayout {
			spacing: Utils.getSizeWithScreenRatio(6)
			EffectImage {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(17)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(17)
				imageSource: AppIcons.presenceNote
				fillMode: Image.PreserveAspectFit
				colorizationColor: DefaultStyle.main2_600
			}
			Text {
				text: qsTr("contact_presence_note_title")
				font.pixelSize: Typography.p2.pixelSize
				font.weight: Typography.p2.weight
				color: DefaultStyle.main2_600
			}
		}
		Text {
			objectName: "presenceNoteText"
			Layout.fillWidth: true
			text: mainItem.friendGui && mainItem.friendGui.core ? mainItem.friendGui.core.presenceNote : ""
			textFormat: Text.PlainText
			wrapMode: Text.Wrap
			font.pixelSize: Typography.p3.pixelSize
			font.weight: Typography.p3.weight
			color: DefaultStyle.main2_500_main
		}
	}
}
