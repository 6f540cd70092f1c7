import QtQuick
import QtTest
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// Colour tokens, accent ramps, the dark-mode rule, the icon catalogue and the button presets.
TestCase {
	name: "Style"

	function cleanup() {
		SettingsCpp.themeMainColor = "green"
		SettingsCpp.themeMode = "light"
	}

	function test_accentRamps_data() {
		return [
			{ tag: "red light", key: "red", mode: "light", main500: "#FF3B30", main100: "#FFE1DE", main700: "#7A0916" },
			{ tag: "red dark", key: "red", mode: "dark", main500: "#FF6B6B", main100: "#3D1F1F", main700: "#A81F1F" },
			{ tag: "purple dark", key: "purple", mode: "dark", main500: "#B86BFF", main100: "#2D1F3D", main700: "#7A1FE0" },
			{ tag: "orange light", key: "orange", mode: "light", main500: "#FF5630", main100: "#FFEACB", main700: "#B71D18" },
			{ tag: "capitalised key", key: "Orange", mode: "light", main500: "#00A76F", main100: "#C8FAD6", main700: "#004B50" },
			{ tag: "empty key", key: "", mode: "dark", main500: "#5BE49B", main100: "#1F3D2A", main700: "#1FA855" },
			{ tag: "unknown key", key: "unknown", mode: "light", main500: "#00A76F", main100: "#C8FAD6", main700: "#004B50" }
		]
	}

	function test_accentRamps(data) {
		SettingsCpp.themeMainColor = data.key
		SettingsCpp.themeMode = data.mode
		compare(DefaultStyle.main1_500_main, data.main500)
		compare(DefaultStyle.main1_100, data.main100)
		compare(DefaultStyle.main1_700, data.main700)
	}

	function test_themeOrder() {
		var keys = ["orange", "yellow", "green", "blue", "red", "pink", "purple"]
		compare(Object.keys(Themes.themes), keys)
		compare(Object.keys(Themes.darkThemes), keys)
		for (var i = 0; i < keys.length; ++i)
			compare(Object.keys(Themes.themes[keys[i]]).sort(), ["main100", "main200", "main300", "main500", "main600", "main700"])
	}

	function test_colourTokens_data() {
		return [
			{ tag: "grey_0", token: "grey_0", light: "#FFFFFF", dark: "#121212" },
			{ tag: "grey_1000", token: "grey_1000", light: "#000000", dark: "#FFFFFF" },
			{ tag: "main2_600", token: "main2_600", light: "#4E6074", dark: "#B8B8D0" },
			{ tag: "main2_900", token: "main2_900", light: "#2D3648", dark: "#F2F2FA" },
			{ tag: "info_800_main", token: "info_800_main", light: "#02528D", dark: "#7CC0FF" },
			{ tag: "dangerTextHover", token: "dangerTextHover", light: "#9E3548", dark: "#FF8A8A" },
			{ tag: "dangerTextPressed", token: "dangerTextPressed", light: "#723333", dark: "#FFB0B0" },
			{ tag: "danger kept", token: "danger_500_main", light: "#DD5F5F", dark: "#DD5F5F" },
			{ tag: "success kept", token: "success_500_main", light: "#4FAE80", dark: "#4FAE80" },
			{ tag: "warning kept", token: "warning_600", light: "#DBB820", dark: "#DBB820" },
			{ tag: "chat bubble", token: "chatBubbleOwn", light: "#BBF3C9", dark: "#1A3A2A" }
		]
	}

	function test_colourTokens(data) {
		compare(DefaultStyle[data.token], data.light)
		SettingsCpp.themeMode = "dark"
		compare(DefaultStyle[data.token], data.dark)
	}

	function test_darkModeRule() {
		SettingsCpp.themeMode = "dark"
		verify(DefaultStyle.isDarkMode)
		SettingsCpp.themeMode = "light"
		verify(!DefaultStyle.isDarkMode)
		// Qt 6.4 cannot tell the desktop's colour scheme: "system" falls back to the light values.
		SettingsCpp.themeMode = "system"
		verify(!DefaultStyle.isDarkMode)
		SettingsCpp.themeMode = "Dark"
		verify(!DefaultStyle.isDarkMode)
		fuzzyCompare(DefaultStyle.dashboardBorder.a, 0.12, 0.01)
	}

	function test_fontsAndFileStyle() {
		compare(DefaultStyle.defaultFont, "Public Sans")
		compare(DefaultStyle.emojiFont, "Noto Color Emoji")
		verify(Typography.p1i.italic)
		verify(!Typography.p1.italic)
		compare(Typography.h4.weight, Font.ExtraBold)
		compare(FileViewStyle.extension.radius, 5)
		compare(FileViewStyle.extension.background.color, Qt.color("#FFFFFF"))
		SettingsCpp.themeMode = "dark"
		compare(FileViewStyle.extension.background.color, Qt.color("#121212"))
	}

	function test_iconCatalogue() {
		compare(AppIcons.qtLogo, "image://internal/qt-logo.png")
		compare(AppIcons.closeX, "image://internal/x.svg")
		compare(AppIcons.empty, "image://internal/x-circle.svg")
		compare(AppIcons.checkSquareOffset, "image://internal/check-square-offset.svg")
		compare(AppIcons.verif_page_image, "image://internal/verif_page_image.svg")
		compare(AppIcons.adressBook, "image://internal/address-book.svg")
		compare(AppIcons.presenceBusy, "image://internal/presence_busy.svg")
		compare(AppIcons.noItemImage, "image://internal/noItemImage.svg")
	}

	function test_buttonPresets() {
		var a = ButtonStyle.main()
		var b = ButtonStyle.main()
		verify(a !== b)
		compare(a.color.normal, "#00A76F")
		compare(a.color.checked, undefined)
		compare(a.borderColor, undefined)
		SettingsCpp.themeMainColor = "red"
		compare(ButtonStyle.main().color.normal, "#FF3B30")

		var light = ButtonStyle.noBackgroundLightBorder()
		compare(light.name, "noBackground")
		compare(light.borderColor.normal, "#00000000")
		compare(light.borderColor.keybaordFocused, DefaultStyle.main2_0)
		compare(light.image.checked, DefaultStyle.main1_500_main)
		compare(ButtonStyle.noBackground().borderColor.keybaordFocused, DefaultStyle.main2_900)

		compare(ButtonStyle.checkable().color.hovered, "#9AABB5")
		SettingsCpp.themeMode = "dark"
		compare(ButtonStyle.checkable().color.pressed, "#D0D0D0")

		compare(ButtonStyle.phoneRed().iconSource, AppIcons.endCall)
		compare(ButtonStyle.phoneGreenLightBorder().iconSource, AppIcons.phone)
		compare(ButtonStyle.phoneRedLightBorder().borderColor.normal, undefined)
		for (var preset of ["numericPad", "toast", "whiteSelected", "hoveredBackgroundBis"])
			compare(ButtonStyle[preset]().image, undefined, preset)
		compare(ButtonStyle.whiteSelected().color.selected, DefaultStyle.grey_200)
	}
}
