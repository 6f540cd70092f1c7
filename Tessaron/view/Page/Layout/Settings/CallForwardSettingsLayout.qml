import QtQuick
import QtQuick.Layouts
import Tessaron
import SettingsCpp
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// Call forwarding: off (empty target), to the voicemail ("voicemail") or to a number or SIP address typed here.
AbstractSettingsLayout {
	id: mainItem
	objectName: "callForwardSettings"

	property bool enableCallForward: SettingsCpp.callForwardToAddress.length > 0

	width: parent ? parent.width : 0
	contentModel: [{
			"title": "",
			"subTitle": "",
			"contentComponent": parametersComponent
		}]

	onSave: {
		if (enableCallForward && SettingsCpp.callForwardToAddress.length === 0) {
			UtilsCpp.getMainWindow().showInformationPopup("",
				qsTr("settings_call_forward_address_cannot_be_empty"), false)
			return
		}
		SettingsCpp.save()
	}

	Component {
		id: parametersComponent
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(20)
			SwitchSetting {
				objectName: "forwardSwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_call_forward_activate_title")
				subTitleText: qsTr("settings_call_forward_activate_subtitle")
				propertyName: "enableCallForward"
				propertyOwner: mainItem
				onToggled: {
					if (mainItem.enableCallForward) {
						forwardDestination.currentIndex = 0
						SettingsCpp.callForwardToAddress = "voicemail"
					}
					SettingsCpp.isSaved = false
					if (!mainItem.enableCallForward)
						SettingsCpp.callForwardToAddress = ""
				}
			}
			Text {
				visible: mainItem.enableCallForward
				text: qsTr("settings_call_forward_destination_choose")
				font.pixelSize: Typography.p2l.pixelSize
				font.weight: Typography.p2l.weight
				color: DefaultStyle.main2_600
			}
			ComboBox {
				id: forwardDestination
				objectName: "forwardDestination"

				property bool isInitialized: false

				visible: mainItem.enableCallForward
				Layout.fillWidth: true
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
				model: [qsTr("settings_call_forward_to_voicemail"), qsTr("settings_call_forward_to_sipaddress")]
				Accessible.name: qsTr("settings_call_forward_destination_choose")
				Component.onCompleted: {
					currentIndex = mainItem.enableCallForward && SettingsCpp.callForwardToAddress !== "voicemail" ? 1 : 0
					isInitialized = true
				}
				onCurrentIndexChanged: {
					if (!isInitialized)
						return
					if (currentIndex === 0) {
						SettingsCpp.callForwardToAddress = "voicemail"
					} else {
						SettingsCpp.callForwardToAddress = ""
						sipInputField.empty()
					}
				}
			}
			DecoratedTextField {
				id: sipInputField
				objectName: "sipInputField"
				visible: mainItem.enableCallForward && forwardDestination.currentIndex === 1
				Layout.fillWidth: true
				title: qsTr("settings_call_forward_sipaddress_title")
				placeHolder: qsTr("settings_call_forward_sipaddress_placeholder")
				useTitleAsPlaceHolder: false
				toValidate: true
				propertyName: "callForwardToAddress"
				propertyOwner: SettingsCpp
			}
		}
	}
}
