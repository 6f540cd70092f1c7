import QtQuick

// Sandbox: a translucent rectangle in random colours.
Rectangle {
	function genRandomColor() {
		var component = function () {
			var hex = Math.floor(Math.random() * 255).toString(16)
			return hex.length < 2 ? "0" + hex : hex
		}
		return "#" + component() + component() + component()
	}

	opacity: 0.2
	border.width: 2
	color: genRandomColor()
	border.color: genRandomColor()
}
