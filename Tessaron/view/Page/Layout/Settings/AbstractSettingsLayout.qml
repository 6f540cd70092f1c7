import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The frame of a settings section: a header (back button over a deeper page, title, optional control, Save) above
// a scrolling list of sub-sections, each a description column beside its controls, or above them when narrow.
// A derived section gives `contentModel` and handles `save()`; the frame edits nothing itself.
Rectangle {
	id: mainItem

	property string titleText: ""
	property var model
	property var container
	property var contentModel
	property var topbarOptionalComponent
	property bool saveButtonVisible: true
	property real minimumWidthForSwitchintToRowLayout: Utils.getSizeWithScreenRatio(981)
	property var useVerticalLayout: false

	signal save

	function setResponsivityFlags() {
		var vertical = width < minimumWidthForSwitchintToRowLayout
		if (vertical !== useVerticalLayout)
			useVerticalLayout = vertical
	}
	// Every text field of the section writes the text still waiting for its pause in typing.
	function commitPendingTexts(item) {
		if (!item)
			return
		if (typeof item.commitPendingText === "function")
			item.commitPendingText()
		for (var i = 0; i < item.children.length; ++i)
			commitPendingTexts(item.children[i])
	}

	width: container ? container.width : 0
	height: container ? container.height : 0
	color: DefaultStyle.grey_0
	Component.onCompleted: setResponsivityFlags()
	onWidthChanged: setResponsivityFlags()

	Connections {
		target: FocusNavigator
		function onFocusChanged(item, keyboardFocus) {
			if (keyboardFocus && item && Utils.isDescendant(item, scrollView))
				Utils.ensureVisibleY(item, scrollView)
		}
	}

	Control.Control {
		id: header
		anchors.left: parent.left
		anchors.right: parent.right
		anchors.top: parent.top
		leftPadding: Utils.getSizeWithScreenRatio(45)
		rightPadding: Utils.getSizeWithScreenRatio(45)
		background: Rectangle {
			color: DefaultStyle.grey_0
		}
		contentItem: ColumnLayout {
			spacing: 0
			RowLayout {
				Layout.fillWidth: true
				Layout.topMargin: Utils.getSizeWithScreenRatio(20)
				Layout.bottomMargin: Utils.getSizeWithScreenRatio(10)
				spacing: Utils.getSizeWithScreenRatio(5)
				Button {
					objectName: "settingsBackButton"
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
					Layout.rightMargin: Utils.getSizeWithScreenRatio(41)
					visible: mainItem.container ? mainItem.container.depth > 1 : false
					focus: true
					icon.source: AppIcons.leftArrow
					style: ButtonStyle.noBackground()
					Accessible.name: qsTr("return_accessible_name")
					onClicked: mainItem.container.pop(Control.StackView.Immediate)
				}
				Text {
					objectName: "settingsTitle"
					text: mainItem.titleText
					color: DefaultStyle.main2_600
					font: Typography.h3
				}
				Item {
					Layout.fillWidth: true
				}
				Loader {
					Layout.alignment: Qt.AlignRight
					Layout.rightMargin: Utils.getSizeWithScreenRatio(34)
					active: !!mainItem.topbarOptionalComponent
					sourceComponent: mainItem.topbarOptionalComponent
				}
				MediumButton {
					objectName: "settingsSaveButton"
					Layout.rightMargin: Utils.getSizeWithScreenRatio(6)
					visible: mainItem.saveButtonVisible
					style: ButtonStyle.main()
					text: qsTr("save")
					Accessible.name: qsTr("save_settings_accessible_name").arg(mainItem.titleText)
					onClicked: {
						mainItem.commitPendingTexts(contentListView)
						mainItem.save()
					}
				}
			}
			Rectangle {
				Layout.fillWidth: true
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
				color: DefaultStyle.main2_500_main
			}
		}
	}

	Flickable {
		id: scrollView
		objectName: "settingsScrollView"
		anchors.top: header.bottom
		anchors.topMargin: Utils.getSizeWithScreenRatio(16)
		anchors.left: parent.left
		anchors.right: parent.right
		anchors.bottom: parent.bottom
		clip: true
		contentWidth: width
		contentHeight: contentListView.height
		flickableDirection: Flickable.VerticalFlick
		boundsBehavior: Flickable.StopAtBounds

		Control.ScrollBar.vertical: ScrollBar {
			anchors.right: scrollView.right
			anchors.rightMargin: Utils.getSizeWithScreenRatio(15)
			interactive: true
			policy: Control.ScrollBar.AsNeeded
			active: scrollView.contentHeight > scrollView.height
			visible: scrollView.contentHeight > scrollView.height
		}
		Control.ScrollBar.horizontal: Control.ScrollBar {
			active: false
			visible: false
		}

		Item {
			width: scrollView.width
			height: Math.max(scrollView.height, contentListView.height)
		}

		// The sub-sections, as tall as their content: the area around them scrolls, never the list itself.
		Column {
			id: contentListView
			objectName: "settingsContentList"
			anchors.left: parent.left
			anchors.right: parent.right
			anchors.leftMargin: Utils.getSizeWithScreenRatio(45)
			anchors.rightMargin: Utils.getSizeWithScreenRatio(45)
			spacing: Utils.getSizeWithScreenRatio(10)
			Repeater {
				model: mainItem.contentModel
				delegate: ColumnLayout {
					id: subSection

					required property var modelData
					required property int index
					readonly property bool hasDescription: modelData.title.length > 0 || modelData.subTitle.length > 0
					readonly property bool shown: modelData.visible === undefined || modelData.visible

					width: contentListView.width
					height: shown ? implicitHeight : 0
					visible: shown
					spacing: Utils.getSizeWithScreenRatio(16)

					Rectangle {
						visible: subSection.index > 0
						Layout.fillWidth: true
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
						Layout.topMargin: subSection.modelData.hideTopSeparator ? 0 : Utils.getSizeWithScreenRatio(16)
						Layout.bottomMargin: Utils.getSizeWithScreenRatio(16)
						color: subSection.modelData.hideTopSeparator ? "transparent" : DefaultStyle.main2_500_main
					}
					GridLayout {
						Layout.fillWidth: true
						// The content's height, bound here too: a content that grows after the section was laid out
						// (a list's entries, a server's problem) makes the section grow. The grid may miss its own
						// row's change when a wrapped description was laid out anew as the grid was made, and would
						// keep the content at its first height, the next section drawn over the rest.
						Layout.minimumHeight: contentLoader.implicitHeight + contentRow.Layout.topMargin
							+ contentRow.Layout.bottomMargin
						columns: mainItem.useVerticalLayout ? 1 : 2
						rows: mainItem.useVerticalLayout ? 2 : 1
						columnSpacing: Utils.getSizeWithScreenRatio(47)
						rowSpacing: subSection.hasDescription ? Utils.getSizeWithScreenRatio(20) : 0

						ColumnLayout {
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(341)
							Layout.maximumWidth: Utils.getSizeWithScreenRatio(341)
							Layout.alignment: Qt.AlignTop
							spacing: Utils.getSizeWithScreenRatio(3)
							Text {
								Layout.fillWidth: true
								visible: subSection.modelData.title.length > 0
								text: subSection.modelData.title
								font: Typography.h4
								wrapMode: Text.WordWrap
								color: DefaultStyle.main2_600
							}
							Text {
								Layout.fillWidth: true
								visible: subSection.modelData.subTitle.length > 0
								text: subSection.modelData.subTitle
								font: Typography.p1s
								wrapMode: Text.WordWrap
								color: DefaultStyle.main2_600
							}
							Item {
								Layout.fillHeight: true
							}
						}
						RowLayout {
							id: contentRow
							Layout.alignment: Qt.AlignRight | Qt.AlignTop
							Layout.fillWidth: mainItem.useVerticalLayout
							Layout.preferredWidth: subSection.modelData.width > 0 ? Utils.getSizeWithScreenRatio(
								subSection.modelData.width) : Utils.getSizeWithScreenRatio(545)
							Layout.topMargin: subSection.modelData.hideTopMargin ? 0 : Utils.getSizeWithScreenRatio(
								mainItem.useVerticalLayout ? 10 : 21)
							Layout.bottomMargin: Utils.getSizeWithScreenRatio(21)
							Layout.leftMargin: mainItem.useVerticalLayout ? 0 : Utils.getSizeWithScreenRatio(17)
							spacing: 0
							Loader {
								id: contentLoader
								Layout.fillWidth: true
								Layout.preferredHeight: item ? item.implicitHeight : 0
								sourceComponent: subSection.modelData.contentComponent
							}
							Item {
								Layout.preferredWidth: subSection.modelData.customRightMargin > 0
									? Utils.getSizeWithScreenRatio(subSection.modelData.customRightMargin)
									: Utils.getSizeWithScreenRatio(17)
							}
						}
					}
				}
			}
		}
	}
}
