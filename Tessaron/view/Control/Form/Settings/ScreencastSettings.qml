import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// What to share in a meeting or group call: a whole screen or one window, each as a thumbnail taken when its tile
// is made. The choice lives in the call's screen-sharing source; sharing starts and stops through the conference.
ColumnLayout {
	id: mainItem

	property var call
	property var conference: call && call.core ? (call.core.conference || null) : null
	property var desc: call && call.core ? call.core.videoSourceDescriptor : null
	property bool isLocalScreenSharing: conference && conference.core ? conference.core.isLocalScreenSharing : false
	property bool screenSharingAvailable: !!conference && !!conference.core
		&& (!conference.core.isScreenSharingEnabled || isLocalScreenSharing)

	spacing: Utils.getSizeWithScreenRatio(12)

	onIsLocalScreenSharingChanged: {
		if (call && call.core) call.core.videoSourceDescriptor = isLocalScreenSharing ? desc : null
	}

	component ScreenPreviewLayout: Control.Control {
		id: tile
		property int screenIndex
		property bool selected: false
		property bool displayScreen: true
		property real horizontalMargin: 0
		property var entry
		readonly property bool isWindow: !!entry && entry.windowId !== undefined
		signal clicked

		leftPadding: Utils.getSizeWithScreenRatio(18)
		rightPadding: Utils.getSizeWithScreenRatio(18)
		topPadding: Utils.getSizeWithScreenRatio(13)
		bottomPadding: Utils.getSizeWithScreenRatio(13)
		background: Rectangle {
			anchors.fill: parent
			anchors.leftMargin: tile.horizontalMargin
			anchors.rightMargin: tile.horizontalMargin
			radius: Utils.getSizeWithScreenRatio(10)
			border.width: Utils.getSizeWithScreenRatio(2)
			color: tile.selected ? DefaultStyle.main2_100 : DefaultStyle.grey_0
			border.color: tile.selected ? DefaultStyle.main2_400 : DefaultStyle.main2_200
			MouseArea {
				anchors.fill: parent
				onClicked: tile.clicked()
			}
		}
		contentItem: ColumnLayout {
			spacing: 0
			Item {
				Layout.fillWidth: true
				Layout.fillHeight: true
				Image {
					objectName: "thumbnail"
					anchors.centerIn: parent
					source: tile.isWindow ? "image://window/" + tile.entry.windowId : "image://screen/" + tile.screenIndex
					sourceSize.width: parent.width
					sourceSize.height: parent.height
					cache: false
				}
			}
			RowLayout {
				Layout.topMargin: Utils.getSizeWithScreenRatio(6)
				spacing: Utils.getSizeWithScreenRatio(5)
				Image {
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(15)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(15)
					visible: tile.isWindow
					source: tile.isWindow ? "image://window_icon/" + tile.entry.windowId : ""
					sourceSize.width: width
					sourceSize.height: height
					cache: false
				}
				Text {
					objectName: "caption"
					Layout.fillWidth: true
					horizontalAlignment: Text.AlignHCenter
					maximumLineCount: 1
					elide: Text.ElideRight
					textFormat: Text.PlainText
					text: tile.isWindow ? (tile.entry.name || "") : qsTr("screencast_settings_screen").arg(tile.screenIndex + 1)
					font.pixelSize: tile.displayScreen ? Utils.getSizeWithScreenRatio(14) : Utils.getSizeWithScreenRatio(10)
				}
			}
		}
	}

	Text {
		Layout.fillWidth: true
		wrapMode: Text.WordWrap
		text: qsTr("screencast_settings_choose_window_text")
		font.pixelSize: Utils.getSizeWithScreenRatio(14)
		color: DefaultStyle.main2_500_main
	}
	TabBar {
		id: bar
		objectName: "screencastTabs"
		Layout.fillWidth: true
		spacing: Utils.getSizeWithScreenRatio(40)
		pixelSize: Utils.getSizeWithScreenRatio(16)
		model: [qsTr("screencast_settings_all_screen_label"),
			qsTr("screencast_settings_one_window_label")]
	}
	StackLayout {
		currentIndex: bar.currentIndex
		Layout.fillWidth: true
		Layout.preferredHeight: currentIndex === 0 ? screensLayout.contentHeight : windowsLayout.contentHeight
		ListView {
			id: screensLayout
			objectName: "screensLayout"
			Layout.fillWidth: true
			Layout.preferredHeight: visible ? contentHeight : 0
			spacing: Utils.getSizeWithScreenRatio(16)
			clip: true
			currentIndex: -1
			onVisibleChanged: {
				if (visible) screensList.update()
				else currentIndex = -1
			}
			model: ScreenProxy {
				id: screensList
				mode: ScreenList.SCREENS
			}
			delegate: ScreenPreviewLayout {
				required property var modelData
				required property int index
				objectName: "screenTile" + index
				width: screensLayout.width
				height: Utils.getSizeWithScreenRatio(219)
				horizontalMargin: Utils.getSizeWithScreenRatio(8)
				entry: modelData
				screenIndex: index
				selected: !!mainItem.desc && !!mainItem.desc.core && mainItem.desc.core.screenSharingIndex === index
				onClicked: {
					screensLayout.currentIndex = index
					if (mainItem.desc && mainItem.desc.core) mainItem.desc.core.screenSharingIndex = index
				}
			}
		}
		GridView {
			id: windowsLayout
			objectName: "windowsLayout"
			Layout.fillWidth: true
			Layout.preferredHeight: visible ? contentHeight : 0
			clip: true
			currentIndex: -1
			cellWidth: width / 2
			cellHeight: Utils.getSizeWithScreenRatio(127)
			onVisibleChanged: {
				if (visible) windowsList.update()
				else currentIndex = -1
			}
			model: ScreenProxy {
				id: windowsList
				mode: ScreenList.WINDOWS
			}
			delegate: Item {
				required property var modelData
				required property int index
				width: windowsLayout.cellWidth
				height: windowsLayout.cellHeight
				ScreenPreviewLayout {
					objectName: "windowTile" + parent.index
					anchors.fill: parent
					anchors.margins: Utils.getSizeWithScreenRatio(7)
					displayScreen: false
					entry: parent.modelData
					screenIndex: parent.index
					selected: !!mainItem.desc && !!mainItem.desc.core && !!parent.modelData
						&& mainItem.desc.core.windowId === parent.modelData.windowId
					onClicked: {
						windowsLayout.currentIndex = parent.index
						if (mainItem.desc && mainItem.desc.core) mainItem.desc.core.windowId = parent.modelData.windowId
					}
				}
			}
		}
	}
	BigButton {
		objectName: "screencastButton"
		Layout.preferredHeight: implicitHeight
		visible: mainItem.screenSharingAvailable
		enabled: mainItem.isLocalScreenSharing || windowsLayout.currentIndex !== -1 || screensLayout.currentIndex !== -1
		style: ButtonStyle.main()
		text: mainItem.conference && mainItem.conference.core && mainItem.conference.core.isLocalScreenSharing
			? qsTr("stop")
			: qsTr("share")
		onClicked: {
			if (!mainItem.isLocalScreenSharing) mainItem.call.core.videoSourceDescriptor = mainItem.desc
			mainItem.conference.core.lToggleScreenSharing()
		}
	}
}
