import QtQuick
import QtQuick.Layouts
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The meeting settings: the engine's default layout and whether the meeting list shows past meetings.
AbstractSettingsLayout {
	id: mainItem
	objectName: "meetingsSettings"

	width: parent ? parent.width : 0
	contentModel: [{
			"title": qsTr("settings_meetings_display_title"),
			"subTitle": "",
			"hideTopMargin": true,
			"contentComponent": confDisplayParametersComponent
		}]

	onSave: SettingsCpp.save()

	Component {
		id: confDisplayParametersComponent
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(20)
			ColumnLayout {
				spacing: Utils.getSizeWithScreenRatio(5)
				Text {
					text: qsTr("settings_meetings_default_layout_title")
					font.pixelSize: Typography.p2l.pixelSize
					font.weight: Typography.p2l.weight
					color: DefaultStyle.main2_600
				}
				Text {
					text: qsTr("settings_meetings_default_layout_subtitle")
					font.pixelSize: Typography.p1.pixelSize
					font.weight: Typography.p1.weight
					color: DefaultStyle.main2_600
				}
				ComboSetting {
					objectName: "conferenceLayoutChoice"
					Layout.fillWidth: true
					Layout.topMargin: Utils.getSizeWithScreenRatio(12)
					entries: SettingsCpp.conferenceLayouts
					propertyOwner: SettingsCpp
					propertyName: "conferenceLayout"
					textRole: "display_name"
					Accessible.name: qsTr("settings_meetings_default_layout_title")
				}
			}
			SwitchSetting {
				objectName: "showPastMeetingsSwitch"
				Layout.fillWidth: true
				titleText: qsTr("settings_meetings_show_past_meetings_title")
				subTitleText: qsTr("settings_meetings_show_past_meetings_subtitle")
				propertyName: "showPastMeetings"
				propertyOwner: SettingsCpp
			}
		}
	}
}
