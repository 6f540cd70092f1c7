import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// A menu entry: an icon followed by a one-line label on a background that stays transparent until hovered. The
// entries of drop-down menus and option lists, and the small text actions of forms.
Button {
	id: mainItem

	property bool inverseLayout: false

	icon.width: Utils.getSizeWithScreenRatio(24)
	icon.height: Utils.getSizeWithScreenRatio(24)
	textSize: Typography.p1.pixelSize
	textWeight: Typography.p1.weight
	radius: Utils.getSizeWithScreenRatio(5)
	shadowEnabled: activeFocus || hovered
	style: ButtonStyle.hoveredBackground()
	spacing: Utils.getSizeWithScreenRatio(5)

	contentItem: RowLayout {
		spacing: mainItem.spacing
		layoutDirection: mainItem.inverseLayout ? Qt.RightToLeft : Qt.LeftToRight

		EffectImage {
			objectName: "icon"
			Layout.preferredWidth: mainItem.icon.width
			Layout.preferredHeight: mainItem.icon.height
			Layout.alignment: Qt.AlignVCenter
			imageSource: mainItem.icon.source
			colorizationColor: mainItem.pressed ? mainItem.pressedImageColor : mainItem.hovered
				? mainItem.hoveredImageColor : mainItem.contentImageColor
		}
		Text {
			id: label
			objectName: "label"
			Layout.preferredWidth: Math.ceil(boldMetrics.advanceWidth)
			Layout.fillWidth: true
			Layout.alignment: Qt.AlignVCenter
			text: mainItem.text
			horizontalAlignment: Text.AlignLeft
			verticalAlignment: Text.AlignVCenter
			wrapMode: Text.WrapAnywhere
			maximumLineCount: 1
			color: mainItem.pressed ? mainItem.pressedTextColor : mainItem.hovered ? mainItem.hoveredTextColor
				: mainItem.textColor
			font.pixelSize: mainItem.textSize
			font.family: DefaultStyle.defaultFont
			font.capitalization: mainItem.capitalization
			font.underline: mainItem.underline
			font.weight: mainItem.boldWhenActive && (mainItem.hovered || mainItem.pressed) ? Font.Bold
				: mainItem.textWeight
			// The width the label takes when bold, or in its own weight when that is bolder, so that turning bold on
			// hover never moves the row and the label is never cut.
			TextMetrics {
				id: boldMetrics
				text: mainItem.text
				font.pixelSize: mainItem.textSize
				font.family: DefaultStyle.defaultFont
				font.capitalization: mainItem.capitalization
				font.underline: mainItem.underline
				font.weight: Math.max(Font.Bold, mainItem.textWeight)
			}
		}
		Item {
			Layout.fillWidth: true
		}
	}
}
