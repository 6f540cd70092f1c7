pragma Singleton
import QtQuick
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The named font presets of the interface, all in the default family and scaled with the screen ratio.
QtObject {
	readonly property font h4: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(16), weight: Font.ExtraBold })
	readonly property font h3m: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(16), weight: Font.Bold })
	readonly property font h3: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(22), weight: Font.ExtraBold })
	readonly property font h2m: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(20), weight: Font.ExtraBold })
	readonly property font h2: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(29), weight: Font.ExtraBold })
	readonly property font h1: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(36), weight: Font.ExtraBold })
	readonly property font p4: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(10), weight: Font.Light })
	readonly property font p3: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(12), weight: Font.Light })
	readonly property font p2: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(13), weight: Font.Bold })
	readonly property font p2l: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(14), weight: Font.Bold })
	readonly property font p1: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(14), weight: Font.Normal })
	readonly property font p1i: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(14), weight: Font.Normal, italic: true })
	readonly property font p1s: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(13), weight: Font.Normal })
	readonly property font b1: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(18), weight: Font.DemiBold })
	readonly property font b2: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(15), weight: Font.DemiBold })
	readonly property font b3: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(13), weight: Font.DemiBold })
	readonly property font f1: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(11), weight: Font.Bold })
	readonly property font f1l: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(10), weight: Font.Medium })
	readonly property font d1: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(8), weight: Font.DemiBold })
	readonly property font body2: Qt.font({ family: DefaultStyle.defaultFont, pixelSize: Utils.getSizeWithScreenRatio(14), weight: Font.Normal })
}
