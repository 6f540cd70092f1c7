import QtQuick
import QtQuick.Layouts
import Tessaron
import AppCpp
import SettingsCpp
import ConstantsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The help page of the application menu: the about entries (privacy policy, version with the update check, licence,
// translations), each web page opening in the user's browser.
AbstractMainPage {
	id: mainItem

	readonly property string licenceSubtitle: {
		var text = copyrightRangeDate.length > 0 || applicationVendor.length > 0 ? "© " : ""
		if (copyrightRangeDate.length > 0)
			text += copyrightRangeDate
		if (applicationVendor.length > 0)
			text += " " + applicationVendor
		return text
	}

	signal goBack

	function openWebPage(address) {
		rightPanelStackView.clear()
		Qt.openUrlExternally(address)
	}

	function openTroubleshooting() {
		rightPanelStackView.clear()
		rightPanelStackView.push("qrc:/qt/qml/Tessaron/view/Page/Layout/Settings/DebugSettingsLayout.qml", {
				"titleText": qsTr("help_troubleshooting_title"),
				"container": rightPanelStackView
			})
	}

	// The headings of the about entries and of the troubleshooting entry.
	component AboutHeading: Text {
		Layout.fillWidth: true
		text: qsTr("help_about_title").arg(applicationName)
		color: DefaultStyle.main2_600
		font: Typography.h4
	}

	showDefaultItem: false

	leftPanelContent: ColumnLayout {
		id: leftPanel

		property real leftMargin: Utils.getSizeWithScreenRatio(45)
		property real rightMargin: Utils.getSizeWithScreenRatio(29)

		Layout.fillWidth: true
		Layout.fillHeight: true
		spacing: Utils.getSizeWithScreenRatio(5)

		RowLayout {
			Layout.fillWidth: true
			Layout.leftMargin: leftPanel.leftMargin
			Layout.rightMargin: leftPanel.rightMargin
			spacing: Utils.getSizeWithScreenRatio(8)
			RoundButton {
				objectName: "backButton"
				style: ButtonStyle.noBackground()
				icon.source: AppIcons.leftArrow
				icon.width: Utils.getSizeWithScreenRatio(24)
				icon.height: Utils.getSizeWithScreenRatio(24)
				Accessible.name: qsTr("return_accessible_name")
				onClicked: mainItem.goBack()
			}
			Text {
				text: qsTr("help_title")
				color: DefaultStyle.main2_700
				font: Typography.h2
			}
			Item {
				Layout.fillWidth: true
			}
		}
		Image {
			id: aboutImage
			objectName: "aboutImage"

			property bool failed: false

			visible: !failed && source != "" && status === Image.Ready
			Layout.fillWidth: true
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(100)
			Layout.topMargin: Utils.getSizeWithScreenRatio(41)
			Layout.leftMargin: leftPanel.leftMargin
			Layout.rightMargin: leftPanel.rightMargin
			fillMode: Image.PreserveAspectFit
			source: SettingsCpp.themeAboutPictureUrl
			onStatusChanged: {
				if (status === Image.Error)
					failed = true
			}
		}
		AboutHeading {
			objectName: "aboutTitle"
			Layout.leftMargin: leftPanel.leftMargin
			Layout.rightMargin: leftPanel.rightMargin
			Layout.topMargin: Utils.getSizeWithScreenRatio(aboutImage.visible ? 41 : 24)
		}
		ColumnLayout {
			Layout.fillWidth: true
			Layout.topMargin: Utils.getSizeWithScreenRatio(24)
			Layout.leftMargin: leftPanel.leftMargin
			Layout.rightMargin: leftPanel.rightMargin
			spacing: Utils.getSizeWithScreenRatio(32)
			HelpIconLabelButton {
				objectName: "privacyEntry"
				Layout.fillWidth: true
				iconSource: AppIcons.detective
				title: qsTr("help_about_privacy_policy_title")
				subTitle: qsTr("help_about_privacy_policy_subtitle").arg(applicationName)
				onClicked: mainItem.openWebPage(ConstantsCpp.PrivatePolicyUrl)
			}
			RowLayout {
				Layout.fillWidth: true
				HelpIconLabelButton {
					objectName: "versionEntry"
					iconSource: AppIcons.info
					title: qsTr("help_about_version_title")
					subTitle: AppCpp.shortApplicationVersion
				}
				Item {
					Layout.fillWidth: true
				}
				MediumButton {
					objectName: "checkForUpdateButton"
					Layout.fillWidth: true
					style: ButtonStyle.tertiary()
					text: qsTr("help_check_for_update_button_label")
					onClicked: AppCpp.checkForUpdate(true)
				}
			}
			HelpIconLabelButton {
				objectName: "licenceEntry"
				Layout.fillWidth: true
				iconSource: AppIcons.license
				title: qsTr("help_about_gpl_licence_title")
				subTitle: mainItem.licenceSubtitle
				onClicked: mainItem.openWebPage(applicationLicenceUrl)
			}
			HelpIconLabelButton {
				objectName: "translationEntry"
				Layout.fillWidth: true
				iconSource: AppIcons.world
				title: qsTr("help_about_contribute_translations_title").arg(applicationName)
				titleLineCount: 2
				onClicked: mainItem.openWebPage(ConstantsCpp.TranslationUrl)
			}
		}
		AboutHeading {
			objectName: "troubleshootingTitle"
			Layout.leftMargin: leftPanel.leftMargin
			Layout.rightMargin: leftPanel.rightMargin
			Layout.topMargin: Utils.getSizeWithScreenRatio(32)
		}
		HelpIconLabelButton {
			id: troubleShooting
			objectName: "troubleshootingEntry"
			Layout.fillWidth: true
			Layout.topMargin: Utils.getSizeWithScreenRatio(24)
			Layout.leftMargin: leftPanel.leftMargin
			Layout.rightMargin: leftPanel.rightMargin
			iconSource: AppIcons.debug
			title: qsTr("help_troubleshooting_title")
			arrowImageVisible: true
			onClicked: mainItem.openTroubleshooting()
		}
		Item {
			Layout.fillHeight: true
		}
	}
}
