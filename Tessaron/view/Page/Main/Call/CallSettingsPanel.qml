import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The frame of the call window's side panels: a rounded card with a header in two forms (title with custom
// buttons, or back arrow, title, subtitle and validate button) above a scrolling content that its user loads.
// The page decides nothing about its content; its close button only hides it.
Control.Page {
	id: mainItem

	property alias headerStack: headerStack
	property alias contentLoader: contentLoader
	property alias customHeaderButtons: customButtonLayout.children
	property int contentItemHeight: scrollView.height
	property bool closeButtonVisible: true
	property Item firstContentFocusableItem: null
	property string headerTitleText: ""
	property string headerSubtitleText: ""
	property string headerValidateButtonText: ""
	property bool headerValidateButtonEnabled: true

	signal returnRequested
	signal validateRequested

	// Its width is its user's choice, not its content's (whose width follows the panel's).
	implicitWidth: Utils.getSizeWithScreenRatio(393)
	clip: true
	topPadding: Utils.getSizeWithScreenRatio(20)
	bottomPadding: Utils.getSizeWithScreenRatio(20)
	leftPadding: Utils.getSizeWithScreenRatio(17)
	rightPadding: Utils.getSizeWithScreenRatio(5)

	background: Rectangle {
		width: mainItem.width
		height: mainItem.height
		color: DefaultStyle.grey_100
		radius: Utils.getSizeWithScreenRatio(15)
	}

	header: Control.Control {
		id: pageHeader
		width: mainItem.width
		height: Math.max(headerStack.height, Utils.getSizeWithScreenRatio(67))
		leftPadding: Utils.getSizeWithScreenRatio(10)
		rightPadding: Utils.getSizeWithScreenRatio(10)
		background: Rectangle {
			anchors.fill: parent
			color: DefaultStyle.grey_0
			radius: Utils.getSizeWithScreenRatio(15)
			// Only the top corners are rounded: the lower half is square.
			Rectangle {
				y: parent.height / 2
				width: parent.width
				height: parent.height / 2
				color: DefaultStyle.grey_0
			}
			RoundButton {
				id: closeButton
				objectName: "closePanelButton"
				visible: mainItem.closeButtonVisible
				anchors.top: parent.top
				anchors.right: parent.right
				anchors.topMargin: Utils.getSizeWithScreenRatio(5)
				anchors.rightMargin: Utils.getSizeWithScreenRatio(5)
				style: ButtonStyle.noBackground()
				icon.source: AppIcons.closeX
				Accessible.name: qsTr("close_name_panel_accessible_button").arg(mainItem.headerTitleText)
				KeyNavigation.tab: mainItem.firstContentFocusableItem || nextItemInFocusChain()
				onClicked: mainItem.visible = false
			}
		}
		// The header's height is its user's to set (headerStack.height), the stack's own by default.
		contentItem: Item {
			StackLayout {
				id: headerStack
				objectName: "headerStack"
				anchors.left: parent.left
				anchors.right: parent.right
				anchors.verticalCenter: parent.verticalCenter
				RowLayout {
					spacing: Utils.getSizeWithScreenRatio(10)
					Text {
						objectName: "panelTitle"
						Layout.fillWidth: true
						Layout.fillHeight: true
						text: mainItem.headerTitleText
						textFormat: Text.PlainText
						verticalAlignment: Text.AlignVCenter
						maximumLineCount: 1
						elide: Text.ElideRight
						color: DefaultStyle.main1_500_main
						font.pixelSize: Typography.h4.pixelSize
						font.weight: Typography.h4.weight
					}
					RowLayout {
						id: customButtonLayout
						objectName: "customHeaderButtons"
						// Clear of the close button, which lies over the header's top right corner.
						Layout.rightMargin: closeButton.visible ? closeButton.width + closeButton.anchors.rightMargin
							- pageHeader.rightPadding : 0
					}
				}
				RowLayout {
					spacing: Utils.getSizeWithScreenRatio(10)
					Button {
						objectName: "panelBackButton"
						style: ButtonStyle.noBackgroundOrange()
						icon.source: AppIcons.leftArrow
						icon.width: Utils.getSizeWithScreenRatio(24)
						icon.height: Utils.getSizeWithScreenRatio(24)
						onClicked: mainItem.returnRequested()
					}
					ColumnLayout {
						spacing: 0
						Text {
							Layout.alignment: Qt.AlignVCenter
							text: mainItem.headerTitleText
							textFormat: Text.PlainText
							color: DefaultStyle.main1_500_main
							font.pixelSize: Typography.h4.pixelSize
							font.weight: Typography.h4.weight
						}
						Text {
							objectName: "panelSubtitle"
							Layout.alignment: Qt.AlignVCenter
							text: mainItem.headerSubtitleText
							textFormat: Text.PlainText
							color: DefaultStyle.main2_500_main
							font.pixelSize: Utils.getSizeWithScreenRatio(12)
							font.weight: Utils.getSizeWithScreenRatio(300)
						}
					}
					Item {
						Layout.fillWidth: true
					}
					SmallButton {
						objectName: "panelValidateButton"
						style: ButtonStyle.main()
						text: mainItem.headerValidateButtonText
						enabled: mainItem.headerValidateButtonEnabled
						onClicked: mainItem.validateRequested()
					}
				}
			}
		}
	}

	contentItem: Control.ScrollView {
		id: scrollView
		// As wide as the panel: only the height scrolls.
		contentWidth: availableWidth
		Control.ScrollBar.horizontal.policy: Control.ScrollBar.AlwaysOff
		Control.ScrollBar.vertical: ScrollBar {
			id: scrollbar
			anchors.top: scrollView.top
			anchors.bottom: scrollView.bottom
			anchors.right: scrollView.right
			visible: scrollView.contentHeight > scrollView.height
		}
		Control.Control {
			width: scrollView.availableWidth
			padding: 0
			rightPadding: scrollbar.visible ? scrollbar.width + Utils.getSizeWithScreenRatio(10) : 0
			contentItem: Loader {
				id: contentLoader
				objectName: "panelContentLoader"
			}
		}
	}
}
