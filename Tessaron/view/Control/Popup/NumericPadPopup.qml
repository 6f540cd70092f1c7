import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// A floating card holding the dial pad, with an optional close button. It relays the pad's keys, call request and
// erase request to the field that owns it; sending tones is the pad's own work. Only Escape, the close button and
// its user close it.
Control.Popup {
	id: mainItem

	property bool closeButtonVisible: true
	property bool roundedBottom: false
	property bool lastRowVisible: true
	property var currentCall

	signal buttonPressed(string text)
	// Emitted by a user to have the pad handle a key event typed elsewhere.
	signal keyPadKeyPressed(var event)
	signal launchCall()
	signal wipe()

	closePolicy: Control.Popup.CloseOnEscape
	padding: Utils.getSizeWithScreenRatio(10)
	focus: true

	// The pad, once the popup has first shown.
	readonly property Item numericPad: content.item ? content.item.numericPad : null

	onKeyPadKeyPressed: event => {
		if (numericPad)
			numericPad.handleKeyPadEvent(event)
	}
	onOpened: numericPad.forceActiveFocus(FocusNavigator.doesLastFocusWasKeyboard() ? Qt.TabFocusReason
		: Qt.OtherFocusReason)

	background: Item {
		id: padBackground
		readonly property real cornerRadius: Utils.getSizeWithScreenRatio(20)
		GraphicEffect {
			anchors.fill: card
			z: -1
			source: card
			shadowEnabled: true
			shadowColor: DefaultStyle.grey_1000
			shadowOpacity: 0.1
			shadowBlur: 0.1
		}
		// Square bottom corners: the rounded rectangle runs past the bottom edge, which clips it.
		Item {
			id: card
			anchors.fill: parent
			clip: true
			Rectangle {
				objectName: "card"
				width: parent.width
				height: parent.height + (mainItem.roundedBottom ? 0 : padBackground.cornerRadius)
				radius: padBackground.cornerRadius
				color: DefaultStyle.grey_100
			}
		}
		MouseArea {
			anchors.fill: parent
			onClicked: mainItem.numericPad.forceActiveFocus()
		}
	}

	// Made at the first opening, then kept: most of the pages and call windows that hold a pad never open it.
	contentItem: PopupContentLoader {
		id: content
		popup: mainItem
		sourceComponent: ColumnLayout {
			readonly property alias numericPad: numericPad
			Accessible.role: Accessible.Dialog
			Accessible.name: qsTr("numeric_pad_accessible_name")
			BigButton {
				objectName: "closeButton"
				visible: mainItem.closeButtonVisible
				Layout.alignment: Qt.AlignRight
				icon.source: AppIcons.closeX
				icon.width: Utils.getSizeWithScreenRatio(24)
				icon.height: Utils.getSizeWithScreenRatio(24)
				style: ButtonStyle.noBackground()
				Accessible.name: qsTr("close_numeric_pad_accessible_name")
				onClicked: mainItem.close()
			}
			NumericPad {
				id: numericPad
				Layout.alignment: Qt.AlignHCenter
				Layout.bottomMargin: Utils.getSizeWithScreenRatio(5)
				lastRowVisible: mainItem.lastRowVisible
				currentCall: mainItem.currentCall
				onButtonPressed: text => mainItem.buttonPressed(text)
				onLaunchCall: mainItem.launchCall()
				onWipe: mainItem.wipe()
			}
		}
	}
}
