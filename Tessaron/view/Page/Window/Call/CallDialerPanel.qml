import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The side-panel content that sends tones into the current call.
CallPanelContent {
	id: dialerPanelContent
	objectName: "dialerPanel"
	property var currentCall: null
	contentItem: FocusScope {
		implicitHeight: dialerPanelContent.panelHeight
		ColumnLayout {
			anchors.fill: parent
			spacing: Utils.getSizeWithScreenRatio(41)
			Item {
				Layout.fillHeight: true
			}
			SearchBar {
				id: dialerField
				objectName: "dialerField"
				Layout.fillWidth: true
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
				magnifierVisible: false
				color: DefaultStyle.grey_0
				borderColor: DefaultStyle.grey_200
				placeholderText: ""
				numericPadButton.visible: false
				enabled: false
				numericPadPopup: numPad
			}
			NumericPad {
				id: numPad
				objectName: "dialerPad"
				Layout.alignment: Qt.AlignHCenter | Qt.AlignBottom
				Layout.bottomMargin: Utils.getSizeWithScreenRatio(18)
				lastRowVisible: false
				currentCall: dialerPanelContent.currentCall
			}
		}
	}
	// A key the window took: the pad's keys. Enter places no call: the field holds the tones sent into the
	// call, not an address.
	function pressKey(event) {
		if (event.key === Qt.Key_Backspace) {
			numPad.wipe()
			event.accepted = true
			return
		}
		if (!(event.modifiers & Qt.KeypadModifier))
			return
		if (event.key === Qt.Key_0)
			numPad.keypadKeyPressedAtIndex(10)
		else if (event.key >= Qt.Key_1 && event.key <= Qt.Key_9)
			numPad.keypadKeyPressedAtIndex(event.key - Qt.Key_1)
		else if (event.key === Qt.Key_Asterisk)
			numPad.keypadKeyPressedAtIndex(9)
		else if (event.key === Qt.Key_Plus)
			numPad.buttonPressed("+")
		else if (event.key !== Qt.Key_Enter)
			return
		event.accepted = true
	}
}
