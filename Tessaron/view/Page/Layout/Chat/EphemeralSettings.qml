import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// After how long the messages of a conversation go by themselves, or never: a choice among fixed lifetimes,
// applied only when the user goes back. A lifetime set elsewhere shows as a greyed custom entry.
ColumnLayout {
	id: mainItem
	objectName: "ephemeralSettings"

	property var chatGui: null
	readonly property var chatCore: chatGui && chatGui.core ? chatGui.core : null
	property int selectedLifetime: chatCore ? chatCore.ephemeralLifetime : 0
	property var model: [{
			"title": qsTr("one_minute"),
			"lifetime": 60,
			"disabled": false
		}, {
			"title": qsTr("one_hour"),
			"lifetime": 3600,
			"disabled": false
		}, {
			"title": qsTr("one_day"),
			"lifetime": 86400,
			"disabled": false
		}, {
			"title": qsTr("one_week"),
			"lifetime": 7 * 86400,
			"disabled": false
		}, {
			"title": qsTr("disabled"),
			"lifetime": 0,
			"disabled": false
		}]

	signal done

	Component.onCompleted: {
		if (!model.some(entry => entry.lifetime === selectedLifetime))
			model = model.concat([{
					"title": qsTr("custom") + UtilsCpp.getEphemeralFormatedTime(selectedLifetime),
					"lifetime": selectedLifetime,
					"disabled": true
				}])
	}

	spacing: Utils.getSizeWithScreenRatio(16)

	RowLayout {
		BigButton {
			objectName: "ephemeralBack"
			style: ButtonStyle.noBackground()
			icon.source: AppIcons.leftArrow
			Accessible.name: qsTr("return_accessible_name")
			onClicked: {
				if (mainItem.chatCore && mainItem.chatCore.ephemeralLifetime !== mainItem.selectedLifetime)
					mainItem.chatCore.ephemeralLifetime = mainItem.selectedLifetime
				mainItem.done()
			}
		}
		Text {
			Layout.fillWidth: true
			text: qsTr("title")
			maximumLineCount: 1
			color: DefaultStyle.main2_600
			font: Typography.h4
		}
	}
	Image {
		Layout.alignment: Qt.AlignHCenter
		Layout.preferredWidth: Utils.getSizeWithScreenRatio(130)
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(112)
		fillMode: Image.PreserveAspectFit
		source: AppIcons.ephemeralSettings
	}
	Text {
		Layout.fillWidth: true
		horizontalAlignment: Text.AlignHCenter
		wrapMode: Text.Wrap
		text: qsTr("explanations")
		font: Typography.p1
	}
	RoundedPane {
		Layout.fillWidth: true
		backgroundColor: DefaultStyle.grey_100
		contentItem: ColumnLayout {
			spacing: 0
			Repeater {
				model: mainItem.model
				delegate: ColumnLayout {
					required property var modelData
					required property int index
					Layout.fillWidth: true
					spacing: 0
					RadioButton {
						objectName: "lifetimeEntry" + index
						Layout.fillWidth: true
						text: modelData.title
						color: DefaultStyle.main1_500_main
						// Checked by the choice alone: a click chooses, it does not toggle.
						checkable: false
						enabled: !modelData.disabled
						opacity: modelData.disabled ? 0.5 : 1
						checked: modelData.lifetime === mainItem.selectedLifetime
						onClicked: mainItem.selectedLifetime = modelData.lifetime
					}
					Rectangle {
						Layout.fillWidth: true
						Layout.preferredHeight: 1
						color: DefaultStyle.main2_200
					}
				}
			}
		}
	}
	Item {
		Layout.fillHeight: true
	}
}
