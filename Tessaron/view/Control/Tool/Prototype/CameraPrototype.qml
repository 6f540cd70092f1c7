import QtQuick
import Tessaron

// Sandbox: the video item on the local camera, re-created on request, and an avatar.
Window {
	width: 800
	height: 400
	visible: true

	Rectangle {
		anchors.centerIn: parent
		width: 200
		height: 300
		color: "gray"
		Avatar {
			anchors.centerIn: parent
			width: 100
			height: 100
			_address: "sip:placeholder@sip.example.org"
		}
		Loader {
			id: cameraLoader
			anchors.fill: parent
			active: true
			sourceComponent: Rectangle {
				color: "red"
				CameraGui {
					anchors.fill: parent
					visible: isReady
					onVisibleChanged: console.log("Ready?" + visible)
					onRequestNewRenderer: {
						console.log("Request new renderer")
						resetTimer.restart()
					}
				}
			}
		}
		Timer {
			id: resetTimer
			interval: 1
			onTriggered: {
				cameraLoader.active = false
				cameraLoader.active = true
			}
		}
	}
}
