import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The editor of an account's custom presence note: a text area that refuses whatever would pass the account's
// limit (counted in UTF-16 units), its counter, and the Save button.
Column {
	id: mainItem

	property var accountGui
	readonly property var core: accountGui && accountGui.core ? accountGui.core : null
	readonly property int maxSize: core ? core.maxPresenceNoteSize : 140

	signal isSet

	anchors.centerIn: parent
	spacing: Utils.getSizeWithScreenRatio(20)

	Text {
		text: qsTr("contact_presence_button_set_custom_status_title")
		font.pixelSize: Typography.p2.pixelSize
		font.weight: Typography.p2.weight
	}
	Rectangle {
		width: mainItem.width
		height: Utils.getSizeWithScreenRatio(150)
		color: "transparent"
		border.width: 1
		border.color: DefaultStyle.main1_500_main
		radius: Utils.getSizeWithScreenRatio(8)
		ColumnLayout {
			anchors.fill: parent
			anchors.margins: Utils.getSizeWithScreenRatio(10)
			Control.TextArea {
				id: statusMessage
				objectName: "noteEditor"
				property string previoustext: ""
				Layout.fillWidth: true
				Layout.fillHeight: true
				padding: 0
				background: null
				text: mainItem.core ? mainItem.core.presenceNote : ""
				wrapMode: TextEdit.Wrap
				textFormat: TextEdit.PlainText
				color: DefaultStyle.main2_500_main
				font.family: DefaultStyle.defaultFont
				font.pixelSize: Typography.p1.pixelSize
				font.weight: Typography.p1.weight
				onTextChanged: {
					if (text.length > mainItem.maxSize) {
						text = previoustext
						cursorPosition = text.length
					} else {
						previoustext = text
					}
				}
				Connections {
					target: mainItem.core ? mainItem.core : null
					function onPresenceChanged() {
						statusMessage.text = mainItem.core.presenceNote
					}
				}
			}
			Item {
				Layout.fillHeight: true
			}
			Text {
				objectName: "noteCounter"
				Layout.alignment: Qt.AlignRight
				text: statusMessage.text.length + " / " + mainItem.maxSize
				color: DefaultStyle.main2_400
				font.pixelSize: Typography.p1.pixelSize
				font.weight: Typography.p1.weight
			}
		}
	}
	Row {
		anchors.right: parent.right
		spacing: Utils.getSizeWithScreenRatio(10)
		SmallButton {
			objectName: "saveNoteButton"
			style: ButtonStyle.secondary()
			text: qsTr("contact_presence_button_save_custom_status")
			enabled: statusMessage.text.length > 0
			onClicked: {
				mainItem.core.presenceNote = statusMessage.text
				mainItem.isSet()
			}
		}
	}
}
