import QtQuick

// Sandbox: canvas drawing of a filled disc whose dashed border marches while animated.
Item {
	id: mainItem

	property real size: 150
	property color borderColor
	property color innerColor

	function requestPaint(animated) {
		canvas.animated = animated
		if (animated) {
			animationTimer.restart()
		} else {
			animationTimer.stop()
			canvas.requestPaint()
		}
	}

	width: size
	height: size
	onBorderColorChanged: canvas.requestPaint()

	Canvas {
		id: canvas
		property bool animated: false
		property int offset: 0
		anchors.fill: parent
		antialiasing: true
		onOffsetChanged: requestPaint()
		onPaint: {
			var context = getContext("2d")
			context.reset()
			context.setLineDash([3, 2])
			context.lineWidth = 2
			context.lineDashOffset = offset
			context.strokeStyle = mainItem.borderColor
			context.fillStyle = mainItem.innerColor
			context.beginPath()
			context.arc(width / 2, height / 2, mainItem.size / 2 - 1, 0, 2 * Math.PI)
			context.fill()
			if (animated)
				context.stroke()
		}
	}
	Timer {
		id: animationTimer
		interval: 200
		repeat: true
		onTriggered: canvas.offset = (canvas.offset + 1) % 360
	}
}
