import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The choice between the end-to-end encrypted mode and the interoperable mode, reported by "Continue".
LoginLayout {
	id: mainItem

	readonly property var modes: [{
			"title": qsTr("manage_account_e2e_encrypted_mode_default_title"),
			"text": qsTr("manage_account_e2e_encrypted_mode_default_summary"),
			"imgUrl": AppIcons.lockKey,
			"color": DefaultStyle.info_500_main
		}, {
			"title": qsTr("manage_account_e2e_encrypted_mode_interoperable_title"),
			"text": qsTr("manage_account_e2e_encrypted_mode_interoperable_summary").arg(applicationName),
			"imgUrl": AppIcons.world,
			"color": DefaultStyle.main1_500_main
		}]

	signal modeSelected(int index)

	titleContent: [
		RowLayout {
			EffectImage {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(34)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(34)
				imageSource: AppIcons.profile
				colorizationColor: DefaultStyle.main2_600
			}
			ColumnLayout {
				Text {
					text: qsTr("manage_account_choose_mode_title")
					font.pixelSize: Typography.h1.pixelSize
					font.weight: Typography.h1.weight
				}
				Text {
					text: qsTr("manage_account_choose_mode_message")
					font.pixelSize: Typography.p1.pixelSize
					font.weight: Typography.p1.weight
				}
			}
		}
	]

	centerContent: [
		ColumnLayout {
			anchors.left: parent.left
			anchors.top: parent.top
			spacing: Utils.getSizeWithScreenRatio(80)
			RowLayout {
				Layout.fillWidth: true
				Layout.alignment: Qt.AlignHCenter
				spacing: Utils.getSizeWithScreenRatio(70)
				Repeater {
					model: mainItem.modes
					SecurityRadioButton {
						required property var modelData
						required property int index
						objectName: "mode" + index
						title: modelData.title
						contentText: modelData.text
						imgUrl: modelData.imgUrl
						color: modelData.color
						checked: index === 0
						onCheckedChanged: {
							if (checked)
								continueButton.selectedIndex = index
						}
					}
				}
			}
			BigButton {
				id: continueButton
				objectName: "continueButton"
				property int selectedIndex: 0
				Layout.alignment: Qt.AlignHCenter
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(360)
				style: ButtonStyle.main()
				text: qsTr("dialog_continue")
				onClicked: mainItem.modeSelected(selectedIndex)
			}
			Item {
				Layout.fillWidth: true
				Layout.fillHeight: true
			}
		}
	]
}
