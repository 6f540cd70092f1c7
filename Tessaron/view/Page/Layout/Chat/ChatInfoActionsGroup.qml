import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A titled card of action rows for the conversation information panel. Each entry is a plain object given by the
// caller: { icon, visible, text, color, showRightArrow, action }; a click on a shown row runs its action.
ColumnLayout {
	id: mainItem

	property string title
	property var entries: []

	spacing: Utils.getSizeWithScreenRatio(9)

	Text {
		Layout.topMargin: Utils.getSizeWithScreenRatio(4)
		text: mainItem.title
		color: DefaultStyle.main2_600
		font: Typography.h4
	}
	Rectangle {
		Layout.fillWidth: true
		Layout.preferredHeight: rows.implicitHeight
		color: DefaultStyle.grey_0
		border.width: 1
		border.color: DefaultStyle.dashboardBorder
		radius: Utils.getSizeWithScreenRatio(16)
		ColumnLayout {
			id: rows
			anchors.left: parent.left
			anchors.right: parent.right
			spacing: 0
			Repeater {
				model: mainItem.entries
				delegate: Item {
					id: row
					required property var modelData
					required property int index
					objectName: "actionRow" + index
					readonly property string text: modelData.text
					Layout.fillWidth: true
					Layout.preferredHeight: modelData.visible ? Utils.getSizeWithScreenRatio(56) : 0
					visible: modelData.visible
					RowLayout {
						anchors.fill: parent
						anchors.leftMargin: Utils.getSizeWithScreenRatio(14)
						anchors.rightMargin: Utils.getSizeWithScreenRatio(12)
						spacing: Utils.getSizeWithScreenRatio(8)
						EffectImage {
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(18)
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(18)
							imageSource: row.modelData.icon
							colorizationColor: row.modelData.color
						}
						Text {
							Layout.fillWidth: true
							text: row.modelData.text
							color: row.modelData.color
							textFormat: Text.PlainText
							elide: Text.ElideRight
							font: rowArea.containsMouse ? Typography.p2l : Typography.p1
						}
						EffectImage {
							visible: !!row.modelData.showRightArrow
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(18)
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(18)
							imageSource: AppIcons.rightArrow
							colorizationColor: row.modelData.color
						}
					}
					Rectangle {
						visible: row.index < mainItem.entries.length - 1
						anchors.bottom: parent.bottom
						x: Utils.getSizeWithScreenRatio(14)
						width: parent.width - Utils.getSizeWithScreenRatio(30)
						height: 1
						color: DefaultStyle.dashboardBorder
					}
					MouseArea {
						id: rowArea
						anchors.fill: parent
						hoverEnabled: true
						cursorShape: Qt.PointingHandCursor
						onClicked: row.modelData.action()
					}
				}
			}
		}
	}
}
