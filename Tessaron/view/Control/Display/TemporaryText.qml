import QtQuick
import Tessaron

// An error line in the danger colour whose message clears itself 5 seconds after it was last set to a new text;
// a lasting one keeps it until it is cleared or replaced.
Text {
	id: mainItem

	readonly property bool isVisible: text.length > 0
	property bool lasting: false

	function clear() {
		clearTimer.stop()
		text = ""
	}
	function setText(newText) {
		if (newText === "")
			clear()
		else
			text = newText
	}

	color: DefaultStyle.danger_500_main
	font.pixelSize: Typography.b3.pixelSize
	font.weight: Typography.b3.weight
	onTextChanged: if (text.length > 0 && !lasting) clearTimer.restart()

	Timer {
		id: clearTimer
		objectName: "clearTimer"
		interval: 5000
		onTriggered: mainItem.clear()
	}
}
