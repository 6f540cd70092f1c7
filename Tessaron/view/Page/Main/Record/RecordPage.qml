import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The recordings page of the application menu: the recordings listed by month on the left; on the right the
// player of the selected one (the picture of a video recording, else a music-notes sign; play and pause, a track
// that seeks where it is clicked, the time), its name and date, a button that exports a copy and one that deletes
// the file after a confirmation.
AbstractMainPage {
	id: mainItem

	property var selectedRecording: recordList.selectedRecording
	property var selectedCore: selectedRecording ? selectedRecording.core : null
	readonly property bool isPlaying: soundPlayer.core.playbackState === TessaronEnums.PlaybackState.PlayingState
	readonly property int playerDuration: selectedCore && selectedCore.duration > 0 ? selectedCore.duration
		: soundPlayer.core.duration
	property int playerPosition: 0
	// Set by a change of selection until the next toggle: the state last reported is the previous file's.
	property bool sourceJustChanged: false

	function stopPlayback() {
		positionTimer.stop()
		soundPlayer.core.lStop(true)
		playerPosition = 0
	}
	function togglePlayback() {
		if (!selectedCore)
			return
		if (isPlaying && !sourceJustChanged)
			soundPlayer.core.lPause()
		else
			soundPlayer.core.lPlay()
		sourceJustChanged = false
	}
	// Position and length as durations ("01:05", "1:00:00").
	function mediaTime(ms) {
		return selectedCore ? selectedCore.buildDurationString(ms) : ""
	}
	function exportSelected() {
		if (!selectedCore)
			return
		exportDialog.fileName = selectedCore.fileName
		// A name typed without an extension gets the recording's: the copy still opens as a recording.
		var dot = selectedCore.fileName.lastIndexOf(".")
		exportDialog.defaultSuffix = dot > 0 ? selectedCore.fileName.slice(dot + 1) : ""
		exportDialog.open()
	}
	function deleteSelected() {
		if (!selectedCore)
			return
		UtilsCpp.getMainWindow().showConfirmationLambdaPopup("", qsTr("record_delete_confirmation_message"), "",
			function (confirmed) {
				if (confirmed !== 1 || !mainItem.selectedCore)
					return
				mainItem.stopPlayback()
				var core = mainItem.selectedCore
				recordList.resetSelections()
				core.removeFile()
			})
	}

	showDefaultItem: false
	rightPanelColor: DefaultStyle.grey_0

	onSelectedCoreChanged: {
		stopPlayback()
		sourceJustChanged = true
		if (selectedCore) {
			soundPlayer.source = selectedCore.filePath
			if (rightPanelStackView.depth === 0)
				rightPanelStackView.replace(playerComponent, {}, Control.StackView.Immediate)
		} else {
			soundPlayer.source = ""
			rightPanelStackView.clear()
		}
	}
	onVisibleChanged: if (!visible) stopPlayback()
	Component.onDestruction: stopPlayback()

	SoundPlayerGui {
		id: soundPlayer
		onSourceChanged: if (source.length > 0) core.lOpen()
		onPositionChanged: mainItem.playerPosition = core.position
		onEofReached: {
			positionTimer.stop()
			mainItem.playerPosition = 0
		}
		onErrorChanged: error => UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), error, false)
	}
	Connections {
		target: soundPlayer.core
		function onPlaybackStateChanged() {
			if (mainItem.isPlaying)
				positionTimer.start()
			else
				positionTimer.stop()
		}
	}
	Timer {
		id: positionTimer
		interval: 200
		repeat: true
		onTriggered: soundPlayer.core.lRefreshPosition()
	}
	// A copy under the recording's name in the user's documents, or wherever they choose; the folder of the last
	// export is kept while the program runs.
	SaveFileDialog {
		id: exportDialog
		objectName: "exportDialog"
		title: qsTr("record_export_dialog_title")
		acceptLabel: qsTr("record_export_dialog_accept")
		onSaveRequested: path => {
			if (mainItem.selectedCore)
				mainItem.selectedCore.exportTo(path)
		}
	}

	leftPanelContent: ColumnLayout {
		Layout.fillWidth: true
		Layout.fillHeight: true
		Layout.leftMargin: Utils.getSizeWithScreenRatio(45)
		spacing: 0

		Text {
			Layout.fillWidth: true
			Layout.rightMargin: Utils.getSizeWithScreenRatio(38)
			text: qsTr("record_list_title")
			color: DefaultStyle.main2_700
			font: Typography.h2
		}
		SearchBar {
			id: searchBar
			objectName: "recordSearchBar"
			Layout.fillWidth: true
			Layout.topMargin: Utils.getSizeWithScreenRatio(18)
			Layout.rightMargin: Utils.getSizeWithScreenRatio(38)
			placeholderText: qsTr("record_list_search_hint")
			visible: recordList.count > 0 || text.length > 0
			KeyNavigation.down: recordList
		}
		ColumnLayout {
			objectName: "recordEmptyState"
			Layout.fillWidth: true
			Layout.fillHeight: true
			visible: recordList.count === 0 && !recordList.loading
			Image {
				Layout.alignment: Qt.AlignHCenter
				Layout.topMargin: Utils.getSizeWithScreenRatio(46)
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(359)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(314)
				fillMode: Image.PreserveAspectFit
				source: AppIcons.noRecordImage
			}
			Text {
				objectName: "recordEmptyText"
				Layout.alignment: Qt.AlignHCenter
				Layout.topMargin: Utils.getSizeWithScreenRatio(39)
				text: searchBar.text.length > 0 ? qsTr("list_filter_no_result_found") : qsTr("record_list_empty")
				color: DefaultStyle.main2_700
				font: Typography.h4
			}
			Item {
				Layout.fillHeight: true
			}
		}
		RecordListView {
			id: recordList
			objectName: "recordList"
			Layout.fillWidth: true
			Layout.fillHeight: true
			Layout.topMargin: Utils.getSizeWithScreenRatio(38) - Utils.getSizeWithScreenRatio(24)
			visible: count > 0 || loading
			searchBarText: searchBar.text
			playingFilePath: mainItem.selectedCore ? mainItem.selectedCore.filePath : ""
			playing: mainItem.isPlaying
			onPlayRequested: mainItem.togglePlayback()
			Keys.onEscapePressed: event => {
				searchBar.forceActiveFocus()
				event.accepted = true
			}
		}
	}

	Component {
		id: playerComponent
		ColumnLayout {
			objectName: "recordPlayer"
			spacing: 0
			RowLayout {
				Layout.fillWidth: true
				Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
				Layout.rightMargin: Utils.getSizeWithScreenRatio(16)
				Layout.topMargin: Utils.getSizeWithScreenRatio(10)
				Layout.bottomMargin: Utils.getSizeWithScreenRatio(10)
				spacing: Utils.getSizeWithScreenRatio(8)
				component HeaderButton: Button {
					style: ButtonStyle.noBackground()
					icon.width: Utils.getSizeWithScreenRatio(24)
					icon.height: Utils.getSizeWithScreenRatio(24)
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
				}
				HeaderButton {
					objectName: "recordBackButton"
					icon.source: AppIcons.leftArrow
					Accessible.name: qsTr("back_previous_menu_accessible_name")
					onClicked: recordList.resetSelections()
				}
				ColumnLayout {
					Layout.fillWidth: true
					spacing: Utils.getSizeWithScreenRatio(2)
					Text {
						objectName: "recordPlayerName"
						Layout.fillWidth: true
						text: mainItem.selectedCore ? mainItem.selectedCore.displayName : ""
						color: DefaultStyle.main2_700
						font: Typography.p2
						maximumLineCount: 1
						elide: Text.ElideRight
					}
					Text {
						Layout.fillWidth: true
						text: mainItem.selectedCore ? UtilsCpp.toDateString(mainItem.selectedCore.dateTime, "d MMMM")
							+ " \u00B7 " + UtilsCpp.toDateHourString(mainItem.selectedCore.dateTime) : ""
						color: DefaultStyle.main2_500_main
						font: Typography.p1
						maximumLineCount: 1
						elide: Text.ElideRight
					}
				}
				HeaderButton {
					objectName: "recordExportButton"
					icon.source: AppIcons.download
					Accessible.name: qsTr("record_export_accessible_name")
					onClicked: mainItem.exportSelected()
				}
				HeaderButton {
					objectName: "recordDeleteButton"
					icon.source: AppIcons.trashCan
					Accessible.name: qsTr("record_delete_accessible_name")
					onClicked: mainItem.deleteSelected()
				}
			}
			Rectangle {
				Layout.fillWidth: true
				Layout.fillHeight: true
				color: DefaultStyle.mediaStage
				EffectImage {
					objectName: "recordMusicNotes"
					anchors.centerIn: parent
					width: Utils.getSizeWithScreenRatio(48)
					height: Utils.getSizeWithScreenRatio(48)
					visible: !mainItem.selectedCore || !mainItem.selectedCore.isVideo
					imageSource: AppIcons.musicNotes
					colorizationColor: DefaultStyle.mediaStageText
				}
				// The picture of a video recording. The video item is made again (the loader goes off and on) for
				// another file, when playback starts and when the item found no picture to show while playing: a
				// new item asks the player for its pictures again.
				Loader {
					id: videoLoader
					objectName: "recordVideo"
					property bool reset: false
					property string sourcePath: mainItem.selectedCore ? mainItem.selectedCore.filePath : ""
					property bool playing: mainItem.isPlaying
					anchors.fill: parent
					anchors.bottomMargin: transportBar.height
					active: !!mainItem.selectedCore && mainItem.selectedCore.isVideo && !reset
					// Off at once, on again 1 ms later, however often it is asked meanwhile.
					function renew() {
						reset = true
						resetTimer.restart()
					}
					onSourcePathChanged: renew()
					onPlayingChanged: if (playing) renew()
					Timer {
						id: resetTimer
						interval: 1
						onTriggered: videoLoader.reset = false
					}
					sourceComponent: CameraGui {
						id: recordCamera
						objectName: "recordCamera"
						qmlName: "recordPlayer"
						player: soundPlayer
						onRequestNewRenderer: if (mainItem.isPlaying && !recordCamera.isReady) videoLoader.renew()
					}
				}
				RowLayout {
					id: transportBar
					anchors.left: parent.left
					anchors.right: parent.right
					anchors.bottom: parent.bottom
					anchors.margins: Utils.getSizeWithScreenRatio(20)
					spacing: Utils.getSizeWithScreenRatio(16)
					EffectImage {
						objectName: "recordPlayPause"
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
						imageSource: mainItem.isPlaying ? AppIcons.pauseFill : AppIcons.playFill
						colorizationColor: DefaultStyle.mediaStageText
						MouseArea {
							anchors.fill: parent
							cursorShape: Qt.PointingHandCursor
							onClicked: mainItem.togglePlayback()
						}
					}
					Item {
						objectName: "recordProgress"
						Layout.fillWidth: true
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(16)
						Rectangle {
							id: progressTrack
							anchors.verticalCenter: parent.verticalCenter
							width: parent.width
							height: Utils.getSizeWithScreenRatio(3)
							radius: height / 2
							color: DefaultStyle.mediaStageText
							opacity: 0.4
						}
						Rectangle {
							anchors.verticalCenter: parent.verticalCenter
							anchors.left: progressTrack.left
							height: progressTrack.height
							radius: progressTrack.radius
							width: mainItem.playerDuration > 0
								? progressTrack.width * Math.min(1, mainItem.playerPosition / mainItem.playerDuration) : 0
							color: DefaultStyle.main1_500_main
						}
						MouseArea {
							anchors.fill: parent
							cursorShape: Qt.PointingHandCursor
							onClicked: mouse => {
								if (mainItem.playerDuration <= 0)
									return
								var ms = Math.round(mouse.x * mainItem.playerDuration / width)
								soundPlayer.core.lSeek(ms)
								mainItem.playerPosition = ms
							}
						}
					}
					Text {
						objectName: "recordTime"
						text: mainItem.mediaTime(mainItem.playerPosition > 0 ? mainItem.playerPosition
							: mainItem.playerDuration)
						color: DefaultStyle.mediaStageText
						font: Typography.p1
					}
				}
			}
		}
	}
}
