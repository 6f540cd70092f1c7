import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import CustomControls 1.0
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The country calling-code picker of the phone-number input: the selected country's flag and "+code", and a list
// of every country's dial plan. `text` is the selected calling code, digits only.
Control.ComboBox {
	id: mainItem

	property string defaultCallingCode: ""
	property bool enableBackgroundColors: false
	property bool keyboardFocus: FocusHelper.keyboardFocus
	property color keyboardFocusedBorderColor: DefaultStyle.main2_900
	property real borderWidth: Utils.getSizeWithScreenRatio(1)
	property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)
	property var indicatorColor: DefaultStyle.main2_600
	readonly property string text: content.currentItem ? content.currentItem.countryCallingCode : ""
	// What the state border reads of the holder: its number field and its error text.
	property Item numberField
	property string errorMessage: ""

	model: PhoneNumberProxy {
		id: phoneNumbers
	}
	currentIndex: phoneNumbers.count === 0 ? -1
		: Math.max(0, phoneNumbers.findIndexByCountryCallingCode(defaultCallingCode))

	onKeyboardFocusChanged: console.debug("keyboard focus combobox " + keyboardFocus)

	contentItem: RowLayout {
		id: content
		readonly property var currentItem: phoneNumbers.getAt(mainItem.currentIndex)
		spacing: 0
		Text {
			objectName: "flag"
			visible: text.length > 0
			text: content.currentItem ? content.currentItem.flag : ""
			font.pixelSize: Utils.getSizeWithScreenRatio(21)
			font.family: DefaultStyle.flagFont
		}
		Text {
			objectName: "callingCode"
			Layout.fillWidth: true
			text: content.currentItem ? "+" + content.currentItem.countryCallingCode : ""
			color: DefaultStyle.main2_600
			font: Typography.p1
			elide: Text.ElideRight
		}
	}

	indicator: EffectImage {
		z: 1
		x: mainItem.width - width - Utils.getSizeWithScreenRatio(15)
		y: (mainItem.height - height) / 2
		width: Utils.getSizeWithScreenRatio(15)
		height: Utils.getSizeWithScreenRatio(15)
		imageSource: AppIcons.downArrow
		colorizationColor: mainItem.indicatorColor
	}

	background: Rectangle {
		objectName: "background"
		radius: Utils.getSizeWithScreenRatio(63)
		color: mainItem.enableBackgroundColors ? DefaultStyle.grey_100 : "transparent"
		border.color: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderColor : !mainItem.enableBackgroundColors
			? "transparent" : mainItem.errorMessage.length > 0 ? DefaultStyle.danger_500_main : mainItem.activeFocus
			|| (mainItem.numberField && mainItem.numberField.activeFocus) ? DefaultStyle.main1_500_main
			: DefaultStyle.grey_200
		border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
	}

	popup: Control.Popup {
		id: listPopup
		y: mainItem.height - 1
		width: Utils.getSizeWithScreenRatio(311)
		height: Utils.getSizeWithScreenRatio(250)

		onOpened: listView.positionViewAtIndex(listView.currentIndex, ListView.Center)

		background: Item {
			Rectangle {
				id: popupBackground
				anchors.fill: parent
				radius: Utils.getSizeWithScreenRatio(15)
				color: DefaultStyle.grey_100
			}
			RoundedShadow {
				source: popupBackground
				strength: 0.1
			}
		}
		// The picker's own list: the row clicked is the row selected, whether or not the list is filled yet.
		contentItem: ListView {
			id: listView
			clip: true
			model: phoneNumbers
			currentIndex: mainItem.highlightedIndex >= 0 ? mainItem.highlightedIndex : 0
			keyNavigationEnabled: true
			keyNavigationWraps: true
			maximumFlickVelocity: 1500
			spacing: Utils.getSizeWithScreenRatio(10)
			highlight: Rectangle {
				width: listView.width
				height: listView.height
				color: DefaultStyle.main2_300
			}
			Control.ScrollIndicator.vertical: Control.ScrollIndicator {}

			delegate: Item {
				width: listView.width
				height: row.implicitHeight
				RowLayout {
					id: row
					anchors.fill: parent
					anchors.leftMargin: Utils.getSizeWithScreenRatio(20)
					spacing: Utils.getSizeWithScreenRatio(5)
					Text {
						visible: text.length > 0
						text: $modelData.flag
						font.pixelSize: Utils.getSizeWithScreenRatio(28)
						font.family: DefaultStyle.flagFont
					}
					Text {
						text: $modelData.country
						color: DefaultStyle.main2_500_main
						font.pixelSize: Typography.p1.pixelSize
						font.weight: Typography.p1.weight
						elide: Text.ElideRight
					}
					Rectangle {
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(1)
						Layout.preferredHeight: mainItem.height / 2
						color: DefaultStyle.main2_500_main
					}
					Text {
						text: "+" + $modelData.countryCallingCode
						color: DefaultStyle.main2_500_main
						font.pixelSize: Typography.p1.pixelSize
						font.weight: Typography.p1.weight
						elide: Text.ElideRight
					}
					Item {
						Layout.fillWidth: true
					}
				}
				MouseArea {
					id: rowArea
					anchors.fill: parent
					hoverEnabled: true
					onClicked: {
						mainItem.currentIndex = index
						listPopup.close()
					}
					Rectangle {
						anchors.fill: parent
						visible: rowArea.containsMouse
						color: DefaultStyle.main2_500_main
						opacity: 0.1
						radius: Utils.getSizeWithScreenRatio(15)
					}
				}
			}
		}
	}
}
