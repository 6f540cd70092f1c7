import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The modal question box: heading, message, italic details, the user's content and a row of buttons, answering
// through accepted() and rejected(). Escape closes it without an answer, and when it was left with the keyboard the
// focus goes back to the item that had it before it opened.
Popup {
	id: mainItem

	property string title: ""
	property var titleColor: DefaultStyle.main1_500_main
	property string text: ""
	property string details: ""
	property string firstButtonText: firstButtonAccept ? qsTr("dialog_confirm") : qsTr("dialog_cancel")
	property string secondButtonText: secondButtonAccept ? qsTr("dialog_confirm") : qsTr("dialog_cancel")
	property alias content: contentLayout.data
	property alias buttons: buttonsLayout.data
	property alias firstButton: firstButtonItem
	property alias secondButton: secondButtonItem
	property bool firstButtonAccept: true
	property bool secondButtonAccept: false
	property Item itemToFocusOnClose: null
	// Once a quit key has been pressed in it, every closing of this dialog gives the focus back.
	property bool quitWithKeyboard: false
	readonly property bool hasTitle: title.length > 0

	signal accepted()
	signal rejected()

	function updateQuitWithKeyboardPress(event) {
		if (visible && (event.key === Qt.Key_Escape || event.key === Qt.Key_Enter || event.key === Qt.Key_Space
				|| event.key === Qt.Key_Return))
			quitWithKeyboard = true
	}

	modal: true
	anchors.centerIn: parent
	closePolicy: Control.Popup.NoAutoClose
	horizontalPadding: Utils.getSizeWithScreenRatio(hasTitle ? 33 : 10)
	verticalPadding: Utils.getSizeWithScreenRatio(hasTitle ? 37 : 10)
	underlineColor: DefaultStyle.main1_500_main
	radius: hasTitle ? 0 : Utils.getSizeWithScreenRatio(16)

	onAboutToHide: {
		if (itemToFocusOnClose && itemToFocusOnClose.visible && quitWithKeyboard)
			itemToFocusOnClose.forceActiveFocus(Qt.TabFocusReason)
		itemToFocusOnClose = null
	}

	component DefaultButton: MediumButton {
		property bool accepts
		visible: buttonsLayout.children.length === 2
		Keys.onPressed: event => {
			mainItem.updateQuitWithKeyboardPress(event)
			event.accepted = false
		}
		onClicked: {
			if (accepts)
				mainItem.accepted()
			else
				mainItem.rejected()
			mainItem.close()
		}
	}

	contentItem: FocusScope {
		id: contentScope
		implicitWidth: column.implicitWidth
		implicitHeight: column.implicitHeight
		Accessible.role: Accessible.Dialog
		Accessible.name: mainItem.title
		Accessible.description: mainItem.details

		onVisibleChanged: {
			if (!visible)
				return
			mainItem.itemToFocusOnClose = FocusNavigator.lastFocusItem
			contentScope.forceActiveFocus(FocusNavigator.doesLastFocusWasKeyboard() ? Qt.TabFocusReason
				: Qt.OtherFocusReason)
		}
		Keys.onPressed: event => {
			mainItem.updateQuitWithKeyboardPress(event)
			if (event.key === Qt.Key_Escape && visible) {
				mainItem.close()
				event.accepted = true
			}
		}

		ColumnLayout {
			id: column
			anchors.fill: parent
			spacing: Utils.getSizeWithScreenRatio(15)

			Text {
				objectName: "title"
				visible: mainItem.hasTitle
				Layout.fillWidth: true
				text: mainItem.title
				color: mainItem.titleColor
				font.pixelSize: Typography.h3.pixelSize
				font.weight: Typography.h3.weight
				wrapMode: Text.WordWrap
				horizontalAlignment: Text.AlignLeft
			}
			Rectangle {
				objectName: "separator"
				visible: mainItem.hasTitle
				Layout.fillWidth: true
				Layout.preferredHeight: 1
				color: DefaultStyle.main2_400
			}
			Text {
				objectName: "message"
				visible: mainItem.text.length > 0
				Layout.fillWidth: true
				Layout.alignment: Qt.AlignHCenter
				text: mainItem.text
				font.pixelSize: Typography.p1.pixelSize
				font.weight: Typography.p1.weight
				wrapMode: Text.Wrap
				horizontalAlignment: mainItem.hasTitle ? Text.AlignLeft : Text.AlignHCenter
			}
			Text {
				objectName: "details"
				visible: mainItem.details.length > 0
				Layout.fillWidth: true
				Layout.alignment: Qt.AlignHCenter
				text: mainItem.details
				font.pixelSize: Typography.p1.pixelSize
				font.weight: Typography.p1.weight
				font.italic: true
				wrapMode: Text.Wrap
				horizontalAlignment: Text.AlignHCenter
			}
			ColumnLayout {
				id: contentLayout
				Layout.fillWidth: false
				Layout.fillHeight: false
				Layout.alignment: Qt.AlignHCenter
			}
			RowLayout {
				id: buttonsLayout
				Layout.fillWidth: false
				Layout.alignment: Qt.AlignBottom | (mainItem.hasTitle ? Qt.AlignRight : Qt.AlignHCenter)
				spacing: Utils.getSizeWithScreenRatio(mainItem.hasTitle ? 20 : 10)

				DefaultButton {
					id: firstButtonItem
					objectName: "firstButton"
					accepts: mainItem.firstButtonAccept
					text: mainItem.firstButtonText
					style: mainItem.firstButtonAccept ? ButtonStyle.main() : ButtonStyle.secondary()
					focus: !mainItem.firstButtonAccept
					KeyNavigation.left: secondButtonItem
					KeyNavigation.right: secondButtonItem
				}
				DefaultButton {
					id: secondButtonItem
					objectName: "secondButton"
					accepts: mainItem.secondButtonAccept
					text: mainItem.secondButtonText
					// Always the opposite look of the first button.
					style: mainItem.firstButtonAccept ? ButtonStyle.secondary() : ButtonStyle.main()
					focus: !mainItem.secondButtonAccept
					KeyNavigation.left: firstButtonItem
					KeyNavigation.right: firstButtonItem
				}
			}
		}
	}
}
