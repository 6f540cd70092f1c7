import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The labelled frame around one input of a form: label row (mandatory mark, information button, indication), the
// input, and an error line under it that clears itself after five seconds and brings the item into view.
FocusScope {
	id: mainItem

	property alias contentItem: contentScope.data
	property string label: ""
	property string labelIndication: ""
	property string tooltip: ""
	property bool mandatory: false
	property int errorTextTopMargin: 0
	property alias errorTextItem: errorText
	property alias errorMessage: errorText.text
	// Kept for the users that state it; the error line shows whatever its value.
	property bool enableErrorText: false
	readonly property bool errorTextVisible: errorText.isVisible

	function clearErrorText() {
		errorText.clear()
	}
	// Scrolls the nearest scrollable ancestor so that the whole item is in its view.
	function bringIntoView() {
		var ancestor = parent
		while (ancestor && ancestor.contentItem === undefined)
			ancestor = ancestor.parent
		if (!ancestor || !ancestor.contentItem || ancestor.contentY === undefined)
			return
		var top = mainItem.mapToItem(ancestor.contentItem, 0, 0).y
		if (ancestor.contentY > top)
			ancestor.contentY = top
		else if (ancestor.contentY + ancestor.height < top + height)
			ancestor.contentY = top + height - ancestor.height
	}

	implicitHeight: column.implicitHeight

	ColumnLayout {
		id: column
		anchors.left: parent.left
		anchors.right: parent.right
		spacing: Utils.getSizeWithScreenRatio(5)

		RowLayout {
			Layout.fillWidth: true
			spacing: Utils.getSizeWithScreenRatio(8)
			Text {
				objectName: "label"
				visible: mainItem.label.length > 0
				// Plain text: some labels come from outside (the names of a directory's fields).
				text: mainItem.label + (mainItem.mandatory ? "*" : "")
				textFormat: Text.PlainText
				verticalAlignment: Text.AlignVCenter
				wrapMode: Text.Wrap
				maximumLineCount: 1
				elide: Text.ElideRight
				font.pixelSize: Typography.p2.pixelSize
				font.weight: Typography.p2.weight
				color: contentScope.activeFocus ? DefaultStyle.main1_500_main : DefaultStyle.main2_600
			}
			Item {
				Layout.fillWidth: true
			}
			PopupButton {
				objectName: "tooltipButton"
				visible: mainItem.tooltip.length > 0
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
				style: ButtonStyle.noBackground()
				icon.source: AppIcons.info
				popUpTitle: mainItem.label
				popup.contentItem: Text {
					text: mainItem.tooltip
				}
			}
			Text {
				objectName: "labelIndication"
				visible: mainItem.labelIndication.length > 0
				Layout.preferredWidth: visible ? implicitWidth : 0
				text: mainItem.labelIndication
				font.pixelSize: Utils.getSizeWithScreenRatio(12)
				font.weight: Utils.getSizeWithScreenRatio(300)
			}
		}
		Item {
			Layout.fillWidth: true
			Layout.preferredHeight: childrenRect.height
			FocusScope {
				id: contentScope
				anchors.left: parent.left
				anchors.right: parent.right
				height: childrenRect.height
			}
			TemporaryText {
				id: errorText
				objectName: "errorText"
				anchors.top: contentScope.bottom
				anchors.topMargin: mainItem.errorTextTopMargin
				anchors.left: parent.left
				wrapMode: Text.NoWrap
				onTextChanged: if (text.length > 0) mainItem.bringIntoView()
			}
		}
	}
}
