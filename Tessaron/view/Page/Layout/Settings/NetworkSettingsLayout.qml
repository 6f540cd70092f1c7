import QtQuick
import QtQuick.Layouts
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The network settings: IPv6, buffered until Save.
AbstractSettingsLayout {
	id: mainItem
	objectName: "networkSettings"

	width: parent ? parent.width : 0
	contentModel: [{
			"title": qsTr("settings_network_title"),
			"subTitle": "",
			"contentComponent": content
		}]

	onSave: SettingsCpp.save()

	Component {
		id: content
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(40)
			SwitchSetting {
				objectName: "ipv6Switch"
				Layout.fillWidth: true
				titleText: qsTr("settings_network_allow_ipv6")
				propertyName: "ipv6Enabled"
				propertyOwner: SettingsCpp
			}
		}
	}
}
