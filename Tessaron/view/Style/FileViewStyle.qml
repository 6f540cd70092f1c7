pragma Singleton
import QtQuick
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// Style of the chat file tile shown for a file without a thumbnail.
QtObject {
	readonly property QtObject extension: QtObject {
		readonly property int radius: Utils.getSizeWithScreenRatio(5)
		readonly property QtObject background: QtObject {
			readonly property color color: DefaultStyle.grey_0
		}
	}
}
