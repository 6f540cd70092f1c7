import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// A titled block whose body, on a rounded pane, folds away under an arrow button; an optional icon button beside
// the title reports its clicks.
ColumnLayout {
	id: mainItem

	property string label: ""
	property var icon
	property alias content: pane.contentItem

	signal titleIconClicked()

	spacing: Utils.getSizeWithScreenRatio(15)

	RowLayout {
		spacing: Utils.getSizeWithScreenRatio(10)
		Text {
			text: mainItem.label
			color: DefaultStyle.main1_500_main
			font.pixelSize: Typography.h4.pixelSize
			font.weight: Typography.h4.weight
		}
		RoundButton {
			objectName: "titleIconButton"
			visible: mainItem.icon !== undefined && mainItem.icon !== null
			icon.source: visible ? mainItem.icon : ""
			style: ButtonStyle.noBackgroundOrange()
			onClicked: mainItem.titleIconClicked()
		}
		Item {
			Layout.fillWidth: true
		}
		RoundButton {
			id: foldButton
			objectName: "foldButton"
			style: ButtonStyle.noBackground()
			checkable: true
			checked: true
			icon.source: checked ? AppIcons.upArrow : AppIcons.downArrow
			KeyNavigation.down: pane
		}
	}
	RoundedPane {
		id: pane
		objectName: "pane"
		Layout.fillWidth: true
		visible: foldButton.checked
		leftPadding: Utils.getSizeWithScreenRatio(20)
		rightPadding: Utils.getSizeWithScreenRatio(20)
		topPadding: Utils.getSizeWithScreenRatio(17)
		bottomPadding: Utils.getSizeWithScreenRatio(17)
	}
}
