import QtQuick
import QtQuick.Controls.Basic as Control
import CustomControls 1.0
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The horizontal text tab bar: one tab per string of the model, packed from the left above a grey base line. The
// current tab has the stronger text and an accent underline, a hovered one a grey underline, a tab reached from
// the keyboard a black frame. Tab texts are plain text: some of them come from other people (their reactions).
Control.TabBar {
	id: mainItem

	property var model
	property real pixelSize: Typography.h3.pixelSize
	property real textWeight: Typography.h3.weight
	property int capitalization: Font.Capitalize

	wheelEnabled: true

	background: Item {
		anchors.fill: parent
		Rectangle {
			objectName: "baseLine"
			anchors.bottom: parent.bottom
			width: parent.width
			height: Utils.getSizeWithScreenRatio(4)
			color: DefaultStyle.grey_200
		}
	}

	Repeater {
		model: mainItem.model
		Control.TabButton {
			id: tabButton

			required property string modelData
			required property int index
			readonly property bool current: mainItem.currentIndex === index
			property bool shadowEnabled: activeFocus || hovered
			property bool keyboardFocus: FocusHelper.keyboardFocus

			width: implicitWidth
			hoverEnabled: true
			activeFocusOnTab: true
			Accessible.name: modelData

			ToolTip {
				visible: tabButton.hovered && tabText.truncated
				delay: 1000
				text: tabButton.modelData
			}
			MouseArea {
				anchors.fill: parent
				acceptedButtons: Qt.NoButton
				cursorShape: tabButton.hovered ? Qt.PointingHandCursor : Qt.ArrowCursor
			}

			background: Item {
				anchors.fill: parent
				Rectangle {
					id: underline
					objectName: "underline"
					anchors.bottom: parent.bottom
					width: parent.width
					height: Utils.getSizeWithScreenRatio(5)
					visible: tabButton.current || tabButton.hovered
					color: tabButton.current ? DefaultStyle.main1_500_main : DefaultStyle.main2_400
				}
				GraphicEffect {
					anchors.fill: underline
					source: underline
					visible: (tabButton.current || tabButton.hovered) && tabButton.shadowEnabled
					enabled: tabButton.shadowEnabled
					shadowEnabled: true
					shadowColor: DefaultStyle.grey_1000
					shadowBlur: 0.1
					shadowOpacity: tabButton.shadowEnabled ? 0.5 : 0.0
				}
				Rectangle {
					objectName: "keyboardFrame"
					anchors.fill: parent
					visible: tabButton.keyboardFocus
					color: "transparent"
					border.color: "black"
					border.width: 3
				}
			}
			contentItem: Text {
				id: tabText
				width: implicitWidth
				text: tabButton.modelData
				maximumLineCount: 1
				bottomPadding: Utils.getSizeWithScreenRatio(5)
				color: tabButton.current ? DefaultStyle.main2_600 : DefaultStyle.main2_400
				font.pixelSize: mainItem.pixelSize
				font.weight: mainItem.textWeight
				font.capitalization: mainItem.capitalization
			}
		}
	}
}
