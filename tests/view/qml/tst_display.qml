import QtQuick
import QtQuick.Layouts
import QtTest
import Tessaron
import SettingsCpp
import UtilsCpp

// The display items: temporary text, unread badge, progress bars, effect image, busy indicator, settings menu item,
// the theme setting rows and the voicemail mark.
TestCase {
	id: testCase
	name: "Display"
	when: windowShown
	visible: true
	width: 600
	height: 400

	function delegates(row) {
		var found = []
		for (var i = 0; i < row.children.length; ++i) {
			if (row.children[i].modelData !== undefined)
				found.push(row.children[i])
		}
		return found
	}

	function cleanup() {
		SettingsCpp.themeMainColor = "green"
		SettingsCpp.themeMode = "light"
	}

	Component { id: temporaryText; TemporaryText {} }
	Component { id: badgeInLayout; RowLayout { property alias badge: badge; spacing: 0; UnreadNotification { id: badge } Rectangle { id: after; width: 10; height: 10 } } }
	Component { id: progressBar; ProgressBar { width: 200; height: 20 } }
	Component { id: roundProgressBar; RoundProgressBar {} }
	Component { id: elapsedInLayout; RowLayout { property alias time: time; spacing: 0; ElapsedTimeText { id: time; font.pixelSize: 20 } Rectangle { width: 10; height: 10 } } }
	Component { id: mediaProgressBar; MediaProgressBar { width: 400; height: 40; progressDuration: 60000 } }
	Component { id: effectImage; EffectImage { width: 32; height: 32; imageSource: AppIcons.check } }
	Component { id: busyIndicator; BusyIndicator {} }
	Component { id: tintedImage; TintedImage { width: 32; height: 32; imageSource: AppIcons.check; colorizationColor: "#ff0000" } }
	Component {
		id: shadowedCard
		Rectangle {
			property alias effect: effect
			width: 300; height: 200; color: "white"
			Rectangle { id: card; x: 100; y: 50; width: 100; height: 60; color: "white" }
			GraphicEffect {
				id: effect
				anchors.fill: card
				source: card
				shadowEnabled: true
				shadowColor: "black"
				shadowBlur: 0.5
				shadowOpacity: 0.8
				shadowVerticalOffset: 6
			}
		}
	}
	// A card with the shadow laid under it, as the controls lay theirs.
	Component {
		id: shadowLayerScene
		Rectangle {
			property alias card: card
			property alias shadow: shadow
			width: 300; height: 200; color: "white"
			Item {
				anchors.fill: parent
				Rectangle { id: card; x: 100; y: 50; width: 100; height: 60; radius: 10; color: "white" }
				ShadowLayer { id: shadow; source: card; strength: 0.8 }
			}
		}
	}
	// The same white card twice, a margin wider than the blur around each: on the left under a ShadowLayer, on the
	// right under rings.
	Component {
		id: roundedShadowScene
		Rectangle {
			id: shadowScene
			property real cardWidth: 100
			property real cardHeight: 60
			property real radius: 10
			property real blur: 3.2
			property real strength: 0.5
			readonly property int margin: Math.ceil(blur) + 8
			width: 2 * (cardWidth + 2 * margin); height: cardHeight + 2 * margin; color: "white"
			Item {
				anchors.fill: parent
				Rectangle {
					id: layeredCard
					x: shadowScene.margin; y: shadowScene.margin
					width: shadowScene.cardWidth; height: shadowScene.cardHeight
					radius: shadowScene.radius; color: "white"
				}
				ShadowLayer { source: layeredCard; shadowBlur: shadowScene.blur / 32; strength: shadowScene.strength }
				Rectangle {
					id: ringedCard
					x: shadowScene.width / 2 + shadowScene.margin; y: shadowScene.margin
					width: shadowScene.cardWidth; height: shadowScene.cardHeight
					radius: shadowScene.radius; color: "white"
				}
				RoundedShadow { source: ringedCard; blur: shadowScene.blur; strength: shadowScene.strength }
			}
		}
	}
	// A green square drawn by an item (all of it) and by a picture (its middle, the edges transparent), and a disc
	// as a mask, all hidden: the effect alone shows them.
	Component {
		id: effectScene
		Rectangle {
			property alias effect: effect
			property alias square: square
			property alias picture: picture
			property alias disc: disc
			width: 60; height: 60; color: "white"
			Rectangle { id: square; visible: false; width: 40; height: 40; color: "#00ff00" }
			Image { id: picture; visible: false; width: 40; height: 40; source: "pictures/green-square.svg" }
			Rectangle { id: disc; visible: false; width: 40; height: 40; radius: 20 }
			GraphicEffect { id: effect; x: 10; y: 10; width: 40; height: 40 }
		}
	}
	Component { id: menuItem; Item { property alias entry: entry; width: 300; height: 100; SettingsMenuItem { id: entry; titleText: "Audio" } } }
	Component { id: colorRow; ThemeColorSetting {} }
	Component { id: modeRow; ThemeModeSetting { width: 300 } }
	Component { id: voicemail; Voicemail {} }
	QtObject { id: owner; property string accent: "blue"; property string mode: "dark" }

	function test_temporaryText() {
		var text = createTemporaryObject(temporaryText, testCase)
		text.setText("error")
		verify(text.isVisible)
		text.setText("")
		compare(text.text, "")
		verify(!text.isVisible)
		// The same message again does not restart the clearing: it goes 5 s after it first appeared.
		text.setText("again")
		wait(3000)
		text.setText("again")
		tryCompare(text, "text", "", 2600)
		text.setText("<b>bold</b>")
		compare(text.textFormat, Text.PlainText)
		compare(text.color, Qt.color(DefaultStyle.danger_500_main))
	}

	function test_unreadBadge_data() {
		return [
			{ tag: "0", unread: 0, visible: false },
			{ tag: "-1", unread: -1, visible: false },
			{ tag: "1", unread: 1, visible: true, text: "1" },
			{ tag: "99", unread: 99, visible: true, text: "99" },
			{ tag: "100", unread: 100, visible: true, text: "99+" },
			{ tag: "250", unread: 250, visible: true, text: "99+" }
		]
	}
	function test_unreadBadge(data) {
		var layout = createTemporaryObject(badgeInLayout, testCase)
		layout.badge.unread = data.unread
		compare(layout.badge.visible, data.visible)
		if (data.visible) {
			compare(layout.badge.contentItem.text, data.text)
			compare(layout.badge.width, 14)
			tryCompare(layout, "implicitWidth", 24)
		} else {
			tryCompare(layout, "implicitWidth", 10)
		}
	}

	function test_voicemailMark_data() {
		return [
			{ tag: "off", mwi: false, count: 5, number: false, bell: false },
			{ tag: "waiting, no number", mwi: true, count: 0, number: false, bell: true },
			{ tag: "1", mwi: true, count: 1, number: true, bell: false, text: "1" },
			{ tag: "99", mwi: true, count: 99, number: true, bell: false, text: "99" },
			{ tag: "100", mwi: true, count: 100, number: true, bell: false, text: "99+" },
			{ tag: "negative", mwi: true, count: -2, number: false, bell: false }
		]
	}
	function test_voicemailMark(data) {
		var button = createTemporaryObject(voicemail, testCase, { showMwi: data.mwi, voicemailCount: data.count })
		var number = findChild(button, "voicemailCountText")
		compare(number.visible, data.number)
		compare(findChild(button, "voicemailBell").visible, data.bell)
		if (data.number)
			compare(number.text, data.text)
		var clicked = createTemporaryObject(signalSpyComponent, testCase, { target: button, signalName: "clicked" })
		mouseClick(findChild(button, "voicemailButton"))
		compare(clicked.count, 1)
	}

	function test_progressBarLabel() {
		var bar = createTemporaryObject(progressBar, testCase)
		bar.value = 0
		compare(bar.innerText, "0%")
		verify(bar.centeredText)
		compare(bar.innerTextColor, Qt.color(DefaultStyle.info_500_main))
		bar.value = 1
		compare(bar.innerText, "100%")
		compare(bar.barWidth, 200)
		verify(!bar.centeredText)
		compare(bar.innerTextColor, Qt.color(DefaultStyle.grey_0))
		bar.value = 0.6667
		compare(bar.innerText, "67%")
	}

	function test_roundProgressBar() {
		var bar = createTemporaryObject(roundProgressBar, testCase)
		compare(bar.width, 35)
		var shape = bar.contentItem.children[0]
		compare(shape.width, 25)
		compare(shape.progressionRadius, 11)
		bar.value = 42.5
		compare(bar.text, "42.5%")
	}

	function test_effectImage() {
		var image = createTemporaryObject(effectImage, testCase)
		tryCompare(image, "isImageReady", true)
		verify(!image.useColor)
		image.colorizationColor = "red"
		verify(image.useColor)
		image.colorizationColor = null
		verify(!image.useColor)
		image.colorizationColor = undefined
		verify(!image.useColor)
		image.imageSource = "image://internal/does-not-exist.svg"
		tryCompare(image, "isImageReady", true)
		image.imageSource = "file:///does/not/exist.png"
		tryCompare(image, "isImageReady", false)
	}

	// An icon of the provider in an opaque colour is painted by the provider and makes no colourising effect (whose
	// shaders a window would otherwise build at its first icon); a translucent colour still makes the effect.
	function test_effectImageColour_data() {
		return [
			{ tag: "opaque", colour: "#0000f0", painted: true },
			{ tag: "translucent", colour: "#800000f0", painted: false }
		]
	}
	function test_effectImageColour(data) {
		var image = createTemporaryObject(effectImage, testCase, { colorizationColor: data.colour })
		tryCompare(image, "isImageReady", true)
		waitForRendering(image)
		var picture = image.children[0], effect = image.children[1]
		compare(picture.source.toString(), "image://internal/check.svg" + (data.painted ? "?tint=0000f0" : ""))
		compare(picture.visible, data.painted)
		compare(effect.item === null, data.painted)
		var grabbed = grabImage(image), blue = 0
		for (var x = 0; x < 32; ++x) {
			for (var y = 0; y < 32; ++y) {
				var pixel = grabbed.pixel(x, y)
				if (pixel.b - pixel.r > 0.3 && pixel.b - pixel.g > 0.3)
					++blue
			}
		}
		verify(blue > 0, "the icon is drawn in blue")
	}

	// The provider paints the icon in the colour; a new colour keeps the former picture on screen until its own is
	// ready, also when the new one is ready at once.
	function test_tintedImage() {
		var image = createTemporaryObject(tintedImage, testCase)
		var former = image.children[0]
		tryCompare(image, "status", Image.Ready)
		compare(image.source.toString(), "image://internal/check.svg?tint=ff0000")
		compare(former.source.toString(), "")
		image.colorizationColor = "#0000ff"
		compare(image.status, Image.Loading)
		compare(former.source.toString(), "image://internal/check.svg?tint=ff0000")
		compare(former.status, Image.Ready)
		tryCompare(image, "status", Image.Ready)
		compare(former.source.toString(), "")
		waitForRendering(image)
		var picture = grabImage(image), blue = 0
		for (var x = 0; x < 32; ++x) {
			for (var y = 0; y < 32; ++y) {
				var pixel = picture.pixel(x, y)
				verify(pixel.r - pixel.b < 0.3, "no red left at " + x + "," + y)
				if (pixel.b - pixel.r > 0.5) ++blue
			}
		}
		verify(blue > 0, "the icon is drawn in blue")
		image.colorizationColor = "#ff0000"
		compare(image.status, Image.Ready)
		image.colorizationColor = "#00ff00"
		compare(former.source.toString(), "image://internal/check.svg?tint=ff0000")
		image.imageSource = ""
		compare(image.source.toString(), "")
	}

	// The shadow lies under the card, darkest at its edge and fading away from it, and it follows its offset.
	function test_shadow() {
		var scene = createTemporaryObject(shadowedCard, testCase)
		waitForRendering(scene)
		var image = grabImage(scene)
		var grey = function(x, y) { return image.pixel(x, y).r }
		compare(grey(150, 80), 1, "the card itself stays white")
		verify(grey(150, 112) < 0.6, "shadow just under the card: " + grey(150, 112))
		verify(grey(150, 112) < grey(150, 125), "fading away from the card")
		verify(grey(150, 45) > grey(150, 112), "moved down by its offset")
		compare(grey(150, 190), 1, "nothing far from the card")
		scene.effect.shadowEnabled = false
		waitForRendering(scene)
		compare(grabImage(scene).pixel(150, 112).r, 1, "no shadow once switched off")
	}

	// Around every side and corner of an opaque card, whose middle shows its own colour; under a translucent card, the
	// shadow shows through it and the card is drawn once.
	function test_shadowLayer_data() {
		return [
			{ tag: "opaque card", colour: "white", strength: 0.8, middle: [1.0, 1.0] },
			{ tag: "translucent card", colour: "#80000000", strength: 0.8, middle: [0.0, 0.45] },
			{ tag: "translucent card, no shadow", colour: "#80000000", strength: 0.0, middle: [0.45, 0.55] }
		]
	}
	function test_shadowLayer(data) {
		var scene = createTemporaryObject(shadowLayerScene, testCase)
		scene.card.color = data.colour
		scene.shadow.strength = data.strength
		waitForRendering(scene)
		var image = grabImage(scene)
		var grey = function(x, y) { return image.pixel(x, y).r }
		var middle = grey(150, 80)
		verify(middle >= data.middle[0] && middle <= data.middle[1], "middle: " + middle)
		if (data.strength === 0)
			return
		var outside = { "above": [150, 49], "below": [150, 110], "left": [99, 80], "right": [200, 80],
			"at a rounded corner": [101, 51], "at the opposite corner": [198, 108] }
		for (var side in outside) {
			var value = grey(outside[side][0], outside[side][1])
			verify(value < 0.98, side + ": " + value)
		}
		compare(grey(150, 150), 1, "nothing far from the card")
	}

	// The rings look like the blurred shadow, pixel for pixel along the sides and around the corners (within a sixth
	// of the shadow's strength and a level, where a small curve makes the blur lighter), for the shapes and blurs the
	// controls shade; the card's middle and what lies beyond the blur stay white.
	function test_roundedShadow_data() {
		return [
			{ tag: "call tile", strength: 0.5 },
			{ tag: "call tile, full strength", strength: 1.0 },
			{ tag: "avatar", cardWidth: 45, cardHeight: 45, radius: 22.5, strength: 0.1 },
			{ tag: "unread badge", cardWidth: 26, cardHeight: 26, radius: 13, strength: 0.15 },
			{ tag: "slider handle", cardWidth: 16, cardHeight: 16, radius: 8, strength: 0.5 },
			{ tag: "menu popup", cardWidth: 200, cardHeight: 150, radius: 16, strength: 0.4 },
			{ tag: "combo box field", cardWidth: 200, cardHeight: 49, radius: 25, blur: 16, strength: 0.1 }
		]
	}
	function test_roundedShadow(data) {
		var properties = Object.assign({}, data)
		delete properties.tag
		var scene = createTemporaryObject(roundedShadowScene, testCase, properties)
		waitForRendering(scene)
		var image = grabImage(scene)
		var grey = function(x, y) { return image.pixel(x, y).r }
		var half = scene.width / 2
		var worst = 0, darkest = 1
		for (var y = 0; y < scene.height; ++y) {
			for (var x = 0; x < half; ++x) {
				worst = Math.max(worst, Math.abs(grey(x, y) - grey(x + half, y)))
				darkest = Math.min(darkest, grey(x + half, y))
			}
		}
		verify(worst <= data.strength / 6 + 1 / 255, "the largest difference: " + worst)
		verify(darkest < 1 - 0.3 * data.strength, "the darkest of the rings: " + darkest)
		compare(grey(half + scene.width / 4, scene.height / 2), 1, "the card's middle")
		compare(grey(half + scene.width / 4, scene.height - 2), 1, "beyond the blur")
	}

	function test_effects_data() {
		return [
			{ tag: "item as it is", source: "square", middle: "#00ff00", corner: "#00ff00" },
			{ tag: "item in a colour", source: "square", colour: "blue", middle: "#0000ff", corner: "#0000ff" },
			{ tag: "picture in a colour", source: "picture", colour: "blue", middle: "#0000ff", corner: "#ffffff" },
			{ tag: "item through a disc", source: "square", mask: true, middle: "#00ff00", corner: "#ffffff" },
			{ tag: "picture through a disc", source: "picture", mask: true, middle: "#00ff00", corner: "#ffffff" }
		]
	}
	// The middle and a corner of the effect, drawn on white.
	function test_effects(data) {
		var scene = createTemporaryObject(effectScene, testCase)
		tryCompare(scene.picture, "status", Image.Ready)
		scene.effect.source = scene[data.source]
		if (data.colour) {
			scene.effect.colorizationColor = data.colour
			scene.effect.colorization = 1.0
		}
		if (data.mask)
			scene.effect.maskSource = scene.disc
		waitForRendering(scene)
		var near = function(image, x, y, expected) {
			var pixel = image.pixel(x, y)
			var wanted = Qt.color(expected)
			return Math.abs(pixel.r - wanted.r) < 0.05 && Math.abs(pixel.g - wanted.g) < 0.05
				&& Math.abs(pixel.b - wanted.b) < 0.05
		}
		var image = grabImage(scene)
		verify(near(image, 30, 30, data.middle), "middle: " + image.pixel(30, 30))
		verify(near(image, 12, 12, data.corner), "corner: " + image.pixel(12, 12))
		verify(near(image, 55, 55, "white"), "nothing outside the effect")
		// Without the effects, the source shows in its own colours.
		scene.effect.colorization = 0.0
		scene.effect.maskSource = null
		waitForRendering(scene)
		image = grabImage(scene)
		verify(near(image, 30, 30, "#00ff00"), "middle, effects off: " + image.pixel(30, 30))
	}

	function test_busyIndicator() {
		var indicator = createTemporaryObject(busyIndicator, testCase)
		compare(indicator.width, 59)
		compare(indicator.height, 59)
		var inner = indicator.children[0]
		compare(inner.width, 59)
		verify(inner.running)
		indicator.visible = false
		verify(!inner.running)
	}

	function test_settingsMenuItem() {
		var holder = createTemporaryObject(menuItem, testCase)
		var entry = holder.entry
		compare(entry.height, 49)
		verify(entry.Accessible.name.length > 0)
		var spy = createTemporaryObject(signalSpyComponent, testCase, { target: entry, signalName: "selected" })
		mouseClick(entry)
		compare(spy.count, 1)
		verify(!entry.keyboardOtherFocus)
		entry.forceActiveFocus()
		verify(entry.keyboardOtherFocus)
		keyClick(Qt.Key_Space)
		keyClick(Qt.Key_Return)
		compare(spy.count, 3)
		entry.visible = false
		compare(entry.height, 0)
	}
	Component { id: signalSpyComponent; SignalSpy {} }

	function test_themeColorRow() {
		var row = createTemporaryObject(colorRow, testCase)
		compare(row.colorKeys, ["orange", "yellow", "green", "blue", "red", "pink", "purple"])
		compare(row.currentKey, "")
		row.propertyOwner = owner
		row.propertyName = "accent"
		compare(row.currentKey, "blue")
		var swatches = delegates(row)
		compare(swatches.length, 7)
		compare(swatches[0].color, Qt.color("#FF5630"))
		verify(swatches[3].isSelected)
		SettingsCpp.themeMode = "dark"
		compare(swatches[2].color, Qt.color("#00A76F"))
		compare(swatches[3].Accessible.name, "blue")
		mouseClick(swatches[6])
		compare(owner.accent, "purple")
		verify(swatches[6].isSelected)
	}

	function test_themeModeRow() {
		var row = createTemporaryObject(modeRow, testCase)
		var buttons = delegates(row)
		compare(buttons.length, 3)
		mouseClick(buttons[0])
		compare(owner.mode, "dark")
		row.propertyOwner = owner
		row.propertyName = "mode"
		verify(buttons[1].isSelected)
		compare(buttons[0].Accessible.name, "Light")
		mouseClick(buttons[2])
		compare(owner.mode, "system")
		verify(buttons[2].isSelected)
	}

	function test_mediaProgressBar() {
		var bar = createTemporaryObject(mediaProgressBar, testCase)
		var requests = createTemporaryObject(signalSpyComponent, testCase, { target: bar,
			signalName: "refreshPositionRequested" })
		var seeks = createTemporaryObject(signalSpyComponent, testCase, { target: bar, signalName: "seekRequested" })
		// The position is asked for a few times a second, never faster than a screen shows it.
		bar.start()
		wait(500)
		bar.stop()
		verify(requests.count >= 1 && requests.count <= 11, requests.count)
		mouseClick(bar, bar.width / 4, bar.height / 2)
		compare(seeks.count, 1)
		compare(seeks.signalArguments[0][0], 15000)
	}

	// A running time keeps its width, and the layout around it, from one second to the next, and is never cut.
	function test_elapsedTimeText() {
		var layout = createTemporaryObject(elapsedInLayout, testCase)
		var time = layout.time
		var widths = {}
		var layoutWidth = layout.implicitWidth
		for (var seconds = 0; seconds < 3700; seconds += seconds < 120 ? 1 : 97) {
			time.seconds = seconds
			var text = UtilsCpp.formatElapsedTime(seconds)
			compare(time.text, text)
			verify(time.implicitWidth >= time.children[0].implicitWidth, text)
			widths[text.length] = widths[text.length] || time.implicitWidth
			compare(time.implicitWidth, widths[text.length], text)
			if (seconds < 3600)
				compare(layout.implicitWidth, layoutWidth, text)
		}
		verify(widths[8] > widths[5])
	}
}
