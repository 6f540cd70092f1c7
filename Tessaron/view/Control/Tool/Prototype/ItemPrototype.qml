import QtQuick
import QtQuick.Controls.Basic as Control

// Sandbox: a stack view whose page is replaced every second.
Rectangle {
	id: mainItem

	property Component component1: Rectangle { width: 100; height: 100; color: "red" }
	property Component component2: Rectangle { width: 100; height: 100; color: "green" }
	property bool step: false

	color: "black"
	onStepChanged: stack.replace(step ? component1 : component2)

	Control.StackView {
		id: stack
		anchors.fill: parent
		initialItem: Rectangle { width: 100; height: 100; color: "orange" }
	}
	Timer {
		interval: 1000
		repeat: true
		running: true
		onTriggered: mainItem.step = !mainItem.step
	}
}
