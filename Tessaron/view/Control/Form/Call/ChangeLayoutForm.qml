import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The choice of a conference call's layout: grid, active speaker or audio only. The check mirrors the layout the
// call reports; a click only asks for a change, which the call window carries out.
FocusScope {
	id: mainItem

	property var call
	property int conferenceLayout: call && call.core ? call.core.conferenceVideoLayout : TessaronEnums.ConferenceLayout.Grid

	signal changeLayoutRequested(int index)

	ColumnLayout {
		anchors.fill: parent
		anchors.topMargin: Utils.getSizeWithScreenRatio(16)
		anchors.bottomMargin: Utils.getSizeWithScreenRatio(16)
		anchors.leftMargin: Utils.getSizeWithScreenRatio(17)
		anchors.rightMargin: Utils.getSizeWithScreenRatio(17)
		spacing: Utils.getSizeWithScreenRatio(12)

		RoundedPane {
			Layout.fillWidth: true
			contentItem: ColumnLayout {
				spacing: 0
				Repeater {
					model: [
						{ text: qsTr("conference_layout_grid"), imgUrl: AppIcons.layout },
						{ text: qsTr("conference_layout_active_speaker"), imgUrl: AppIcons.pip },
						{ text: qsTr("conference_layout_audio_only"), imgUrl: AppIcons.waveform }
					]
					RadioButton {
						id: radio
						objectName: "layoutRadio" + index
						required property var modelData
						required property int index
						Layout.fillWidth: true
						color: DefaultStyle.main1_500_main
						indicatorSize: Utils.getSizeWithScreenRatio(20)
						spacing: Utils.getSizeWithScreenRatio(8)
						leftPadding: indicator.width + spacing
						enabled: !!mainItem.call && !!mainItem.call.core && !mainItem.call.core.paused
						checkable: false
						checkOnClick: false
						checked: mainItem.conferenceLayout === index
						text: modelData.text
						contentItem: RowLayout {
							spacing: Utils.getSizeWithScreenRatio(5)
							EffectImage {
								Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(32)
								imageSource: radio.modelData.imgUrl
								colorizationColor: DefaultStyle.main2_500_main
							}
							Text {
								Layout.fillWidth: true
								text: radio.modelData.text
								color: DefaultStyle.main2_500_main
								verticalAlignment: Text.AlignVCenter
								font.pixelSize: Utils.getSizeWithScreenRatio(14)
							}
						}
						onClicked: mainItem.changeLayoutRequested(index)
					}
				}
			}
		}
		Item {
			Layout.fillHeight: true
		}
	}
}
