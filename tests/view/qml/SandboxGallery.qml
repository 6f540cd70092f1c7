import QtQuick
import Tessaron

// A window of the sandbox and display items, drawn for the screenshot check.
Window {
	width: 400
	height: 300
	visible: true
	color: "white"

	CanvasCircle {
		objectName: "circle"
		x: 10
		y: 10
		size: 100
		innerColor: "#00A76F"
		borderColor: "#22334D"
		Component.onCompleted: requestPaint(false)
	}
	UnreadNotification {
		objectName: "badge"
		x: 150
		y: 20
		unread: 7
	}
	ProgressBar {
		objectName: "progress"
		x: 150
		y: 60
		width: 200
		height: 20
		value: 1
	}
	EffectImage {
		objectName: "icon"
		x: 150
		y: 100
		width: 48
		height: 48
		imageSource: AppIcons.heartFill
		colorizationColor: DefaultStyle.danger_500_main
	}
	RoundedPane {
		objectName: "pane"
		x: 10
		y: 150
		width: 120
		height: 60
		backgroundColor: DefaultStyle.main2_200
	}
}
