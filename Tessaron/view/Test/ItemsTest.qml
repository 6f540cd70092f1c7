import QtQuick
import QtQuick.Layouts
import Tessaron

// Sandbox: a gallery of the module's controls.
Window {
	width: 960
	height: 600
	visible: true
	title: "Test"

	ColumnLayout {
		anchors.fill: parent
		RowLayout {
			ColumnLayout {
				Text {
					text: "Combobox with image"
				}
				ComboBox {
					model: [{ text: "item 1", img: AppIcons.info }, { text: "item 2", img: AppIcons.info },
						{ text: "item 3", img: AppIcons.info }]
				}
			}
			ColumnLayout {
				Text {
					text: "Combobox without image"
				}
				ComboBox {
					model: ["item 1", "item 2", "item 3"]
				}
			}
		}
		RowLayout {
			Button {
				text: "button"
			}
			Button {
				text: "capital button"
				capitalization: Font.AllUppercase
			}
			Button {
				id: tooltipButton
				text: "button with long tooltip"
				hoverEnabled: true
				ToolTip {
					visible: tooltipButton.hovered
					delay: 1000
					text: "Lorem ipsum dolor sit amet, consectetur adipiscing elit. Quisque sit amet odio aliquet, tristique libero vitae, pretium mi. Donec vehicula mollis ipsum sed venenatis. Suspendisse potenti. Praesent pellentesque, nisl sit amet tincidunt pharetra, nulla elit ultricies neque, ac laoreet augue diam non justo. Curabitur ut lectus commodo, mattis ex in, porttitor justo. Vestibulum aliquet pulvinar velit, sit amet congue diam aliquet et. Nunc eu laoreet ex. Praesent euismod egestas arcu, quis venenatis nibh tincidunt ac. Sed eu dapibus metus, eu varius sapien. Donec euismod lorem ac sem finibus, in rutrum est faucibus. Aliquam erat volutpat. Morbi vulputate placerat velit, vitae feugiat risus molestie non. Integer fringilla, sem a congue pellentesque, nulla sapien vulputate nunc, nec tincidunt ante quam vel mi. Donec ut lacus vel ligula rutrum posuere. Maecenas in velit sit amet enim facilisis ornare a eu libero. Nulla facilisi. Vestibulum ultrices metus quis nulla sagittis, vel mattis mi varius. Aliquam tincidunt rutrum dui, nec commodo arcu fringilla sed. Nulla facilisi. Sed sagittis vel purus id placerat. Ut vel leo ac velit eleifend cursus nec sed libero. Nulla consectetur ac nisl non sollicitudin. Fusce aliquet odio at massa mollis, vel egestas odio mollis. Suspendisse sit amet faucibus felis, vel eleifend velit. Maecenas consequat nisi id magna vulputate posuere. Etiam eu nibh rhoncus, aliquam velit in, rhoncus purus. Pellentesque habitant morbi tristique senectus et netus et malesuada fames ac turpis egestas. Nunc quis tortor ultricies, fringilla sem ut, pulvinar leo."
				}
			}
		}
		Carousel {
			itemsList: [
				ColumnLayout { Text { text: "item 1" } Text { text: "item 1" } },
				RowLayout { Text { text: "item 2" } Text { text: "item 2" } },
				Text { text: "item 3" },
				Text { text: "item 4" }
			]
		}
		Text {
			text: "default text"
		}
		Text {
			text: "scaled text"
			scaleLettersFactor: 2
		}
		RowLayout {
			ColumnLayout {
				Text { text: "mandatory text input" }
				TextField { placeholderText: "default text" }
			}
			ColumnLayout {
				Text { text: "password text input" }
				TextField { placeholderText: "default text"; hidden: true }
			}
			ColumnLayout {
				Text { text: "text input with long long looooooooooooooooooooooooooooooooooooooooooooooooooooooooong label" }
				TextField { placeholderText: "long long long default text" }
			}
			ColumnLayout {
				Text { text: "number text input" }
				TextField { validator: IntValidator {} }
			}
		}
		ColumnLayout {
			Text {
				text: "4 digit inputs"
			}
			RowLayout {
				Repeater {
					model: 4
					DigitInput {}
				}
			}
		}
		TabBar {
			spacing: 10
			contentWidth: 400
			model: ["A", "Lot", "Of", "Tab", "Buttons (which one has a very long label)", "For", "The", "Tab", "Bar",
				"To", "Not", "Have", "Enough", "Space", "To", "Display", "Them", "All"]
		}
	}
}
