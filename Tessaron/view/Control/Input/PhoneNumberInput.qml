import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The form input of a phone number: a label, one pill holding the country calling-code picker and a digits-only
// number field, and an error line that clears itself. The registration page's phone-number tab.
ColumnLayout {
	id: mainItem

	property string label: ""
	property bool mandatory: false
	property string placeholderText: ""
	property alias errorMessage: errorText.text
	// Kept for the owners that state it; the error line shows whatever its value.
	property bool enableErrorText: true
	property string initialPhoneNumber: ""
	property string defaultCallingCode: ""
	readonly property string phoneNumber: textField.text
	readonly property string countryCode: combobox.text
	readonly property bool keyboardFocus: combobox.keyboardFocus || textField.keyboardFocus
	property color keyboardFocusedBorderColor: DefaultStyle.main2_900
	property real borderWidth: Utils.getSizeWithScreenRatio(1)
	property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)
	readonly property bool partHasFocus: combobox.activeFocus || textField.activeFocus

	spacing: Utils.getSizeWithScreenRatio(5)

	Text {
		objectName: "label"
		visible: mainItem.label.length > 0
		text: mainItem.label + (mainItem.mandatory ? "*" : "")
		verticalAlignment: Text.AlignVCenter
		color: mainItem.partHasFocus ? DefaultStyle.main1_500_main : DefaultStyle.main2_600
		font.pixelSize: Typography.p2.pixelSize
		font.weight: Typography.p2.weight
	}
	Control.Control {
		id: pill
		Layout.fillWidth: true
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
		background: Rectangle {
			objectName: "pill"
			radius: Utils.getSizeWithScreenRatio(63)
			color: DefaultStyle.grey_100
			border.width: mainItem.borderWidth
			border.color: mainItem.errorMessage.length > 0 ? DefaultStyle.danger_500_main : mainItem.partHasFocus
				? DefaultStyle.main1_500_main : DefaultStyle.grey_200
		}
		contentItem: RowLayout {
			CountryIndicatorCombobox {
				id: combobox
				objectName: "combobox"
				implicitWidth: Utils.getSizeWithScreenRatio(110)
				Layout.fillHeight: true
				leftPadding: Utils.getSizeWithScreenRatio(16)
				defaultCallingCode: mainItem.defaultCallingCode
				numberField: textField
				errorMessage: mainItem.errorMessage
				Accessible.name: qsTr("prefix_phone_number_accessible_name").arg(mainItem.Accessible.name)
			}
			Rectangle {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(1)
				Layout.fillHeight: true
				Layout.topMargin: Utils.getSizeWithScreenRatio(10)
				Layout.bottomMargin: Utils.getSizeWithScreenRatio(10)
				color: DefaultStyle.main2_600
			}
			TextField {
				id: textField
				objectName: "textField"
				Layout.fillWidth: true
				Layout.fillHeight: true
				placeholderText: mainItem.placeholderText
				initialText: mainItem.initialPhoneNumber
				validator: RegularExpressionValidator {
					regularExpression: /[0-9]+/
				}
				Accessible.name: qsTr("number_phone_number_accessible_name").arg(mainItem.Accessible.name)
				background: Rectangle {
					visible: textField.keyboardFocus
					radius: Utils.getSizeWithScreenRatio(63)
					color: "transparent"
					border.color: mainItem.keyboardFocusedBorderColor
					border.width: mainItem.keyboardFocusedBorderWidth
				}
			}
		}
	}
	TemporaryText {
		id: errorText
		objectName: "errorText"
		Layout.fillWidth: true
		Layout.topMargin: Utils.getSizeWithScreenRatio(-3)
		verticalAlignment: Text.AlignVCenter
		wrapMode: Text.Wrap
		font.pixelSize: Utils.getSizeWithScreenRatio(13)
		font.family: DefaultStyle.defaultFont
		font.weight: Font.Bold
	}
}
