import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The list-and-detail frame of the main window's pages: a resizable left panel that the page fills with its list,
// and a right panel showing either an empty state (a picture, a line and a button inviting to create the first
// item) or the stack of the page's detail views.
FocusScope {
	id: mainItem

	property string noItemButtonText: ""
	property string newItemIconSource: ""
	property string emptyListText: ""
	property bool showDefaultItem: true
	property color rightPanelColor: DefaultStyle.grey_100
	property int leftPanelWidth: Utils.getSizeWithScreenRatio(404)
	property alias leftPanelContent: leftPanel.children
	property alias rightPanelStackView: rightPanelStackView
	property alias rightPanel: rightPanel
	property int rightPanelStackTopMargin: 0
	property int rightPanelStackBottomMargin: 0

	signal noItemButtonPressed

	// A page's dialogs wait in inactive loaders and are made when first opened: each costs about as much to make as
	// the rest of a page, which is made again at each visit of its tab.
	function dialogOf(loader) {
		loader.active = true
		return loader.item
	}

	Control.SplitView {
		id: splitView
		anchors.fill: parent
		anchors.topMargin: Utils.getSizeWithScreenRatio(10)
		handle: Rectangle {
			implicitWidth: Utils.getSizeWithScreenRatio(6)
			color: handleHover.hovered ? DefaultStyle.main2_200 : DefaultStyle.grey_200
			HoverHandler {
				id: handleHover
			}
		}
		ColumnLayout {
			id: leftPanel
			objectName: "leftPanel"
			spacing: 0
			Control.SplitView.fillHeight: true
			Control.SplitView.preferredWidth: mainItem.leftPanelWidth
			Control.SplitView.minimumWidth: Utils.getSizeWithScreenRatio(200)
			Control.SplitView.maximumWidth: Utils.getSizeWithScreenRatio(500)
		}
		Rectangle {
			id: rightPanel
			objectName: "rightPanel"
			clip: true
			color: mainItem.rightPanelColor
			Control.SplitView.fillWidth: true
			Control.SplitView.fillHeight: true
			StackLayout {
				anchors.fill: parent
				currentIndex: mainItem.showDefaultItem ? 0 : 1
				ColumnLayout {
					id: defaultItem
					objectName: "defaultItem"
					RowLayout {
						Layout.fillWidth: true
						Layout.fillHeight: true
						Item {
							Layout.fillWidth: true
						}
						ColumnLayout {
							spacing: Utils.getSizeWithScreenRatio(30)
							Item {
								Layout.fillHeight: true
							}
							Image {
								Layout.alignment: Qt.AlignHCenter
								Layout.preferredWidth: Utils.getSizeWithScreenRatio(359)
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(314)
								fillMode: Image.PreserveAspectFit
								source: AppIcons.noItemImage
							}
							Text {
								Layout.alignment: Qt.AlignHCenter
								text: mainItem.emptyListText
								font.pixelSize: Typography.h3.pixelSize
								font.weight: Typography.h3.weight
							}
							BigButton {
								objectName: "noItemButton"
								Layout.alignment: Qt.AlignHCenter
								style: ButtonStyle.main()
								icon.source: mainItem.newItemIconSource
								text: mainItem.noItemButtonText
								spacing: Utils.getSizeWithScreenRatio(8)
								onPressed: mainItem.noItemButtonPressed()
							}
							Item {
								Layout.fillHeight: true
							}
						}
						Item {
							Layout.fillWidth: true
						}
					}
				}
				Control.StackView {
					id: rightPanelStackView
					objectName: "rightPanelStackView"
					Layout.fillWidth: true
					Layout.fillHeight: true
					Layout.topMargin: mainItem.rightPanelStackTopMargin
					Layout.bottomMargin: mainItem.rightPanelStackBottomMargin
				}
			}
		}
	}
}
