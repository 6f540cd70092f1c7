import QtQuick
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The toggle button: one icon when off and optionally another when on; its background shows hovering before the
// checked state. The toggles of the call window and the waiting room.
Button {
	id: mainItem

	property string iconUrl: ""
	property string checkedIconUrl: ""

	style: ButtonStyle.checkable()
	color: styleValue("color", "normal") || DefaultStyle.grey_500
	pressedColor: checkedIconUrl.length > 0 ? color : styleValue("color", "pressed") || DefaultStyle.grey_500
	hoveredColor: checked ? Qt.darker(pressedColor, 1.05) : styleValue("color", "hovered") || DefaultStyle.grey_500
	backgroundColor: hovered ? hoveredColor : checked ? pressedColor : color
	checkable: true
	Accessible.role: Accessible.Button
	icon.source: checkedIconUrl.length > 0 && checked ? checkedIconUrl : iconUrl
	icon.width: Math.round(width * 0.58)
	icon.height: Math.round(width * 0.58)
	contentImageColor: styleValue("image", "normal") || DefaultStyle.grey_0
}
