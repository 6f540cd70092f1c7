import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The right-hand side of a main page: a header strip casting a soft shadow down onto a content area in the panel
// colour. A click on an empty part of the content takes the focus, which ends the editing of a field in it.
ColumnLayout {
	id: mainItem

	property color panelColor: DefaultStyle.grey_100
	property alias headerContentItem: header.contentItem
	property alias content: contentControl.contentItem
	property alias header: header
	property int contentTopPadding: 0

	spacing: 0

	Control.Control {
		id: header
		Layout.fillWidth: true
		z: contentControl.z + 1
		topPadding: Utils.getSizeWithScreenRatio(16)
		bottomPadding: Utils.getSizeWithScreenRatio(16)
		leftPadding: Utils.getSizeWithScreenRatio(20)
		rightPadding: Utils.getSizeWithScreenRatio(20)
		background: Item {
			Rectangle {
				id: headerBackground
				anchors.fill: parent
				color: DefaultStyle.grey_0
			}
			GraphicEffect {
				anchors.fill: headerBackground
				source: headerBackground
				shadowEnabled: true
				shadowColor: DefaultStyle.grey_1000
				shadowBlur: 1.2
				shadowOpacity: 0.06
				shadowVerticalOffset: Utils.getSizeWithScreenRatio(6)
			}
		}
	}
	Control.Control {
		id: contentControl
		Layout.fillWidth: true
		Layout.fillHeight: true
		padding: 0
		topPadding: mainItem.contentTopPadding
		background: Rectangle {
			color: mainItem.panelColor
			MouseArea {
				anchors.fill: parent
				onClicked: contentControl.forceActiveFocus()
			}
		}
	}
}
