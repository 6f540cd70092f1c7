import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The live media statistics of one call: an audio pane, and a video pane while either side sends video. The call
// prepares every line and renews it with each report of the engine.
ColumnLayout {
	id: mainItem

	property var call
	readonly property var callCore: call && call.core ? call.core : null

	objectName: "statsPanel"
	spacing: Utils.getSizeWithScreenRatio(20)

	component StatsPane: RoundedPane {
		id: pane
		property string title
		property var lines: []
		Layout.fillWidth: true
		leftPadding: Utils.getSizeWithScreenRatio(16)
		rightPadding: Utils.getSizeWithScreenRatio(16)
		topPadding: Utils.getSizeWithScreenRatio(13)
		bottomPadding: Utils.getSizeWithScreenRatio(13)
		Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
		Layout.rightMargin: Utils.getSizeWithScreenRatio(16)
		contentItem: ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(12)
			Text {
				Layout.alignment: Qt.AlignHCenter
				text: pane.title
				font.pixelSize: Utils.getSizeWithScreenRatio(12)
				font.weight: Typography.p2.weight
			}
			ColumnLayout {
				Layout.alignment: Qt.AlignHCenter
				spacing: Utils.getSizeWithScreenRatio(8)
				Repeater {
					model: pane.lines
					Text {
						required property string modelData
						Layout.alignment: Qt.AlignHCenter
						text: modelData
						font.pixelSize: Utils.getSizeWithScreenRatio(12)
						font.weight: Utils.getSizeWithScreenRatio(500)
					}
				}
			}
		}
	}

	StatsPane {
		objectName: "audioStatsPane"
		Layout.topMargin: Utils.getSizeWithScreenRatio(13)
		title: qsTr("call_stats_audio_title")
		lines: mainItem.callCore ? [mainItem.callCore.audioStats.codec, mainItem.callCore.audioStats.bandwidth,
			mainItem.callCore.audioStats.lossRate, mainItem.callCore.audioStats.jitterBufferSize] : ["", "", "", ""]
	}
	StatsPane {
		objectName: "videoStatsPane"
		visible: !!mainItem.callCore && (mainItem.callCore.localVideoEnabled || mainItem.callCore.remoteVideoEnabled)
		title: qsTr("call_stats_video_title")
		lines: mainItem.callCore ? [mainItem.callCore.videoStats.codec, mainItem.callCore.videoStats.bandwidth,
			mainItem.callCore.videoStats.lossRate, mainItem.callCore.videoStats.resolution,
			mainItem.callCore.videoStats.fps] : ["", "", "", "", ""]
	}
	Item {
		Layout.fillHeight: true
	}
}
