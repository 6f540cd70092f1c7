pragma Singleton
import QtQuick
import QtQuick.Window
import SettingsCpp
import AppCpp

// The look of the interface: colour tokens in light and dark mode, the accent ramp, the font families and the
// screen ratio by which every size is scaled (utils.js getSizeWithScreenRatio).
QtObject {
	readonly property var currentTheme: Themes.themes.hasOwnProperty(SettingsCpp.themeMainColor)
		? Themes.themes[SettingsCpp.themeMainColor] : Themes.themes["green"]
	readonly property var currentDarkTheme: Themes.darkThemes.hasOwnProperty(SettingsCpp.themeMainColor)
		? Themes.darkThemes[SettingsCpp.themeMainColor] : Themes.darkThemes["green"]
	readonly property bool isDarkMode: {
		if (SettingsCpp.themeMode === "dark")
			return true
		if (SettingsCpp.themeMode === "light")
			return false
		try {
			return Qt.application.styleHints.colorScheme === Qt.ColorScheme.Dark
		} catch (e) {
			return false
		}
	}

	readonly property var main1_100: isDarkMode ? currentDarkTheme.main100 : currentTheme.main100
	readonly property var main1_200: isDarkMode ? currentDarkTheme.main200 : currentTheme.main200
	readonly property var main1_300: isDarkMode ? currentDarkTheme.main300 : currentTheme.main300
	readonly property var main1_500_main: isDarkMode ? currentDarkTheme.main500 : currentTheme.main500
	readonly property var main1_600: isDarkMode ? currentDarkTheme.main600 : currentTheme.main600
	readonly property var main1_700: isDarkMode ? currentDarkTheme.main700 : currentTheme.main700

	readonly property var main2_0: isDarkMode ? "#1A1A2E" : "#FAFEFF"
	readonly property var main2_100: isDarkMode ? "#1F1F3A" : "#EEF6F8"
	readonly property var main2_200: isDarkMode ? "#2A2A4A" : "#DFECF2"
	readonly property var main2_300: isDarkMode ? "#3A3A5A" : "#C0D1D9"
	readonly property var main2_400: isDarkMode ? "#4A4A6A" : "#9AABB5"
	readonly property var main2_500_main: isDarkMode ? "#9A9AB8" : "#6C7A87"
	readonly property var main2_600: isDarkMode ? "#B8B8D0" : "#4E6074"
	readonly property var main2_700: isDarkMode ? "#CFCFE3" : "#364860"
	readonly property var main2_800: isDarkMode ? "#E2E2F0" : "#22334D"
	readonly property var main2_900: isDarkMode ? "#F2F2FA" : "#2D3648"

	readonly property var grey_0: isDarkMode ? "#121212" : "#FFFFFF"
	readonly property var grey_100: isDarkMode ? "#1E1E1E" : "#F9F9F9"
	readonly property var grey_200: isDarkMode ? "#2A2A2A" : "#EDEDED"
	readonly property var grey_300: isDarkMode ? "#3A3A3A" : "#C9C9C9"
	readonly property var grey_400: isDarkMode ? "#5A5A5A" : "#949494"
	readonly property var grey_500: isDarkMode ? "#B0B0B0" : "#4E4E4E"
	readonly property var grey_600: isDarkMode ? "#D0D0D0" : "#2E3030"
	readonly property var grey_850: isDarkMode ? "#4A4A4A" : "#D9D9D9"
	readonly property var grey_900: isDarkMode ? "#EEEEEE" : "#070707"
	readonly property var grey_1000: isDarkMode ? "#FFFFFF" : "#000000"

	readonly property var warning_600: "#DBB820"
	readonly property var warning_700: "#AF9308"
	readonly property var danger_500_main: "#DD5F5F"
	readonly property var warning_500_main: "#FFDC2E"
	readonly property var danger_700: "#9E3548"
	readonly property var danger_900: "#723333"
	readonly property var success_500_main: "#4FAE80"
	readonly property var success_700: "#377d71"
	readonly property var success_900: "#1E4C53"
	readonly property var info_500_main: "#4AA8FF"
	readonly property var info_800_main: isDarkMode ? "#7CC0FF" : "#02528D"
	readonly property var dangerTextHover: isDarkMode ? "#FF8A8A" : danger_700
	readonly property var dangerTextPressed: isDarkMode ? "#FFB0B0" : danger_900
	readonly property var vue_meter_light_green: "#6FF88D"
	readonly property var vue_meter_dark_green: "#00D916"
	readonly property var placeholders: isDarkMode ? "#A8A8B8" : "#CACACA"
	readonly property var dashboardBorder: Qt.rgba(145 / 255, 158 / 255, 171 / 255, isDarkMode ? 0.2 : 0.12)
	readonly property var dashboardTextPrimary: isDarkMode ? "#EEEEEE" : "#1C252E"
	readonly property var dashboardTextSecondary: isDarkMode ? "#AAAAAA" : "#637381"
	readonly property var chatBubbleRemote: isDarkMode ? "#2A2A2A" : "#F7F8FB"
	readonly property var chatBubbleOwn: isDarkMode ? "#1A3A2A" : "#BBF3C9"
	readonly property var chatBubbleReply: isDarkMode ? "#3A3A3A" : "#E9ECEF"
	// The stage a recording plays on and its controls, in both modes: dark, as a picture's surroundings are.
	readonly property var mediaStage: "#000000"
	readonly property var mediaStageText: "#FFFFFF"

	readonly property real defaultHeight: 1007.0
	readonly property real defaultWidth: 1512.0
	readonly property real maxDp: 0.98
	// Without a usable screen (no width or height) the cap is kept.
	readonly property real dp: Screen.width > 0 && Screen.height > 0
		? Math.min((Screen.width / Screen.height) / (defaultWidth / defaultHeight), maxDp) : maxDp

	readonly property string emojiFont: "Noto Color Emoji"
	readonly property string flagFont: "Noto Color Emoji"
	readonly property string defaultFont: "Public Sans"

	onDpChanged: {
		console.debug("Screen ratio changed " + dp)
		AppCpp.setScreenRatio(dp)
	}
	onIsDarkModeChanged: console.debug("Theme mode changed to " + (isDarkMode ? "dark" : "light"))
	// The first values are reported too: property handlers do not run for the values given at creation.
	Component.onCompleted: {
		console.debug("Screen ratio changed " + dp)
		AppCpp.setScreenRatio(dp)
		if (isDarkMode)
			console.debug("Theme mode changed to dark")
	}
}
