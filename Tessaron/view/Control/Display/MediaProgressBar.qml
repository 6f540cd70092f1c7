import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The player and recorder bar of a voice message: play/pause (or stop) button, orange track with the played part
// veiled, and the time. It owns no media: its owner feeds positions and reacts to its requests.
ProgressBar {
	id: mainItem

	property bool stopAtEnd: true
	property bool resetAtEnd: true
	property int progressDuration: 0
	property int progressPosition: 0
	property bool blockValueAtEnd: true
	property bool recording: false

	signal playStopButtonToggled()
	signal endReached()
	signal refreshPositionRequested()
	signal seekRequested(int ms)

	function start() {
		value = 0
		refreshTimer.restart()
	}
	function resume() {
		if (value >= 100)
			value = 0
		refreshTimer.restart()
	}
	function stop() {
		refreshTimer.stop()
	}

	to: 101
	// Without a duration there is no progress to show.
	value: progressDuration > 0 ? progressPosition * to / progressDuration : 0
	padding: 0
	clip: true

	onValueChanged: {
		if (value <= 100)
			return
		if (stopAtEnd)
			stop()
		if (resetAtEnd) {
			value = 0
			progressPosition = 0
		} else if (blockValueAtEnd) {
			value = 100
			progressPosition = progressDuration
		}
		endReached()
	}

	// Each tick asks the engine thread for the position: twenty a second move the bar smoothly without asking
	// more often than a screen can show.
	Timer {
		id: refreshTimer
		interval: 50
		repeat: true
		onTriggered: mainItem.refreshPositionRequested()
	}

	background: Item {
		Rectangle {
			id: track
			anchors.fill: parent
			radius: Utils.getSizeWithScreenRatio(70)
			gradient: Gradient {
				orientation: Gradient.Horizontal
				GradientStop { position: 0.0; color: "#FF9E79" }
				GradientStop { position: 1.0; color: "#FE5E00" }
			}
		}
		Item {
			id: overlayHolder
			anchors.fill: parent
			visible: false
			Rectangle {
				width: mainItem.barWidth
				height: parent.height
				color: DefaultStyle.grey_0
				opacity: 0.5
			}
		}
		Rectangle {
			id: mask
			anchors.fill: parent
			visible: false
			radius: track.radius
		}
		GraphicEffect {
			anchors.fill: parent
			source: overlayHolder
			maskSource: mask
		}
		MouseArea {
			anchors.fill: parent
			onClicked: mouse => {
				var ms = Math.trunc(mouse.x * mainItem.progressDuration / width)
				mainItem.seekRequested(isFinite(ms) ? ms : 0)
			}
		}
	}
	contentItem: Item {
		RoundButton {
			objectName: "playStopButton"
			z: parent.z + 1
			anchors.left: parent.left
			anchors.leftMargin: Utils.getSizeWithScreenRatio(9)
			anchors.verticalCenter: parent.verticalCenter
			icon.width: Utils.getSizeWithScreenRatio(14)
			icon.height: Utils.getSizeWithScreenRatio(14)
			icon.source: refreshTimer.running ? (mainItem.recording ? AppIcons.stopFill : AppIcons.pauseFill)
				: AppIcons.playFill
			style: ButtonStyle.player()
			onClicked: mainItem.playStopButtonToggled()
		}
		Control.Control {
			anchors.right: parent.right
			anchors.rightMargin: Utils.getSizeWithScreenRatio(9)
			anchors.verticalCenter: parent.verticalCenter
			leftPadding: Utils.getSizeWithScreenRatio(18)
			rightPadding: Utils.getSizeWithScreenRatio(18)
			topPadding: Utils.getSizeWithScreenRatio(5)
			bottomPadding: Utils.getSizeWithScreenRatio(5)
			background: Rectangle {
				color: DefaultStyle.grey_0
				radius: Utils.getSizeWithScreenRatio(50)
			}
			contentItem: RowLayout {
				spacing: mainItem.recording ? Utils.getSizeWithScreenRatio(5) : 0
				EffectImage {
					visible: mainItem.recording
					imageSource: AppIcons.recordFill
					colorizationColor: DefaultStyle.danger_500_main
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(14)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
				}
				ElapsedTimeText {
					objectName: "timeLabel"
					font.pixelSize: Typography.p1.pixelSize
					font.weight: Typography.p1.weight
					seconds: Math.trunc((mainItem.progressPosition > 0 ? mainItem.progressPosition
						: mainItem.progressDuration) / 1000)
				}
			}
		}
	}
}
