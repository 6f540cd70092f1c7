import QtQuick
import ".."

// The call window as the application core uses it: the window that shows `call`, with the toasts.
AbstractWindow {
	id: callsWindow

	property var call: null

	width: 800
	height: 600
	minimumWidth: 480
	minimumHeight: 360
	title: applicationName
	color: "#1A1A2E"
}
