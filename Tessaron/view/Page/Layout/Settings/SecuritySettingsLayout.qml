import QtQuick
import QtQuick.Layouts
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The file encryption switch. No settings page lists this section: the flag it stores is read by nothing, so the
// section stays out of reach rather than offer an irreversible switch that does nothing.
AbstractSettingsLayout {
	id: mainItem
	objectName: "securitySettings"

	width: parent ? parent.width : 0
	contentModel: [{
			"title": "",
			"subTitle": "",
			"contentComponent": content
		}]

	onSave: SettingsCpp.save()

	Component {
		id: content
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(40)
			SwitchSetting {
				objectName: "vfsSwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_security_enable_vfs_title")
				subTitleText: qsTr("settings_security_enable_vfs_subtitle")
				propertyName: "vfsEnabled"
				propertyOwner: SettingsCpp
			}
		}
	}
}
