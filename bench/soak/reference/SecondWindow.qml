import QtQuick
import QtQuick.Controls.Basic

// The reference's second window, made and destroyed each cycle as the program's call window is: a header with a
// clock, 4 tiles, 6 buttons and a picture.
Window {
	width: 1500
	height: 950
	visible: true
	color: "#1F2A33"
	flags: Qt.Window | Qt.WindowDoesNotAcceptFocus

	Rectangle {
		id: header
		width: parent.width
		height: 72
		color: "#2C3A45"
		Text {
			id: clock
			anchors.centerIn: parent
			color: "white"
			font.pixelSize: 22
			text: Qt.formatTime(new Date(), "hh:mm:ss")
		}
		Timer {
			interval: 1000
			running: true
			repeat: true
			onTriggered: clock.text = Qt.formatTime(new Date(), "hh:mm:ss")
		}
	}
	Row {
		id: tiles
		anchors.top: header.bottom
		anchors.topMargin: 24
		anchors.horizontalCenter: parent.horizontalCenter
		spacing: 24
		Repeater {
			model: 4
			Rectangle {
				width: 320
				height: 240
				radius: 16
				color: Qt.hsla(index / 4, 0.4, 0.35, 1)
				border.color: "#FFFFFF"
				border.width: 2
				Text {
					anchors.centerIn: parent
					color: "white"
					font.pixelSize: 18
					text: "Participant " + index
				}
			}
		}
	}
	Image {
		anchors.top: tiles.bottom
		anchors.topMargin: 24
		anchors.horizontalCenter: parent.horizontalCenter
		width: 480
		height: 360
		source: reference.picture
		fillMode: Image.PreserveAspectFit
	}
	Row {
		anchors.bottom: parent.bottom
		anchors.bottomMargin: 24
		anchors.horizontalCenter: parent.horizontalCenter
		spacing: 16
		Repeater {
			model: 6
			Button {
				width: 120
				height: 56
				text: ["Mute", "Camera", "Share", "Hold", "Transfer", "Hang up"][index]
			}
		}
	}
}
