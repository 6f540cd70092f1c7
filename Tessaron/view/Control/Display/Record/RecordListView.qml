import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The recordings of the recordings folder, newest first under month headers: per card the kind (audio or video),
// the name, the date and time, the duration and a play/pause icon. It keeps the selection (cleared at every
// rescan), filters by the host's search text, shows more rows at the end and a busy indicator while the folder
// is read. It plays nothing: the host says which file plays and hears playRequested.
ListView {
	id: mainItem

	property bool hoverEnabled: true
	property var selectedRecording: null
	property bool loading: recordingProxy.loading
	property real busyIndicatorSize: Utils.getSizeWithScreenRatio(60)
	property string playingFilePath: ""
	property bool playing: false
	property string searchBarText: ""

	signal playRequested(var recording)

	function selectIndex(index) {
		currentIndex = index
	}
	function resetSelections() {
		selectedRecording = null
		currentIndex = -1
	}
	function reload() {
		recordingProxy.reload()
	}
	function moveToCurrentItem() {
		if (currentIndex >= 0)
			positionViewAtIndex(currentIndex, ListView.Contain)
	}

	clip: true
	cacheBuffer: Math.max(0, Math.floor(height / 2))
	spacing: Utils.getSizeWithScreenRatio(8)
	highlightFollowsCurrentItem: false
	keyNavigationEnabled: false
	currentIndex: -1

	onCurrentItemChanged: {
		moveToCurrentItem()
		if (currentItem) {
			selectedRecording = currentItem.itemGui
			currentItem.forceActiveFocus()
		}
	}
	onAtYEndChanged: if (atYEnd) recordingProxy.displayMore()

	Keys.onPressed: event => {
		if (event.key === Qt.Key_Up) {
			selectIndex(currentIndex > 0 ? currentIndex - 1 : count - 1)
			event.accepted = true
		} else if (event.key === Qt.Key_Down) {
			selectIndex(currentIndex < count - 1 ? currentIndex + 1 : 0)
			event.accepted = true
		}
	}

	model: RecordingProxy {
		id: recordingProxy
		filterText: mainItem.searchBarText
		initialDisplayItems: Math.max(20, Math.round(2 * mainItem.height / Utils.getSizeWithScreenRatio(63)))
		displayItemsStep: Math.floor(initialDisplayItems / 2)
		onListAboutToBeReset: mainItem.resetSelections()
	}

	footer: Item {
		height: Utils.getSizeWithScreenRatio(38)
	}

	BusyIndicator {
		objectName: "recordBusyIndicator"
		anchors.horizontalCenter: parent.horizontalCenter
		visible: mainItem.loading
		width: mainItem.busyIndicatorSize
		height: visible ? mainItem.busyIndicatorSize : 0
		indicatorWidth: mainItem.busyIndicatorSize
		indicatorHeight: mainItem.busyIndicatorSize
		indicatorColor: DefaultStyle.main1_500_main
	}

	ScrollBar.vertical: ScrollBar {
		rightPadding: Utils.getSizeWithScreenRatio(8)
		active: true
		interactive: true
		policy: mainItem.contentHeight > mainItem.height ? Control.ScrollBar.AlwaysOn : Control.ScrollBar.AlwaysOff
	}

	section.property: "$sectionMonth"
	section.criteria: ViewSection.FullString
	section.delegate: Text {
		required property string section
		objectName: "recordSection"
		topPadding: Utils.getSizeWithScreenRatio(24)
		bottomPadding: Utils.getSizeWithScreenRatio(16)
		height: Utils.getSizeWithScreenRatio(29) + topPadding + bottomPadding
		text: section
		color: DefaultStyle.main2_700
		wrapMode: Text.NoWrap
		font.pixelSize: Utils.getSizeWithScreenRatio(20)
		font.weight: Utils.getSizeWithScreenRatio(800)
		font.capitalization: Font.Capitalize
	}

	delegate: FocusScope {
		id: recordRow
		objectName: "recordRow" + index
		// The list has a second role (the section): its objects come by their role name.
		readonly property int rowIndex: index
		readonly property var itemGui: model["$modelData"]
		readonly property var recordingCore: itemGui ? itemGui.core : null
		readonly property bool isSelected: !!recordingCore && !!mainItem.selectedRecording
			&& mainItem.selectedRecording.core === recordingCore
		readonly property bool isPlaying: mainItem.playing && !!recordingCore
			&& mainItem.playingFilePath === recordingCore.filePath

		visible: !mainItem.loading
		width: mainItem.width
		height: Utils.getSizeWithScreenRatio(63)
		Accessible.role: Accessible.ListItem
		Accessible.name: recordingCore ? recordingCore.displayName : ""

		Item {
			anchors.fill: parent
			anchors.rightMargin: Utils.getSizeWithScreenRatio(38)

			Rectangle {
				id: recordingDelegate
				objectName: "recordCard"
				anchors.fill: parent
				anchors.rightMargin: Utils.getSizeWithScreenRatio(5)
				radius: Utils.getSizeWithScreenRatio(10)
				color: recordRow.isSelected ? DefaultStyle.main2_200 : DefaultStyle.grey_0

				RowLayout {
					anchors.fill: parent
					anchors.leftMargin: Utils.getSizeWithScreenRatio(16)
					anchors.rightMargin: Utils.getSizeWithScreenRatio(16)
					anchors.topMargin: Utils.getSizeWithScreenRatio(10)
					anchors.bottomMargin: Utils.getSizeWithScreenRatio(10)
					spacing: Utils.getSizeWithScreenRatio(8)

					EffectImage {
						objectName: "recordKindIcon"
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
						Layout.alignment: Qt.AlignTop
						imageSource: recordRow.recordingCore && recordRow.recordingCore.isVideo ? AppIcons.videoCamera
							: AppIcons.phone
						colorizationColor: DefaultStyle.main2_600
					}
					ColumnLayout {
						Layout.fillWidth: true
						spacing: Utils.getSizeWithScreenRatio(2)
						Text {
							objectName: "recordName"
							Layout.fillWidth: true
							text: recordRow.recordingCore ? recordRow.recordingCore.displayName : ""
							color: DefaultStyle.main2_700
							font: Typography.p2
							maximumLineCount: 1
							elide: Text.ElideRight
						}
						Text {
							objectName: "recordDate"
							Layout.fillWidth: true
							text: recordRow.recordingCore
								? UtilsCpp.toDateString(recordRow.recordingCore.dateTime, "d MMMM") + " \u00B7 "
								  + UtilsCpp.toDateHourString(recordRow.recordingCore.dateTime)
								: ""
							color: DefaultStyle.main2_500_main
							font: Typography.p1
							maximumLineCount: 1
							elide: Text.ElideRight
						}
					}
					ColumnLayout {
						Layout.alignment: Qt.AlignRight
						spacing: 0
						Item {
							Layout.fillHeight: true
						}
						Text {
							objectName: "recordDuration"
							Layout.alignment: Qt.AlignRight | Qt.AlignBottom
							text: recordRow.recordingCore ? recordRow.recordingCore.durationString : ""
							color: DefaultStyle.main2_500_main
							font: Typography.p1
						}
					}
					EffectImage {
						id: playButton
						objectName: "recordPlayButton"
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
						Layout.alignment: Qt.AlignVCenter
						imageSource: recordRow.isPlaying ? AppIcons.pauseFill : AppIcons.playFill
						colorizationColor: DefaultStyle.main1_500_main
						MouseArea {
							anchors.fill: parent
							hoverEnabled: mainItem.hoverEnabled
							cursorShape: Qt.PointingHandCursor
							onClicked: {
								mainItem.selectIndex(recordRow.rowIndex)
								mainItem.playRequested(recordRow.itemGui)
							}
						}
					}
				}
			}
			ShadowLayer {
				source: recordingDelegate
				strength: 0.2
				shadowBlur: 0.7
			}
			MouseArea {
				objectName: "recordSelectArea"
				anchors.fill: parent
				anchors.rightMargin: playButton.width + Utils.getSizeWithScreenRatio(16)
				hoverEnabled: mainItem.hoverEnabled
				cursorShape: Qt.PointingHandCursor
				onClicked: mainItem.selectIndex(recordRow.rowIndex)
			}
		}
	}
}
