import QtQuick
import QtQuick.Controls.Basic as Control
import CustomControls 1.0
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The rounded search field: magnifier, text, clear button and an optional dial-pad button driving a numeric pad
// popup. `text` is what was typed, committed after a pause in typing so that filters run once per pause.
FocusScope {
	id: mainItem

	readonly property alias text: textField.searchText
	// What is typed now, ahead of `text` while the pause in typing runs.
	readonly property alias typedText: textField.text
	property bool delaySearch: true
	property string placeholderText: ""
	property color placeholderTextColor: DefaultStyle.isDarkMode ? DefaultStyle.placeholders : DefaultStyle.main2_400
	property bool magnifierVisible: true
	property var validator: anyText
	property var numericPadPopup
	property alias numericPadButton: dialerButton
	property bool handleNumericPadPopupButtonsPressed: true
	readonly property bool hasActiveFocus: textField.activeFocus
	property alias color: background.color
	property color borderColor: DefaultStyle.isDarkMode ? DefaultStyle.grey_300 : "transparent"
	property color focusedBorderColor: DefaultStyle.main2_500_main
	property color keyboardFocusedBorderColor: DefaultStyle.main2_900
	property real borderWidth: Utils.getSizeWithScreenRatio(1)
	property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)
	property real textInputWidth: Utils.getSizeWithScreenRatio(350)
	readonly property bool hasPopup: numericPadPopup !== undefined && numericPadPopup !== null

	signal openNumericPadRequested()

	function clearText() {
		textField.text = ""
	}

	implicitWidth: textInputWidth
	implicitHeight: Utils.getSizeWithScreenRatio(50)

	RegularExpressionValidator {
		id: anyText
	}
	Connections {
		target: mainItem.hasPopup && mainItem.handleNumericPadPopupButtonsPressed ? mainItem.numericPadPopup : null
		ignoreUnknownSignals: true
		// Pad keys go to the end of the text, wherever the cursor is.
		function onButtonPressed(text) {
			textField.text += text
		}
		function onWipe() {
			textField.text = textField.text.slice(0, -1)
		}
	}

	Rectangle {
		id: background
		objectName: "background"
		anchors.fill: parent
		radius: Utils.getSizeWithScreenRatio(28)
		color: DefaultStyle.grey_100
		border.color: textField.keyboardFocus ? mainItem.keyboardFocusedBorderColor : textField.activeFocus
			? mainItem.focusedBorderColor : mainItem.borderColor
		border.width: textField.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
	}
	EffectImage {
		id: magnifier
		visible: mainItem.magnifierVisible
		width: Utils.getSizeWithScreenRatio(20)
		height: Utils.getSizeWithScreenRatio(20)
		anchors.left: parent.left
		anchors.leftMargin: Utils.getSizeWithScreenRatio(10)
		anchors.verticalCenter: parent.verticalCenter
		imageSource: AppIcons.magnifier
		colorizationColor: DefaultStyle.main2_500_main
	}
	Control.TextField {
		id: textField
		objectName: "textField"

		property string searchText: ""
		property bool keyboardFocus: FocusHelper.keyboardFocus

		anchors.left: mainItem.magnifierVisible ? magnifier.right : parent.left
		anchors.leftMargin: mainItem.magnifierVisible ? 0 : Utils.getSizeWithScreenRatio(10)
		anchors.right: clearButton.left
		anchors.verticalCenter: parent.verticalCenter
		focus: true
		placeholderText: mainItem.placeholderText
		placeholderTextColor: mainItem.placeholderTextColor
		color: DefaultStyle.main2_600
		font.family: DefaultStyle.defaultFont
		font.pixelSize: Typography.p1.pixelSize
		font.weight: Typography.p1.weight
		selectByMouse: true
		validator: mainItem.validator
		background: Item {
			opacity: 0
		}
		cursorDelegate: Rectangle {
			width: Utils.getSizeWithScreenRatio(1)
			color: DefaultStyle.main2_500_main
			visible: textField.cursorVisible
		}

		onTextChanged: {
			if (mainItem.delaySearch)
				delayTimer.restart()
			else
				searchText = text
		}
		// The keypad's keys and Return are the open pad's while it is shown.
		Keys.onPressed: event => {
			event.accepted = false
			if (mainItem.hasPopup && mainItem.numericPadPopup.opened
				&& ((event.modifiers & Qt.KeypadModifier) || event.key === Qt.Key_Return)) {
				mainItem.numericPadPopup.keyPadKeyPressed(event)
				event.accepted = true
			}
		}

		Timer {
			id: delayTimer
			interval: 300
			onTriggered: textField.searchText = textField.text
		}
	}
	Button {
		id: dialerButton
		objectName: "dialerButton"
		visible: mainItem.hasPopup && textField.text.length === 0
		checked: mainItem.hasPopup && mainItem.numericPadPopup.visible
		style: ButtonStyle.noBackground()
		icon.source: AppIcons.dialer
		icon.width: Utils.getSizeWithScreenRatio(24)
		icon.height: Utils.getSizeWithScreenRatio(24)
		width: Utils.getSizeWithScreenRatio(30)
		height: Utils.getSizeWithScreenRatio(30)
		anchors.right: parent.right
		anchors.rightMargin: Utils.getSizeWithScreenRatio(20)
		anchors.verticalCenter: parent.verticalCenter
		contentImageColor: checked ? DefaultStyle.main1_500_main : DefaultStyle.main2_600
		hoveredImageColor: contentImageColor
		Accessible.name: qsTr("open_dialer_acccessibility_label")
		onClicked: {
			if (checked) {
				mainItem.numericPadPopup.close()
			} else {
				mainItem.openNumericPadRequested()
				if (mainItem.hasPopup)
					mainItem.numericPadPopup.open()
			}
		}
	}
	Button {
		id: clearButton
		objectName: "clearButton"
		visible: textField.text.length > 0 && mainItem.enabled
		style: ButtonStyle.noBackground()
		icon.source: AppIcons.closeX
		width: Utils.getSizeWithScreenRatio(24)
		anchors.top: parent.top
		anchors.bottom: parent.bottom
		anchors.right: parent.right
		anchors.rightMargin: Utils.getSizeWithScreenRatio(20)
		Accessible.name: qsTr("clear_text_input_acccessibility_label")
		onClicked: textField.clear()
	}
}
