import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A row of the help and troubleshooting pages: icon, title, optional subtitle and arrow, lifted by a shadow while
// hovered or focused; clicked() on a click, Space, Enter or Return.
Control.Control {
	id: mainItem

	property string iconSource: ""
	property string title: ""
	property string subTitle: ""
	property real iconSize: Utils.getSizeWithScreenRatio(32)
	property bool shadowEnabled: enabled && (mouseArea.containsMouse || activeFocus)
	property bool arrowImageVisible: false
	property int titleLineCount: 1

	signal clicked()

	activeFocusOnTab: true
	// A row that acts like a button is announced as one, by its title.
	Accessible.role: Accessible.Button
	Accessible.name: title
	Accessible.description: subTitle
	Accessible.onPressAction: clicked()
	width: implicitWidth
	height: implicitHeight

	Keys.onPressed: event => {
		if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
			mainItem.clicked()
			event.accepted = true
		}
	}

	MouseArea {
		id: mouseArea
		anchors.fill: parent
		hoverEnabled: true
		cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
		onClicked: mainItem.clicked()
	}
	contentItem: RowLayout {
		id: content
		EffectImage {
			width: mainItem.iconSize
			height: mainItem.iconSize
			Layout.preferredWidth: mainItem.iconSize
			Layout.preferredHeight: mainItem.iconSize
			imageSource: mainItem.iconSource
			colorizationColor: DefaultStyle.main1_500_main
		}
		ColumnLayout {
			Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
			Layout.preferredWidth: implicitWidth
			Text {
				Layout.fillWidth: true
				Layout.alignment: Qt.AlignBottom
				verticalAlignment: Text.AlignBottom
				text: mainItem.title
				maximumLineCount: mainItem.titleLineCount
				color: DefaultStyle.main2_600
				font: Typography.p2
			}
			Text {
				Layout.fillWidth: true
				Layout.alignment: Qt.AlignTop
				verticalAlignment: Text.AlignTop
				visible: mainItem.subTitle.length > 0
				text: mainItem.subTitle
				maximumLineCount: 2
				color: DefaultStyle.main2_500_main
				font: Typography.p1
			}
		}
		Item {
			Layout.fillWidth: true
		}
		EffectImage {
			objectName: "arrow"
			visible: mainItem.arrowImageVisible
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(16)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(16)
			imageSource: AppIcons.rightArrow
			colorizationColor: DefaultStyle.main2_600
		}
	}
	ShadowLayer {
		objectName: "shadow"
		source: content
		shown: mainItem.shadowEnabled
	}
}
