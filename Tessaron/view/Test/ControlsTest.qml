import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// Sandbox: every button, selector and input of the module in one window, some of them in their checked, error or
// disabled state, for a look at the whole set.
Window {
	width: 1500
	height: 1000
	visible: true
	color: DefaultStyle.grey_0
	title: "Controls"

	QtObject {
		id: owner
		property bool enabled: true
		property string transport: "TCP"
		property string name: "Alice"
	}

	RowLayout {
		anchors.fill: parent
		anchors.margins: 20
		spacing: 30

		ColumnLayout {
			Layout.alignment: Qt.AlignTop
			spacing: 12
			Text {
				text: "Buttons"
				font: Typography.h3
			}
			RowLayout {
				Button {
					objectName: "defaultButton"
					text: "Button"
				}
				Button {
					text: "Icon"
					icon.source: AppIcons.phone
					style: ButtonStyle.secondary()
				}
				Button {
					text: "Disabled"
					enabled: false
				}
			}
			RowLayout {
				BigButton {
					text: "Big"
				}
				MediumButton {
					text: "Medium"
					style: ButtonStyle.tertiary()
				}
				SmallButton {
					text: "Small"
					style: ButtonStyle.grey()
				}
				RoundButton {
					width: 40
					icon.source: AppIcons.closeX
					style: ButtonStyle.grey()
				}
			}
			RowLayout {
				CheckableButton {
					Layout.preferredWidth: 55
					Layout.preferredHeight: 55
					iconUrl: AppIcons.microphone
					checkedIconUrl: AppIcons.microphoneSlash
					checked: true
				}
				IconButton {
					Layout.preferredWidth: 45
					Layout.preferredHeight: 45
					icon.source: AppIcons.phone
					style: ButtonStyle.grey()
				}
				PopupButton {
					popUpTitle: "Options"
				}
				LabelButton {
					label: "Message"
					button.icon.source: AppIcons.chatTeardropText
					button.icon.width: 24
					button.icon.height: 24
				}
			}
			IconLabelButton {
				text: "Menu entry"
				icon.source: AppIcons.phone
			}
			HelpIconLabelButton {
				iconSource: AppIcons.info
				title: "Help row"
				subTitle: "With a subtitle"
				arrowImageVisible: true
			}
			RowLayout {
				CheckBox {
					checked: true
				}
				CheckBox {}
				Switch {
					objectName: "switchOn"
					text: "On"
					checked: true
				}
				Switch {
					text: "Off"
				}
			}
			Slider {
				value: 0.6
			}
			RowLayout {
				RadioButton {
					color: DefaultStyle.main1_500_main
					text: "One"
					checked: true
				}
				RadioButton {
					color: DefaultStyle.main1_500_main
					text: "Two"
				}
			}
			SecurityRadioButton {
				Layout.preferredWidth: 360
				color: DefaultStyle.main1_500_main
				title: "Security card"
				contentText: "A paragraph of the card's body."
				checked: true
			}
			SwitchSetting {
				Layout.preferredWidth: 360
				titleText: "Switch setting"
				subTitleText: "Bound by name"
				propertyOwner: owner
				propertyName: "enabled"
			}
			ComboSetting {
				Layout.preferredWidth: 360
				entries: ["UDP", "TCP", "TLS"]
				propertyOwner: owner
				propertyName: "transport"
			}
		}

		ColumnLayout {
			Layout.alignment: Qt.AlignTop
			spacing: 12
			Text {
				text: "Selectors"
				font: Typography.h3
			}
			ComboBox {
				Layout.preferredWidth: 300
				Layout.preferredHeight: 49
				model: [{ text: "With image", img: AppIcons.info }, { text: "Second", img: AppIcons.info }]
			}
			ComboBox {
				Layout.preferredWidth: 300
				Layout.preferredHeight: 49
				model: ["Without image", "Second"]
			}
			CalendarComboBox {
				Layout.preferredWidth: 300
				Layout.preferredHeight: 30
				Component.onCompleted: calendar.selectedDate = new Date()
			}
			TimeComboBox {
				Layout.preferredWidth: 94
				Layout.preferredHeight: 30
				selectedDateTime: new Date(2030, 0, 3, 9, 30)
			}
			PhoneNumberInput {
				Layout.preferredWidth: 346
				label: "Phone number"
				mandatory: true
				placeholderText: "Phone number"
				defaultCallingCode: "33"
			}
			RowLayout {
				Repeater {
					model: 4
					DigitInput {
						inputSize: 60
						isError: index === 3
					}
				}
			}
			Calendar {
				Layout.preferredWidth: 321
				Layout.preferredHeight: 270
			}
		}

		ColumnLayout {
			Layout.alignment: Qt.AlignTop
			spacing: 12
			Text {
				text: "Inputs"
				font: Typography.h3
			}
			TextField {
				Layout.preferredWidth: 300
				placeholderText: "Text field"
			}
			TextField {
				Layout.preferredWidth: 300
				initialText: "secret"
				hidden: true
			}
			TextField {
				objectName: "errorField"
				Layout.preferredWidth: 300
				initialText: "Erroneous"
				isError: true
			}
			DecoratedTextField {
				Layout.preferredWidth: 300
				title: "Decorated text field"
				tooltip: "A hint"
				propertyOwner: owner
				propertyName: "name"
				toValidate: true
			}
			SearchBar {
				Layout.preferredWidth: 300
				placeholderText: "Search"
			}
			TextArea {
				Layout.preferredWidth: 300
				Layout.preferredHeight: 60
				placeholderText: "Text area"
				wrapMode: TextEdit.Wrap
			}
			NumericPad {}
		}
	}
}
