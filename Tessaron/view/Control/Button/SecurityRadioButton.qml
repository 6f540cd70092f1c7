import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A radio card of the security-mode choice: a rounded panel with a ring, a title and an info mark on top, and a
// paragraph beside an image below; its border takes the owner's colour while checked.
Control.RadioButton {
	id: mainItem

	property string title: ""
	property string contentText: ""
	property string imgUrl: ""
	property color color

	hoverEnabled: true

	MouseArea {
		anchors.fill: parent
		hoverEnabled: false
		cursorShape: mainItem.hovered ? Qt.PointingHandCursor : Qt.ArrowCursor
		onClicked: if (!mainItem.checked) mainItem.toggle()
	}

	background: Rectangle {
		color: DefaultStyle.grey_100
		radius: Utils.getSizeWithScreenRatio(20)
		border.width: 1
		border.color: mainItem.checked ? mainItem.color : "transparent"
	}

	indicator: RowLayout {
		id: topRow
		anchors.left: parent.left
		anchors.leftMargin: Utils.getSizeWithScreenRatio(13)
		anchors.top: parent.top
		anchors.topMargin: Utils.getSizeWithScreenRatio(8)
		spacing: Utils.getSizeWithScreenRatio(4)

		Rectangle {
			id: ring
			implicitWidth: Utils.getSizeWithScreenRatio(16)
			implicitHeight: Utils.getSizeWithScreenRatio(16)
			radius: implicitWidth / 2
			color: "white"
			border.width: 1
			border.color: mainItem.color

			Rectangle {
				width: ring.width / 2
				height: ring.height / 2
				x: ring.width / 4
				y: ring.width / 4
				radius: width / 2
				color: mainItem.color
				visible: mainItem.checked
			}
		}
		Text {
			visible: mainItem.title.length > 0
			text: mainItem.title
			font.bold: true
			font.pixelSize: Utils.getSizeWithScreenRatio(16)
			color: DefaultStyle.grey_900
		}
		// A mark only: it has no action, so it stays out of the Tab chain.
		Button {
			padding: 0
			activeFocusOnTab: false
			background: Item {}
			icon.source: AppIcons.info
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(2)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(2)
			width: Utils.getSizeWithScreenRatio(2)
			height: Utils.getSizeWithScreenRatio(2)
			icon.width: Utils.getSizeWithScreenRatio(2)
			icon.height: Utils.getSizeWithScreenRatio(2)
		}
	}

	contentItem: ColumnLayout {
		anchors.top: topRow.bottom
		anchors.bottom: parent.bottom
		anchors.left: parent.left
		anchors.right: parent.right
		anchors.leftMargin: Utils.getSizeWithScreenRatio(13)

		RowLayout {
			Layout.fillWidth: true
			Layout.fillHeight: true
			Layout.bottomMargin: Utils.getSizeWithScreenRatio(10)
			Layout.rightMargin: Utils.getSizeWithScreenRatio(10)
			Layout.alignment: Qt.AlignVCenter
			Text {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(220)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(100)
				Layout.fillHeight: true
				verticalAlignment: Text.AlignVCenter
				text: mainItem.contentText
				font.pixelSize: Utils.getSizeWithScreenRatio(14)
			}
			Image {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(100)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(100)
				Layout.fillHeight: true
				fillMode: Image.PreserveAspectFit
				source: mainItem.imgUrl
			}
		}
	}
}
