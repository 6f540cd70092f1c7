import QtQuick
import QtQuick.Layouts
import Tessaron
import ConstantsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The frame of every onboarding page: the page fills its title row and its centre area; the frame adds the About
// button and dialog at the top right and the mountains along the bottom. Its margins follow the main window's size,
// so that the pages stay usable down to the window's minimum size.
Rectangle {
	id: mainItem

	property alias titleContent: titleLayout.children
	property alias centerContent: centerLayout.children

	// A margin that is the floor at the window's minimum size, the design margin at the design size, and grows on
	// with the window.
	function relativeMargin(margin, floor, horizontal) {
		var size = horizontal ? mainWindow.width : mainWindow.height
		var minimum = horizontal ? mainWindow.minimumWidth : mainWindow.minimumHeight
		var design = horizontal ? DefaultStyle.defaultWidth : DefaultStyle.defaultHeight
		return Math.max(Utils.getSizeWithScreenRatio(floor),
			Utils.getSizeWithScreenRatio(margin * (size - minimum) / (design - minimum)))
	}

	color: DefaultStyle.grey_0

	component AboutLine: RowLayout {
		id: line
		property var imageSource
		property string title: ""
		property string text: ""
		property bool enableMouseArea: false
		signal contentClicked

		spacing: Utils.getSizeWithScreenRatio(20)
		EffectImage {
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(32)
			imageSource: line.imageSource
			colorizationColor: DefaultStyle.main1_500_main
		}
		ColumnLayout {
			spacing: 0
			Text {
				Layout.fillWidth: true
				text: line.title
				color: DefaultStyle.main2_600
				font.pixelSize: Typography.b2.pixelSize
				font.weight: Typography.b2.weight
				horizontalAlignment: Text.AlignLeft
			}
			Text {
				Layout.fillWidth: true
				text: line.text
				color: DefaultStyle.main2_500_main
				font.pixelSize: Utils.getSizeWithScreenRatio(14)
				horizontalAlignment: Text.AlignLeft
				Keys.onPressed: event => {
					if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
						line.contentClicked()
						event.accepted = true
					}
				}
				MouseArea {
					anchors.fill: parent
					enabled: line.enableMouseArea
					hoverEnabled: true
					cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
					onClicked: line.contentClicked()
				}
			}
		}
	}

	ColumnLayout {
		anchors.fill: parent
		spacing: 0

		RowLayout {
			Layout.fillWidth: true
			Layout.topMargin: mainItem.relativeMargin(25, 5, false)
			Layout.rightMargin: mainItem.relativeMargin(42, 5, true)
			spacing: 0
			Item {
				Layout.fillWidth: true
			}
			BigButton {
				id: aboutButton
				objectName: "aboutButton"
				Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
				icon.source: AppIcons.info
				text: qsTr("help_about_title").arg(applicationName)
				textSize: Typography.p1.pixelSize
				textWeight: Typography.p1.weight
				textColor: DefaultStyle.main2_500_main
				style: ButtonStyle.noBackground()
				onClicked: aboutPopup.open()
			}
		}
		RowLayout {
			id: titleLayout
			Layout.fillWidth: true
			Layout.topMargin: mainItem.relativeMargin(40, 10, false)
			spacing: 0
		}
		Item {
			id: centerLayout
			Layout.fillWidth: true
			Layout.fillHeight: true
			Layout.topMargin: mainItem.relativeMargin(70, 15, false)
			Layout.alignment: Qt.AlignBottom
		}
		Image {
			id: bottomMountains
			Layout.fillWidth: true
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(108)
			source: AppIcons.vantebrook
			fillMode: Image.Stretch
			// Drawn at the picture's own proportions, then stretched: the icon provider keeps proportions.
			sourceSize.width: width
			sourceSize.height: width * 120 / 1512
		}
	}

	Dialog {
		id: aboutPopup
		objectName: "aboutPopup"
		anchors.centerIn: parent
		width: Utils.getSizeWithScreenRatio(637)
		title: qsTr("help_about_title").arg(applicationName)
		bottomPadding: Utils.getSizeWithScreenRatio(10)
		buttons: []
		content: RowLayout {
			ColumnLayout {
				spacing: Utils.getSizeWithScreenRatio(17)
				Layout.alignment: Qt.AlignTop | Qt.AlignLeft
				AboutLine {
					objectName: "privacyLine"
					imageSource: AppIcons.detective
					title: qsTr("help_about_privacy_policy_title")
					text: qsTr("help_about_privacy_policy_link")
					enableMouseArea: true
					onContentClicked: Qt.openUrlExternally(ConstantsCpp.PrivatePolicyUrl)
				}
				AboutLine {
					imageSource: AppIcons.info
					title: qsTr("help_about_version_title")
					text: Qt.application.version
				}
				AboutLine {
					imageSource: AppIcons.checkSquareOffset
					title: qsTr("help_about_licence_title")
					text: applicationLicence
				}
				AboutLine {
					imageSource: AppIcons.copyright
					title: qsTr("help_about_copyright_title")
					text: applicationVendor
				}
				Item {
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(10)
				}
			}
			MediumButton {
				Layout.alignment: Qt.AlignRight | Qt.AlignBottom
				text: qsTr("close")
				style: ButtonStyle.main()
				onClicked: aboutPopup.close()
			}
		}
	}
}
