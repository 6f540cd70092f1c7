import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The presence chooser of an account: the five presences the user can choose, the way back to the automatic
// presence, and the account's custom note with its Set, Edit and Delete buttons.
ColumnLayout {
	id: mainItem

	property var accountGui
	readonly property var core: accountGui ? accountGui.core : null
	readonly property string note: core ? core.presenceNote : ""

	signal setCustomStatusClicked
	signal isSet

	spacing: Utils.getSizeWithScreenRatio(8)

	Repeater {
		model: [TessaronEnums.Presence.Online, TessaronEnums.Presence.Away, TessaronEnums.Presence.Busy,
			TessaronEnums.Presence.DoNotDisturb, TessaronEnums.Presence.Offline]
		delegate: PresenceStatusItem {
			required property var modelData
			objectName: "presenceItem" + modelData
			accountGui: mainItem.accountGui
			presence: modelData
			onClick: mainItem.isSet()
		}
	}
	RowLayout {
		objectName: "resetStatusRow"
		Layout.alignment: Qt.AlignLeft
		Layout.topMargin: Utils.getSizeWithScreenRatio(3)
		Layout.bottomMargin: Utils.getSizeWithScreenRatio(3)
		spacing: 0
		visible: !!mainItem.core && mainItem.core.explicitPresence !== TessaronEnums.Presence.Undefined
		Text {
			text: qsTr("contact_presence_reset_status")
			font.pixelSize: Typography.p1.pixelSize
			font.weight: Typography.p1.weight
		}
		Item {
			Layout.fillWidth: true
		}
		IconButton {
			objectName: "resetStatusButton"
			style: ButtonStyle.noBackground()
			icon.source: AppIcons.reloadArrow
			icon.width: Utils.getSizeWithScreenRatio(17)
			icon.height: Utils.getSizeWithScreenRatio(17)
			Accessible.name: qsTr("contact_presence_reset_status")
			onClicked: mainItem.core.resetToAutomaticPresence()
		}
	}
	Rectangle {
		Layout.fillWidth: true
		Layout.topMargin: Utils.getSizeWithScreenRatio(8)
		Layout.preferredHeight: 1
		color: DefaultStyle.main2_500_main
	}
	ColumnLayout {
		spacing: Utils.getSizeWithScreenRatio(19)
		RowLayout {
			Layout.alignment: Qt.AlignLeft
			Layout.topMargin: Utils.getSizeWithScreenRatio(3)
			spacing: Utils.getSizeWithScreenRatio(10)
			Text {
				objectName: "noteText"
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(mainItem.note.length > 0 ? 230 : 175)
				text: mainItem.note.length > 0 ? mainItem.note : qsTr("contact_presence_custom_status")
				textFormat: Text.PlainText
				wrapMode: Text.WordWrap
				font.pixelSize: Typography.p1.pixelSize
				font.weight: Typography.p1.weight
			}
			Item {
				Layout.fillWidth: true
			}
			SmallButton {
				objectName: "setNoteButton"
				visible: mainItem.note.length === 0
				style: ButtonStyle.secondary()
				text: qsTr("contact_presence_button_set_custom_status")
				onClicked: mainItem.setCustomStatusClicked()
			}
		}
		RowLayout {
			visible: mainItem.note.length > 0
			spacing: Utils.getSizeWithScreenRatio(10)
			Item {
				Layout.fillWidth: true
			}
			SmallButton {
				objectName: "editNoteButton"
				style: ButtonStyle.secondary()
				text: qsTr("contact_presence_button_edit_custom_status")
				onClicked: mainItem.setCustomStatusClicked()
			}
			SmallButton {
				objectName: "deleteNoteButton"
				style: ButtonStyle.secondary()
				text: qsTr("contact_presence_button_delete_custom_status")
				onClicked: mainItem.core.presenceNote = ""
			}
		}
	}
	Item {
		Layout.fillHeight: true
	}
}
