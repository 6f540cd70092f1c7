import QtQuick
import QtQuick.Controls.Basic as Control
import CustomControls 1.0
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The single-line text input: a pill whose border follows the error, keyboard-focus and focus states, a password
// mode with an eye button, an optional icon button, and a validation that writes the text into
// propertyOwner[propertyName] (or propertyOwnerGui.core[propertyName]) after a pause in typing and on Enter.
Control.TextField {
	id: mainItem

	property bool hidden: false
	property bool isError: false
	property bool keyboardFocus: FocusHelper.keyboardFocus
	property bool backgroundVisible: true
	property color backgroundColor: DefaultStyle.grey_100
	property color disabledBackgroundColor: DefaultStyle.grey_200
	property color backgroundBorderColor: DefaultStyle.isDarkMode ? DefaultStyle.grey_300 : DefaultStyle.grey_200
	property color activeBorderColor: DefaultStyle.main1_500_main
	property color keyboardFocusedBorderColor: DefaultStyle.main2_900
	property color errorBorderColor: DefaultStyle.danger_500_main
	property real borderWidth: Utils.getSizeWithScreenRatio(1)
	property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)
	property string initialText: ""
	property string customButtonIcon: ""
	property var customCallback
	property string customButtonAccessibleName: ""
	property string propertyName: ""
	property var propertyOwner
	property var propertyOwnerGui
	property var isValid: function (text) {
		return true
	}
	property bool toValidate: false
	property int idleTimeOut: 200
	// Whether the text was empty at the last validation; before the first one, whether the bound value is.
	property bool empty: propertyOwnerGui ? !!propertyOwnerGui.core && hasNoLength(propertyOwnerGui.core[propertyName])
		: !!propertyOwner && hasNoLength(propertyOwner[propertyName])
	property bool canBeEmpty: true
	// Whether a refusal is for the user to see: from the first change of the text after the opening, or from a
	// Save. A form opens without errors, whatever it holds.
	property bool reportErrors: false
	property bool lastCheckValid: true
	property bool opened: false

	signal validationChecked(bool valid)
	signal enterPressed()

	function hasNoLength(value) {
		return value !== undefined && value !== null && value.length === 0
	}
	function resetText() {
		text = initialText
	}
	function checked(valid) {
		lastCheckValid = valid
		validationChecked(valid)
	}
	// Checks the text and, when it is valid and differs from the bound value, writes it.
	function updateText() {
		empty = text.length === 0
		if (empty && !canBeEmpty) {
			checked(false)
			return
		}
		// A text its validator does not accept is never written (an empty digits-only field, for one).
		var target = propertyOwnerGui ? propertyOwnerGui.core : propertyOwner
		if (propertyName.length > 0 && target && acceptableInput && isValid(text)) {
			if (target[propertyName] != text)
				target[propertyName] = text
			checked(true)
		} else {
			checked(false)
		}
	}

	// Save: checks and writes a text still waiting for the pause in typing (a Save pressed right after a
	// keystroke), and tells the refusal of an untouched one.
	function commitPendingText() {
		reportErrors = true
		if (idleTimer.running) {
			idleTimer.stop()
			updateText()
		} else if (toValidate && !lastCheckValid) {
			validationChecked(false)
		}
	}

	implicitHeight: Utils.getSizeWithScreenRatio(49)
	leftPadding: Utils.getSizeWithScreenRatio(15)
	// The buttons at the right end keep the text from running under them.
	rightPadding: eyeButton.visible || customButton.visible
		? Utils.getSizeWithScreenRatio(5) + Utils.getSizeWithScreenRatio(20) + eyeButton.rightMargin
		: Utils.getSizeWithScreenRatio(15)
	echoMode: hidden && !eyeButton.checked ? TextInput.Password : TextInput.Normal
	verticalAlignment: TextInput.AlignVCenter
	color: isError ? DefaultStyle.danger_500_main : DefaultStyle.main2_600
	placeholderTextColor: DefaultStyle.placeholders
	font.family: DefaultStyle.defaultFont
	font.pixelSize: Typography.p1.pixelSize
	font.weight: Typography.p1.weight
	selectByMouse: true
	activeFocusOnTab: true
	text: initialText

	// The text stops following initialText here; with validation on, the first one runs after the usual pause.
	Component.onCompleted: {
		resetText()
		opened = true
		if (toValidate)
			idleTimer.restart()
	}
	onTextChanged: {
		if (opened)
			reportErrors = true
		if (toValidate)
			idleTimer.restart()
	}
	onAccepted: {
		idleTimer.stop()
		updateText()
	}

	Keys.onPressed: event => {
		event.accepted = false
		if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return)
			mainItem.enterPressed()
	}
	KeyNavigation.priority: KeyNavigation.AfterItem
	KeyNavigation.right: eyeButton.visible ? eyeButton : null

	Timer {
		id: idleTimer
		interval: mainItem.idleTimeOut
		onTriggered: mainItem.accepted()
	}

	background: Rectangle {
		objectName: "background"
		visible: mainItem.backgroundVisible
		radius: Utils.getSizeWithScreenRatio(79)
		color: mainItem.enabled ? mainItem.backgroundColor : mainItem.disabledBackgroundColor
		border.color: mainItem.isError ? mainItem.errorBorderColor : mainItem.keyboardFocus
			? mainItem.keyboardFocusedBorderColor : mainItem.activeFocus ? mainItem.activeBorderColor
			: mainItem.backgroundBorderColor
		border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
	}

	cursorDelegate: Rectangle {
		id: cursor
		width: Utils.getSizeWithScreenRatio(1)
		color: DefaultStyle.main1_500_main
		visible: false
		SequentialAnimation {
			loops: Animation.Infinite
			running: mainItem.cursorVisible
			onRunningChanged: if (!running) cursor.visible = false
			PropertyAction {
				target: cursor
				property: "visible"
				value: true
			}
			PauseAnimation {
				duration: 600
			}
			PropertyAction {
				target: cursor
				property: "visible"
				value: false
			}
			PauseAnimation {
				duration: 600
			}
		}
	}

	Button {
		id: eyeButton
		objectName: "eyeButton"
		property real rightMargin: Utils.getSizeWithScreenRatio(15)
		z: 1
		visible: mainItem.hidden
		checkable: true
		style: ButtonStyle.noBackground()
		width: Utils.getSizeWithScreenRatio(20)
		height: Utils.getSizeWithScreenRatio(20)
		icon.width: width
		icon.height: height
		icon.source: checked ? AppIcons.eyeShow : AppIcons.eyeHide
		anchors.right: parent.right
		anchors.rightMargin: rightMargin
		anchors.verticalCenter: parent.verticalCenter
		KeyNavigation.left: mainItem
		Accessible.name: (checked ? qsTr("hide_accessible_name") : qsTr("show_accessible_name")).arg(
			mainItem.Accessible.name)
	}
	Button {
		id: customButton
		objectName: "customButton"
		z: 1
		visible: mainItem.customButtonIcon.length > 0
		style: ButtonStyle.noBackground()
		width: visible ? Utils.getSizeWithScreenRatio(20) : 0
		height: Utils.getSizeWithScreenRatio(20)
		icon.width: width
		icon.height: height
		icon.source: mainItem.customButtonIcon
		anchors.right: parent.right
		anchors.rightMargin: Utils.getSizeWithScreenRatio(15)
		anchors.verticalCenter: parent.verticalCenter
		KeyNavigation.left: mainItem
		Accessible.name: qsTr("textfield_custom_button_accessible_name").arg(mainItem.customButtonAccessibleName).arg(
			mainItem.Accessible.name)
		onClicked: if (mainItem.customCallback) mainItem.customCallback()
	}
}
