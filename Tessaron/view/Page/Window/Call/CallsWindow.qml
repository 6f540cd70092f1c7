import QtQuick
import Tessaron
import DesktopToolsCpp
import ".."

// The call window as the application core uses it: the window that shows `call`, with the toasts. Its call
// views come with the call pages.
AbstractWindow {
	id: callsWindow

	property CallGui call: null
	// The user ended the call: the window closes sooner after the last call.
	property bool callTerminatedByUser: false

	// Ends one call of the window (its call list's end buttons come here).
	function endCall(callToFinish) {
		if (callToFinish && callToFinish.core) callToFinish.core.lTerminate()
	}

	width: 800
	height: 600
	minimumWidth: 480
	minimumHeight: 360
	title: applicationName
	color: "#1A1A2E"
	// A call window that closes full screen leaves the screen saver free.
	onClosing: DesktopToolsCpp.screenSaverStatus = true
}
