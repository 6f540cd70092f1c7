import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The success or error toast of a window: a card at the bottom right with a smiley, a title and a description.
// It closes itself five seconds after it opens, never while the pointer rests on it, and tells its window its
// place in the window's list when it has closed. It leaves the keyboard focus where it is, so that typing goes on
// in the field that had it.
Popup {
	id: mainItem

	property bool isSuccess: true
	property string title: ""
	// Shown as rich text, since the application's own descriptions carry links: text from outside the application
	// is escaped by whoever passes it.
	property string description: ""
	property int index: 0
	readonly property color stateColor: isSuccess ? DefaultStyle.success_500_main : DefaultStyle.danger_500_main

	signal closePopup(int index)

	closePolicy: Control.Popup.NoAutoClose
	radius: 0
	underlineColor: stateColor
	padding: Utils.getSizeWithScreenRatio(20)
	rightMargin: Utils.getSizeWithScreenRatio(20)
	bottomMargin: Utils.getSizeWithScreenRatio(20)
	x: parent ? parent.x + parent.width - width : 0

	onAboutToShow: autoCloseTimer.restart()
	onHoveredChanged: {
		if (hovered)
			autoCloseTimer.stop()
		else
			autoCloseTimer.restart()
	}
	onClosed: closePopup(index)

	Timer {
		id: autoCloseTimer
		objectName: "autoCloseTimer"
		interval: 5000
		onTriggered: mainItem.close()
	}

	contentItem: RowLayout {
		spacing: Utils.getSizeWithScreenRatio(24)
		Accessible.role: Accessible.AlertMessage
		Accessible.name: "%1, %2".arg(mainItem.title).arg(mainItem.description)

		EffectImage {
			objectName: "icon"
			width: Utils.getSizeWithScreenRatio(32)
			height: Utils.getSizeWithScreenRatio(32)
			Layout.preferredWidth: width
			Layout.preferredHeight: height
			imageSource: mainItem.isSuccess ? AppIcons.smiley : AppIcons.smileySad
			colorizationColor: mainItem.stateColor
		}
		Rectangle {
			Layout.preferredWidth: 1
			Layout.fillHeight: true
			color: DefaultStyle.main2_200
		}
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(2)
			RowLayout {
				spacing: 0
				Text {
					objectName: "title"
					Layout.fillWidth: true
					text: mainItem.title
					color: mainItem.stateColor
					font.pixelSize: Typography.h4.pixelSize
					font.weight: Typography.h4.weight
				}
				Button {
					id: closeButton
					objectName: "closeButton"
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
					Layout.alignment: Qt.AlignTop | Qt.AlignRight
					visible: mainItem.hovered || hovered
					style: ButtonStyle.noBackground()
					icon.source: AppIcons.closeX
					icon.width: Utils.getSizeWithScreenRatio(20)
					icon.height: Utils.getSizeWithScreenRatio(20)
					onClicked: mainItem.close()
				}
			}
			Text {
				objectName: "description"
				Layout.alignment: Qt.AlignHCenter
				Layout.fillWidth: true
				Layout.maximumWidth: Utils.getSizeWithScreenRatio(300)
				text: mainItem.description
				textFormat: Text.RichText
				wrapMode: Text.WordWrap
				color: DefaultStyle.main2_500_main
				font.pixelSize: Utils.getSizeWithScreenRatio(12)
				font.weight: Utils.getSizeWithScreenRatio(300)
				onLinkActivated: link => Qt.openUrlExternally(link)
			}
		}
	}
}
