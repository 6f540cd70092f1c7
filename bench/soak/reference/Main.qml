import QtQuick
import QtQuick.Controls.Basic

// The reference's main window: a list of 50 rows beside a Loader that shows one of 4 pages, at the size the soak
// gives the program's main window. It never takes the keyboard focus from the program measured beside it.
Window {
	id: main

	property int page: 0

	width: 1500
	height: 950
	visible: true
	color: "#FAFEFF"
	flags: Qt.Window | Qt.WindowDoesNotAcceptFocus

	ListView {
		id: list
		objectName: "list"
		width: 420
		anchors.top: parent.top
		anchors.bottom: parent.bottom
		model: 50
		clip: true
		delegate: Rectangle {
			width: ListView.view.width
			height: 64
			color: index % 2 ? "#FFFFFF" : "#F2F6F8"
			Rectangle {
				id: avatar
				x: 12
				anchors.verticalCenter: parent.verticalCenter
				width: 40
				height: 40
				radius: 20
				color: Qt.hsla(index / 50, 0.5, 0.6, 1)
			}
			Column {
				anchors.left: avatar.right
				anchors.leftMargin: 12
				anchors.verticalCenter: parent.verticalCenter
				Text {
					text: "Contact " + index
					font.pixelSize: 15
					font.bold: true
				}
				Text {
					text: "sip:contact" + index + "@example.org"
					font.pixelSize: 12
					color: "#607080"
				}
			}
		}
	}
	Loader {
		anchors.left: list.right
		anchors.right: parent.right
		anchors.top: parent.top
		anchors.bottom: parent.bottom
		anchors.margins: 24
		sourceComponent: [texts, buttons, inputs, picture][main.page % 4]
	}
	Component {
		id: texts
		Flow {
			spacing: 12
			Repeater {
				model: 40
				Rectangle {
					width: 200
					height: 48
					radius: 8
					color: "#E8EEF2"
					Text {
						anchors.centerIn: parent
						text: "Entry " + index
					}
				}
			}
		}
	}
	Component {
		id: buttons
		Grid {
			columns: 4
			spacing: 16
			Repeater {
				model: 16
				Button {
					text: "Action " + index
				}
			}
		}
	}
	Component {
		id: inputs
		Column {
			spacing: 16
			TextField {
				width: 400
				placeholderText: "Search"
			}
			Slider {
				width: 400
				value: 0.3
			}
			Repeater {
				model: 6
				CheckBox {
					text: "Option " + index
					checked: index % 2
				}
			}
			Switch {
				text: "Enabled"
			}
		}
	}
	Component {
		id: picture
		Column {
			spacing: 16
			Image {
				width: 480
				height: 360
				source: reference.picture
				fillMode: Image.PreserveAspectFit
			}
			ListView {
				width: 480
				height: 300
				clip: true
				model: 20
				delegate: Text {
					text: "Line " + index
					font.pixelSize: 14
				}
			}
		}
	}
}
