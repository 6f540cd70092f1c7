.pragma library
.import QtQuick as QtQuick
.import Tessaron as Tessaron

// Colour presets of the buttons. Each preset builds a new style object from the current tokens, so a binding such
// as `style: ButtonStyle.main()` follows the accent colour and the light/dark mode. The key of the keyboard-focus
// border is spelt "keybaordFocused" by every preset and every reader.

function main() {
	var s = Tessaron.DefaultStyle
	return {
		color: { normal: s.main1_500_main, hovered: s.main1_600, pressed: s.main1_700 },
		text: { normal: s.grey_0, pressed: s.grey_0 },
		image: { normal: s.grey_0, pressed: s.grey_0 }
	}
}

// A preset whose keyboard-focus border is light, for buttons on dark surfaces.
function withLightBorder(style) {
	if (!style.borderColor)
		style.borderColor = {}
	style.borderColor.keybaordFocused = Tessaron.DefaultStyle.main2_0
	return style
}

function mainLightBorder() {
	return withLightBorder(main())
}

function secondary() {
	var s = Tessaron.DefaultStyle
	return {
		color: { normal: s.grey_0, hovered: s.main1_100, pressed: s.main1_500_main },
		text: { normal: s.main1_500_main, pressed: s.grey_0 },
		image: { normal: s.main1_500_main, pressed: s.grey_0 },
		borderColor: { normal: s.main1_500_main, keybaordFocused: s.main2_900 }
	}
}

function player() {
	var s = Tessaron.DefaultStyle
	return {
		color: { normal: s.grey_0, hovered: s.main1_100, pressed: s.main1_500_main },
		text: { normal: s.main1_500_main, pressed: s.main1_500_main },
		image: { normal: s.main1_500_main, pressed: s.main1_500_main }
	}
}

function tertiary() {
	var s = Tessaron.DefaultStyle
	return {
		color: { normal: s.main1_100, hovered: s.main1_200, pressed: s.main1_300 },
		text: { normal: s.main1_500_main, pressed: s.main1_500_main },
		image: { normal: s.main1_500_main, pressed: s.main1_500_main }
	}
}

function grey() {
	var s = Tessaron.DefaultStyle
	return {
		color: { normal: s.main2_200, hovered: s.main2_300, pressed: s.main2_400 },
		text: { normal: s.main2_500_main, pressed: s.main2_700 },
		image: { normal: s.main2_500_main, pressed: s.main2_700 }
	}
}

function phoneRed() {
	var s = Tessaron.DefaultStyle
	return {
		iconSource: Tessaron.AppIcons.endCall,
		color: { normal: s.danger_500_main, hovered: s.danger_700, pressed: s.danger_900 },
		text: { normal: "#FFFFFF", pressed: "#FFFFFF" },
		image: { normal: "#FFFFFF", pressed: "#FFFFFF" }
	}
}

function phoneRedLightBorder() {
	return withLightBorder(phoneRed())
}

function phoneGreen() {
	var s = Tessaron.DefaultStyle
	return {
		iconSource: Tessaron.AppIcons.phone,
		color: { normal: s.success_500_main, hovered: s.success_700, pressed: s.success_900 },
		text: { normal: "#FFFFFF", pressed: "#FFFFFF" },
		image: { normal: "#FFFFFF", pressed: "#FFFFFF" }
	}
}

function phoneGreenLightBorder() {
	return withLightBorder(phoneGreen())
}

function checkable() {
	var s = Tessaron.DefaultStyle
	var hoveredOrPressed = s.isDarkMode ? s.grey_600 : s.main2_400
	return {
		color: { normal: s.grey_500, hovered: hoveredOrPressed, pressed: hoveredOrPressed },
		text: { normal: s.grey_0, pressed: s.grey_0 },
		image: { normal: s.grey_0, pressed: s.grey_0, checked: s.grey_0 },
		borderColor: { keybaordFocused: s.main2_0 }
	}
}

