import QtQuick
import Tessaron
import SettingsCpp

// The interface's theme mode and accent colour, both applied and stored at once.
AbstractSettingsLayout {
	id: mainItem
	objectName: "displaySettings"

	width: parent ? parent.width : 0
	contentModel: [{
			"title": qsTr("settings_display_theme_mode_title"),
			"subTitle": qsTr("settings_display_theme_mode_subtitle"),
			"hideTopSeparator": true,
			"contentComponent": themeModeComp
		}, {
			"title": qsTr("settings_display_theme_color_title"),
			"subTitle": qsTr("settings_display_theme_color_subtitle"),
			"hideTopSeparator": true,
			"contentComponent": themeColorComp
		}]

	onSave: SettingsCpp.save()

	Component {
		id: themeModeComp
		ThemeModeSetting {
			objectName: "themeModeSetting"
			propertyOwner: SettingsCpp
			propertyName: "themeMode"
		}
	}
	Component {
		id: themeColorComp
		ThemeColorSetting {
			objectName: "themeColorSetting"
			propertyOwner: SettingsCpp
			propertyName: "themeMainColor"
		}
	}
}
