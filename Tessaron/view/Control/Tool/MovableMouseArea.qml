import QtQuick

// Moves its drag target with the mouse inside an area, a margin away from its edges, and resizes it with the wheel
// in steps that grow when the wheel turns fast. A right click undoes the resizing; a right click when nothing is
// resized asks the owner to put the target back in its home position. The target is resized rather than scaled so
// that its content keeps its full quality.
MouseArea {
	id: mainItem

	property var movableArea: Window.window ? Window.window.contentItem : null
	property real margin: 0
	property bool dragging: drag.active
	property int xClicked: 0
	property int yClicked: 0
	property int heightOrigin: 0
	property int widthOrigin: 0
	// Time of the last wheel step, in milliseconds since the epoch.
	property double startTime: 0
	property double mScale: 1.0
	property bool scaled: false

	signal requestResetPosition()

	function updateScale() {
		var target = drag.target
		target.height = Math.max(0, Math.min(movableArea.height, heightOrigin * mScale))
		target.width = Math.max(0, Math.min(movableArea.width, widthOrigin * mScale))
		updatePosition(0, 0)
	}
	// Moves the target by (x, y), kept inside the area less the margin on every side.
	function updatePosition(x, y) {
		var target = drag.target
		var topLeft = movableArea.mapToItem(target.parent, 0, 0)
		var bottomRight = movableArea.mapToItem(target.parent, movableArea.width, movableArea.height)
		target.x = Math.max(topLeft.x + margin, Math.min(bottomRight.x - target.width - margin, target.x + x))
		target.y = Math.max(topLeft.y + margin, Math.min(bottomRight.y - target.height - margin, target.y + y))
	}

	acceptedButtons: Qt.LeftButton | Qt.RightButton
	cursorShape: dragging ? Qt.DragMoveCursor : Qt.ArrowCursor
	preventStealing: true
	propagateComposedEvents: true
	hoverEnabled: true

	onDraggingChanged: {
		if (dragging) {
			xClicked = mouseX
			yClicked = mouseY
		}
	}
	onPositionChanged: mouse => {
		if (dragging)
			updatePosition(mouse.x - xClicked, mouse.y - yClicked)
		mouse.accepted = false
	}
	onWheel: wheel => {
		if (!scaled) {
			scaled = true
			heightOrigin = drag.target.height
			widthOrigin = drag.target.width
		}
		var now = Date.now()
		var acceleration = 0.01
		if (startTime === 0) {
			startTime = now
		} else {
			var delay = now - startTime
			acceleration = delay > 0 ? Math.max(0.01, Math.min(1, 4 / delay)) : 1
		}
		mScale = Math.max(0.5, mScale * (1 + acceleration * (wheel.angleDelta.y > 0 ? 1 : -1)))
		startTime = now
	}
	onMScaleChanged: updateScale()
	onClicked: mouse => {
		if (mouse.button === Qt.RightButton) {
			if (scaled) {
				scaled = false
				mScale = 1.0
			} else {
				requestResetPosition()
			}
		}
		mouse.accepted = false
	}
}
