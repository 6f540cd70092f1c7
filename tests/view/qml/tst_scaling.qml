import QtQuick
import QtTest
import Tessaron
import AppCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The screen ratio and the scaled sizes on the screen the test runs on (run on several virtual screens), and the
// rounding rule on a table of ratios.
TestCase {
	name: "Scaling"
	when: windowShown

	readonly property var expectations: ({
		"1920x1080": { dp: 0.98, h1: 35, h2: 28, h3: 22, p1: 14, b1: 18, d1: 8 },
		"1512x1007": { dp: 0.98, h1: 35, h2: 28, h3: 22, p1: 14, b1: 18, d1: 8 },
		"1280x1024": { dp: 0.8325, h1: 30, h2: 24, h3: 18, p1: 12, b1: 15, d1: 7 }
	})

	function test_screenRatio() {
		var key = Screen.width + "x" + Screen.height
		var expected = expectations[key]
		verify(expected !== undefined, "no expectations for the screen " + key)
		fuzzyCompare(DefaultStyle.dp, expected.dp, 0.0001)
		fuzzyCompare(AppCpp.screenRatio, expected.dp, 0.0001)
		compare(Typography.h1.pixelSize, expected.h1)
		compare(Typography.h2.pixelSize, expected.h2)
		compare(Typography.h3.pixelSize, expected.h3)
		compare(Typography.p1.pixelSize, expected.p1)
		compare(Typography.b1.pixelSize, expected.b1)
		compare(Typography.d1.pixelSize, expected.d1)
		compare(Typography.h1.family, "Public Sans")
	}

	function test_rounding_data() {
		var portrait = (1080 / 1920) / (1512 / 1007)
		return [
			{ tag: "zero", dp: 0.98, size: 0, expected: 0 },
			{ tag: "small positive", dp: 0.98, size: 0.4, expected: 1 },
			{ tag: "small negative", dp: 0.98, size: -0.4, expected: -1 },
			{ tag: "16", dp: 0.98, size: 16, expected: 16 },
			{ tag: "half up", dp: 0.98, size: 25, expected: 25 },
			{ tag: "negative half up", dp: 0.98, size: -25, expected: -24 },
			{ tag: "29", dp: 0.98, size: 29, expected: 28 },
			{ tag: "36", dp: 0.98, size: 36, expected: 35 },
			{ tag: "5:4 16", dp: 0.8325, size: 16, expected: 13 },
			{ tag: "5:4 14", dp: 0.8325, size: 14, expected: 12 },
			{ tag: "5:4 2", dp: 0.8325, size: 2, expected: 2 },
			{ tag: "5:4 -5", dp: 0.8325, size: -5, expected: -4 },
			{ tag: "portrait 2", dp: portrait, size: 2, expected: 1 },
			{ tag: "portrait -2", dp: portrait, size: -2, expected: -1 },
			{ tag: "portrait 16", dp: portrait, size: 16, expected: 6 }
		]
	}

	function test_rounding(data) {
		compare(Utils.scaleSize(data.size, data.dp), data.expected)
	}
}
