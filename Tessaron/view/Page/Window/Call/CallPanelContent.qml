import QtQuick
import QtQuick.Controls.Basic as Control
import Tessaron

// A content of the call window's side panel: as wide as the panel, and Escape hides the panel.
Control.Control {
	id: content
	property CallSettingsPanel panel: null
	width: panel ? panel.contentLoader.width : 0
	// The height the panel gives its content.
	readonly property int panelHeight: panel ? panel.contentItemHeight : 0
	Keys.onEscapePressed: event => {
		if (content.panel)
			content.panel.visible = false
		event.accepted = true
	}
}
