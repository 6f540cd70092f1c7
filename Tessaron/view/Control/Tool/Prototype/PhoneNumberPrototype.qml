import QtQuick
import Tessaron

// Sandbox: the countries' dial plans.
ListView {
	id: mainItem

	model: PhoneNumberProxy {}
	delegate: Rectangle {
		width: mainItem.width
		height: 20
		Row {
			anchors.fill: parent
			Text {
				text: modelData.flag
				font.family: DefaultStyle.emojiFont
			}
			Text {
				text: modelData.country
			}
		}
		MouseArea {
			anchors.fill: parent
			onClicked: console.debug("[ProtoPhoneNumber] Phone number Select: " + [modelData.flag,
				modelData.nationalNumberLength, modelData.countryCallingCode, modelData.isoCountryCode,
				modelData.internationalCallPrefix, modelData.country].join(" / "))
		}
	}
}
