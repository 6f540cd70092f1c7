import QtQuick
import UtilsCpp

// The application-wide pointer shape while `active` holds, for items that lie under other mouse areas. Each one
// undoes exactly the override it set, when it turns inactive or is destroyed, so no shape is left behind and no
// other item's override is removed.
QtObject {
	id: mainItem

	property int shape: Qt.ArrowCursor
	property bool active: false
	property bool _pushed: false

	function _follow() {
		if (active && !_pushed) {
			UtilsCpp.setGlobalCursor(shape)
			_pushed = true
		} else if (!active && _pushed) {
			UtilsCpp.restoreGlobalCursor()
			_pushed = false
		}
	}

	onActiveChanged: _follow()
	Component.onCompleted: _follow()
	Component.onDestruction: if (_pushed) UtilsCpp.restoreGlobalCursor()
}
