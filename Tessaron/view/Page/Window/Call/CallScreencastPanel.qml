import QtQuick
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The side-panel content that shares a screen or a window into the meeting; the panel hides once sharing
// starts.
CallPanelContent {
	id: screencastContent
	objectName: "screencastPanel"
	property CallGui call: null
	property bool loaded: false
	Component.onCompleted: loaded = true
	topPadding: Utils.getSizeWithScreenRatio(16)
	contentItem: ScreencastSettings {
		id: screencastsettings
		call: screencastContent.call
		onIsLocalScreenSharingChanged: {
			if (isLocalScreenSharing && screencastContent.loaded)
				screencastContent.panel.visible = false
		}
	}
}
