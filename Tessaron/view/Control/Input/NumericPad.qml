import QtQuick
import QtQuick.Layouts
import UtilsCpp
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The dial pad: digits, "*", "0" (held: "+") and "#", and optionally a call key and an erase key. Every key used
// (click, Space, keypad key) is reported by buttonPressed and sounded: into the bound call as DTMF, else locally.
FocusScope {
	id: mainItem

	property var currentCall
	property bool lastRowVisible: true

	signal buttonPressed(string text)
	signal launchCall()
	signal wipe()

	// Presses a key as the keyboard does: the key shows its shadow for a moment and acts as if clicked.
	function keypadKeyPressedAtIndex(index) {
		var key = numPadGrid.getButtonAt(index)
		if (!key)
			return
		key.shadowEnabled = true
		key.clicked()
		removeButtonsShadow.restart()
	}
	function handleKeyPadEvent(event) {
		if (event.key >= Qt.Key_1 && event.key <= Qt.Key_9) {
			keypadKeyPressedAtIndex(event.key - Qt.Key_1)
		} else if (event.key === Qt.Key_0) {
			keypadKeyPressedAtIndex(10)
		} else if (event.key === Qt.Key_Asterisk) {
			keypadKeyPressedAtIndex(9)
		} else if (event.key === Qt.Key_Plus) {
			buttonPressed("+")
		} else if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
			launchCall()
		} else {
			return
		}
		event.accepted = true
	}

	width: numPadGrid.width
	height: numPadGrid.height

	onButtonPressed: text => {
		if (currentCall)
			currentCall.core.lSendDtmf(text)
		else
			UtilsCpp.playDtmf(text)
	}

	Keys.onPressed: event => {
		event.accepted = false
		if ((event.modifiers & Qt.KeypadModifier) || event.key === Qt.Key_Return)
			handleKeyPadEvent(event)
		if (event.key === Qt.Key_Backspace) {
			mainItem.wipe()
			event.accepted = true
		}
	}

	Timer {
		id: removeButtonsShadow
		interval: 250
		onTriggered: {
			for (var i = 0; i < 12; ++i) {
				var key = numPadGrid.getButtonAt(i)
				if (key)
					key.shadowEnabled = false
			}
		}
	}

	GridLayout {
		id: numPadGrid
		objectName: "numPadGrid"

		// The key at a position: 0-8 the digits 1-9, 9-11 "*", "0", "#", 12-13 the call key, 14 the erase key;
		// positions wrap around modulo 15.
		function getButtonAt(index) {
			index = (index + 15) % 15
			if (index < 0)
				return null
			if (index < 9)
				return numberKeys.itemAt(index)
			if (index < 12)
				return bottomKeys.itemAt(index - 9)
			if (index < 14)
				return launchCallButton
			return eraseButton
		}
		// Navigation targets are taken once every key exists.
		function keyAt(index) {
			return numberKeys.count + bottomKeys.count >= 12 ? getButtonAt(index) : null
		}

		columns: 3
		columnSpacing: Utils.getSizeWithScreenRatio(40)
		rowSpacing: Utils.getSizeWithScreenRatio(10)

		Repeater {
			id: numberKeys
			model: 9
			BigButton {
				Layout.alignment: Qt.AlignHCenter
				implicitWidth: Utils.getSizeWithScreenRatio(60)
				implicitHeight: Utils.getSizeWithScreenRatio(60)
				radius: Utils.getSizeWithScreenRatio(71)
				style: ButtonStyle.numericPad()
				text: index + 1
				textSize: Utils.getSizeWithScreenRatio(32)
				textWeight: Utils.getSizeWithScreenRatio(400)
				KeyNavigation.left: numPadGrid.keyAt(index - 1)
				KeyNavigation.right: numPadGrid.keyAt(index + 1)
				KeyNavigation.up: numPadGrid.keyAt(index - 3)
				KeyNavigation.down: numPadGrid.keyAt(index + 3)
				onClicked: mainItem.buttonPressed(text)
			}
		}
		Repeater {
			id: bottomKeys
			model: ListModel {
				ListElement {
					pressText: "*"
				}
				ListElement {
					pressText: "0"
					longPressText: "+"
				}
				ListElement {
					pressText: "#"
				}
			}
			BigButton {
				id: bottomKey
				readonly property string mainText: pressText
				readonly property string holdText: longPressText ? longPressText : ""
				readonly property int position: 9 + index
				Layout.alignment: Qt.AlignHCenter
				implicitWidth: Utils.getSizeWithScreenRatio(60)
				implicitHeight: Utils.getSizeWithScreenRatio(60)
				radius: Utils.getSizeWithScreenRatio(71)
				style: ButtonStyle.numericPad()
				KeyNavigation.left: numPadGrid.keyAt(position - 1)
				KeyNavigation.right: numPadGrid.keyAt(position + 1)
				KeyNavigation.up: numPadGrid.keyAt(position - 3)
				KeyNavigation.down: numPadGrid.keyAt(position + 3)
				Accessible.name: holdText.length > 0 ? qsTr("numpad_longpress_accessible_name").arg(mainText).arg(holdText)
					: mainText
				onClicked: mainItem.buttonPressed(mainText)
				// A key without a hold text repeats its own: holding "*" or "#" still sends "*" or "#".
				onPressAndHold: mainItem.buttonPressed(holdText.length > 0 ? holdText : mainText)

				contentItem: Item {}
				Text {
					width: bottomKey.width
					y: bottomKey.holdText.length > 0 ? 0 : (bottomKey.height - height) / 2
					horizontalAlignment: Text.AlignHCenter
					text: bottomKey.mainText
					color: bottomKey.pressed ? bottomKey.pressedTextColor : bottomKey.textColor
					font.pixelSize: Utils.getSizeWithScreenRatio(32)
				}
				Text {
					width: bottomKey.width
					y: bottomKey.height / 2
					horizontalAlignment: Text.AlignHCenter
					visible: text.length > 0
					text: bottomKey.holdText
					color: bottomKey.pressed ? bottomKey.pressedTextColor : bottomKey.textColor
					font.pixelSize: Utils.getSizeWithScreenRatio(22)
				}
			}
		}
		Item {
			visible: mainItem.lastRowVisible
		}
		Button {
			id: launchCallButton
			objectName: "launchCallButton"
			visible: mainItem.lastRowVisible
			Layout.alignment: Qt.AlignHCenter
			implicitWidth: Utils.getSizeWithScreenRatio(75)
			implicitHeight: Utils.getSizeWithScreenRatio(55)
			radius: Utils.getSizeWithScreenRatio(71)
			style: ButtonStyle.phoneGreen()
			icon.width: Utils.getSizeWithScreenRatio(32)
			icon.height: Utils.getSizeWithScreenRatio(32)
			KeyNavigation.left: eraseButton
			KeyNavigation.right: eraseButton
			KeyNavigation.up: numPadGrid.keyAt(10)
			KeyNavigation.down: numPadGrid.keyAt(1)
			Accessible.name: qsTr("call_accessible_name")
			onClicked: mainItem.launchCall()
		}
		Button {
			id: eraseButton
			objectName: "eraseButton"
			visible: mainItem.lastRowVisible
			Layout.alignment: Qt.AlignHCenter
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(38)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(38)
			padding: Utils.getSizeWithScreenRatio(5)
			style: ButtonStyle.noBackground()
			icon.source: AppIcons.backspaceFill
			icon.width: Utils.getSizeWithScreenRatio(38)
			icon.height: Utils.getSizeWithScreenRatio(38)
			KeyNavigation.left: launchCallButton
			KeyNavigation.right: launchCallButton
			KeyNavigation.up: numPadGrid.keyAt(11)
			KeyNavigation.down: numPadGrid.keyAt(1)
			Accessible.name: qsTr("erase_accessible_name")
			onClicked: mainItem.wipe()
			background: Rectangle {
				color: "transparent"
				border.color: eraseButton.keyboardFocus ? eraseButton.keyboardFocusedBorderColor : "transparent"
				border.width: eraseButton.keyboardFocus ? eraseButton.keyboardFocusedBorderWidth
					: eraseButton.borderWidth
			}
		}
	}
}
