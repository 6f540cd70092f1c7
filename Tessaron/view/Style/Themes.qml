pragma Singleton
import QtQuick

// The seven accent colours, each as a light and a dark ramp of six shades; DefaultStyle picks the ramp of the
// user's accent key, and the accent setting row lists the keys in this order.
QtObject {
	readonly property var themes: ({
		"orange": { "main100": "#FFEACB", "main200": "#FFE9D5", "main300": "#FFAC82", "main500": "#FF5630", "main600": "#DA4400", "main700": "#B71D18" },
		"yellow": { "main100": "#FFF5CC", "main200": "#FFE699", "main300": "#FFD666", "main500": "#FFAB00", "main600": "#B76E00", "main700": "#7A4100" },
		"green": { "main100": "#C8FAD6", "main200": "#92EFB9", "main300": "#5BE49B", "main500": "#00A76F", "main600": "#007867", "main700": "#004B50" },
		"blue": { "main100": "#CAFDF5", "main200": "#96F8F4", "main300": "#61F3F3", "main500": "#00B8D9", "main600": "#006C9C", "main700": "#003768" },
		"red": { "main100": "#FFE1DE", "main200": "#FFC2BB", "main300": "#FF9C90", "main500": "#FF3B30", "main600": "#C21D14", "main700": "#7A0916" },
		"pink": { "main100": "#FFD6F1", "main200": "#FFB8E8", "main300": "#FF99DD", "main500": "#FF00A9", "main600": "#D60090", "main700": "#B8007A" },
		"purple": { "main100": "#EFD6FF", "main200": "#DAADFF", "main300": "#C684FF", "main500": "#8E33FF", "main600": "#5119B7", "main700": "#27097A" }
	})
	readonly property var darkThemes: ({
		"orange": { "main100": "#3D2A1F", "main200": "#4A3326", "main300": "#6B4A35", "main500": "#FF8A6B", "main600": "#FF6B3D", "main700": "#E05528" },
		"yellow": { "main100": "#3D361F", "main200": "#4A4226", "main300": "#6B5A35", "main500": "#FFD06B", "main600": "#E0B03D", "main700": "#A8851F" },
		"green": { "main100": "#1F3D2A", "main200": "#264A33", "main300": "#356B4A", "main500": "#5BE49B", "main600": "#3DC978", "main700": "#1FA855" },
		"blue": { "main100": "#1F3D3C", "main200": "#264A49", "main300": "#356B6A", "main500": "#61F3F3", "main600": "#3DD9D9", "main700": "#1FB8B8" },
		"red": { "main100": "#3D1F1F", "main200": "#4A2626", "main300": "#6B3535", "main500": "#FF6B6B", "main600": "#E03D3D", "main700": "#A81F1F" },
		"pink": { "main100": "#3D1F33", "main200": "#4A2642", "main300": "#6B355C", "main500": "#FF6BCF", "main600": "#E03DB8", "main700": "#A81F85" },
		"purple": { "main100": "#2D1F3D", "main200": "#3A264A", "main300": "#4F356B", "main500": "#B86BFF", "main600": "#9D3DFF", "main700": "#7A1FE0" }
	})
}