function checkableLight() {
	var s = Tessaron.DefaultStyle
	return {
		color: { normal: s.grey_0, hovered: s.grey_100, pressed: s.grey_200 },
		text: { normal: s.dashboardTextPrimary, pressed: s.dashboardTextPrimary },
		image: { normal: s.dashboardTextPrimary, pressed: s.dashboardTextPrimary, checked: s.dashboardTextPrimary },
		borderColor: { normal: s.dashboardBorder, keybaordFocused: s.main2_900 }
	}
}

function noBackground() {
	var s = Tessaron.DefaultStyle
	return {
		name: "noBackground",
		color: { normal: "#00000000", hovered: "#00000000", pressed: "#00000000", checked: "#00000000" },
		text: { normal: s.main2_600, hovered: s.main2_700, pressed: s.main2_800 },
		image: { normal: s.main2_600, hovered: s.main2_700, pressed: s.main2_800, checked: s.main1_500_main },
		borderColor: { normal: "#00000000", keybaordFocused: s.main2_900 }
	}
}

function noBackgroundLightBorder() {
	return withLightBorder(noBackground())
}

function noBackgroundRed() {
	var s = Tessaron.DefaultStyle
	return {
		name: "noBackgroundRed",
		color: { normal: "#00000000", hovered: "#00000000", pressed: "#00000000" },
		text: { normal: s.danger_500_main, hovered: s.dangerTextHover, pressed: s.dangerTextPressed },
		image: { normal: s.danger_500_main, hovered: s.dangerTextHover, pressed: s.dangerTextPressed,
			checked: s.dangerTextPressed }
	}
}

function noBackgroundOrange() {
	var s = Tessaron.DefaultStyle
	return {
		color: { normal: "#00000000", hovered: "#00000000", pressed: "#00000000" },
		text: { normal: s.main1_500_main, hovered: s.main1_600, pressed: s.main1_700 },
		image: { normal: s.main1_500_main, hovered: s.main1_600, pressed: s.main1_700 }
	}
}

function popupButton() {
	var s = Tessaron.DefaultStyle
	return {
		color: { normal: "#00000000", hovered: s.grey_100, pressed: s.main2_300 },
		text: { normal: s.main2_600, hovered: s.main2_600, pressed: s.main2_600 },
		image: { normal: s.main2_600, hovered: s.main2_600, pressed: s.main2_600 }
	}
}

function hoveredBackground() {
	var s = Tessaron.DefaultStyle
	return {
		color: { normal: "#00000000", hovered: s.main2_100, pressed: s.main2_100 },
		text: { normal: s.main2_500_main, hovered: s.main2_500_main, pressed: s.main2_500_main },
		image: { normal: s.main2_500_main, hovered: s.main2_500_main, pressed: s.main2_500_main }
	}
}

function hoveredBackgroundRed() {
	var s = Tessaron.DefaultStyle
	return {
		color: { normal: "#00000000", hovered: s.main2_100, pressed: s.main2_100 },
		text: { normal: s.danger_500_main, hovered: s.dangerTextHover, pressed: s.dangerTextPressed },
		image: { normal: s.danger_500_main, hovered: s.dangerTextHover, pressed: s.dangerTextPressed }
	}
}

function numericPad() {
	var s = Tessaron.DefaultStyle
	return {
		color: { normal: s.grey_0, hovered: s.grey_200, pressed: s.grey_300 },
		text: { normal: s.main2_600, pressed: s.main2_700 }
	}
}

function toast() {
	var s = Tessaron.DefaultStyle
	return {
		color: { normal: s.grey_0, hovered: s.grey_0, pressed: s.grey_0 },
		text: { normal: s.success_500_main, pressed: s.success_700 },
		borderColor: { normal: s.success_500_main, keybaordFocused: s.main2_900 }
	}
}

function whiteSelected() {
	var s = Tessaron.DefaultStyle
	return {
		color: { normal: s.grey_0, hovered: s.main2_100, selected: s.grey_200 },
		borderColor: { keybaordFocused: s.main2_900 }
	}
}

function hoveredBackgroundBis() {
	var s = Tessaron.DefaultStyle
	return {
		color: { normal: "#00000000", hovered: s.main2_100, pressed: s.main2_100 }
	}
}
