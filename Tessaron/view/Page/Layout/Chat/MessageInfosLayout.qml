import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The frame of the panels about one message or one conversation's files: a title row with a back arrow, then a
// tab bar over a list, or the content its user gives.
ColumnLayout {
	id: mainItem

	property string title
	property var chatMessageGui: null
	property var tabbarModel: undefined
	property var listModel: undefined
	property alias tabbar: tabbar
	property alias listView: listView
	property alias content: contentColumn.data
	property bool showTitle: true

	signal goBackRequested

	spacing: Utils.getSizeWithScreenRatio(25)

	RowLayout {
		visible: mainItem.showTitle
		BigButton {
			objectName: "goBackButton"
			style: ButtonStyle.noBackground()
			icon.source: AppIcons.leftArrow
			Accessible.name: qsTr("return_accessible_name")
			onClicked: mainItem.goBackRequested()
		}
		Text {
			objectName: "infosTitle"
			Layout.fillWidth: true
			text: mainItem.title
			font.pixelSize: Typography.h4.pixelSize
			font.weight: Typography.h4.weight
		}
	}
	ColumnLayout {
		id: contentColumn
		Layout.fillWidth: true
		Layout.fillHeight: true
		Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
		Layout.rightMargin: Utils.getSizeWithScreenRatio(16)
		spacing: Utils.getSizeWithScreenRatio(21)

		TabBar {
			id: tabbar
			objectName: "infosTabBar"
			Layout.fillWidth: true
			visible: mainItem.tabbarModel !== undefined
			model: mainItem.tabbarModel
			pixelSize: Typography.h4.pixelSize
			textWeight: Typography.h4.weight
			spacing: Utils.getSizeWithScreenRatio(10)
		}
		ListView {
			id: listView
			objectName: "infosList"
			Layout.fillWidth: true
			Layout.fillHeight: true
			visible: mainItem.listModel !== undefined
			model: mainItem.listModel
			spacing: Utils.getSizeWithScreenRatio(11)
			clip: true
		}
	}
}
