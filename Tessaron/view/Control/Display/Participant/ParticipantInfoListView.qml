import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The participants of a conversation, to pick one (the "@" mention picker): a click gives the user name.
ListView {
	id: mainItem

	property bool displayNameCapitalization: true
	property ChatGui chatGui: null
	property int delegateHoverRectangleRadius: 0

	signal participantClicked(string username)

	clip: true
	currentIndex: -1
	height: contentHeight
	spacing: Utils.getSizeWithScreenRatio(5)

	model: ParticipantInfoProxy {
		id: participantModel
		chat: mainItem.chatGui
	}

	delegate: Item {
		id: infoRow
		objectName: "participantInfoRow" + index
		required property var modelData
		required property int index
		readonly property var participantCore: modelData && modelData.core ? modelData.core : null
		width: mainItem.width
		height: Utils.getSizeWithScreenRatio(56)

		RowLayout {
			anchors.fill: parent
			anchors.leftMargin: Utils.getSizeWithScreenRatio(18)
			anchors.rightMargin: Utils.getSizeWithScreenRatio(18)
			spacing: Utils.getSizeWithScreenRatio(10)
			Avatar {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
				_address: infoRow.participantCore ? infoRow.participantCore.sipAddress : ""
				shadowEnabled: false
			}
			Text {
				Layout.fillWidth: true
				text: infoRow.participantCore ? infoRow.participantCore.displayName : ""
				textFormat: Text.PlainText
				maximumLineCount: 1
				elide: Text.ElideRight
				font.pixelSize: Utils.getSizeWithScreenRatio(14)
				font.capitalization: mainItem.displayNameCapitalization ? Font.Capitalize : Font.MixedCase
			}
			Item {
				Layout.fillWidth: true
			}
		}
		MouseArea {
			id: mousearea
			anchors.fill: parent
			hoverEnabled: true
			cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
			onClicked: mainItem.participantClicked(infoRow.participantCore ? infoRow.participantCore.username : "")
			Rectangle {
				anchors.fill: parent
				visible: mousearea.containsMouse
				color: DefaultStyle.main2_200
				opacity: 0.5
				radius: mainItem.delegateHoverRectangleRadius
			}
		}
	}
}
