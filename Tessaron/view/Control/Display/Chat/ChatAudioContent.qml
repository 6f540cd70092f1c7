import QtQuick
import Tessaron
import UtilsCpp

// The bar of a voice message. Given a voice content it plays it (play/pause, restart, seek, position); while
// `recording` without a content it records a new voice message, asks its host to make a message of the closed
// recording, and plays that message once the host hands over its voice content.
Item {
	id: mainItem

	property var chatMessageContentGui: null
	// The pending creation of the recorded message (a VariantObject whose value becomes a ChatMessageGui).
	property var chatMessageObj
	property var chatMessage: chatMessageObj && chatMessageObj.value ? chatMessageObj.value : null
	property bool recording: false
	readonly property bool isPlaying: !!soundPlayerLoader.item
		&& soundPlayerLoader.item.core.playbackState === TessaronEnums.PlaybackState.PlayingState

	signal voiceRecordingMessageCreationRequested(var recorderGui)
	signal stopRecording
	signal endOfFileReached

	// Plays the voice file again from its beginning.
	function requestPlaying() {
		play(true)
	}
	function play(restartIfPlaying) {
		const player = soundPlayerLoader.item
		if (!player)
			return
		if (isPlaying && !restartIfPlaying)
			player.core.lPause()
		else if (restartIfPlaying)
			player.core.lRestart()
		else
			player.core.lPlay()
	}
	// Opens the voice file once it is there (a received one once downloaded).
	function openSource() {
		const player = soundPlayerLoader.item
		if (!player || player.source.length === 0)
			return
		player.core.lOpen()
		mediaProgressBar.value = 0
		refresh()
	}
	function refresh() {
		if (soundPlayerLoader.item)
			soundPlayerLoader.item.core.lRefreshPosition()
		else if (recorderLoader.item)
			recorderLoader.item.core.lRefresh()
	}

	onIsPlayingChanged: isPlaying ? mediaProgressBar.resume() : mediaProgressBar.stop()
	onStopRecording: if (recorderLoader.item) recorderLoader.item.core.lStop()

	Loader {
		id: soundPlayerLoader
		readonly property int duration: mainItem.chatMessageContentGui ? mainItem.chatMessageContentGui.core.fileDuration
			: 0
		readonly property int position: item ? item.core.position : 0
		active: !!mainItem.chatMessageContentGui && mainItem.chatMessageContentGui.core.isVoiceRecording
		onLoaded: mainItem.openSource()
		sourceComponent: SoundPlayerGui {
			// A received voice message is opened once its download has ended (its file exists before).
			source: mainItem.chatMessageContentGui && !mainItem.chatMessageContentGui.core.isFileTransfer
				? mainItem.chatMessageContentGui.core.filePath : ""
			onSourceChanged: mainItem.openSource()
			onPositionChanged: {
				mediaProgressBar.progressPosition = core.position
				mediaProgressBar.value = soundPlayerLoader.duration > 0
					? 100 * core.position / soundPlayerLoader.duration : 0
			}
			onErrorChanged: error => UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"), error, false)
			onEofReached: mainItem.endOfFileReached()
		}
	}

	Loader {
		id: recorderLoader
		readonly property int duration: item ? item.core.duration : 0
		readonly property var recorderState: item ? item.core.state : TessaronEnums.RecorderState.Closed
		active: mainItem.recording && !mainItem.chatMessageContentGui
		sourceComponent: RecorderGui {
			id: recorder
			onReady: core.lStart()
			onStateChanged: state => {
				if (state === TessaronEnums.RecorderState.Running) {
					mediaProgressBar.start()
				} else if (state === TessaronEnums.RecorderState.Closed) {
					mediaProgressBar.stop()
					mainItem.voiceRecordingMessageCreationRequested(recorder)
				}
			}
		}
	}

	MediaProgressBar {
		id: mediaProgressBar
		objectName: "voiceProgressBar"
		anchors.fill: parent
		progressDuration: soundPlayerLoader.active ? soundPlayerLoader.duration : recorderLoader.duration
		progressPosition: 0
		value: 0
		recording: recorderLoader.recorderState === TessaronEnums.RecorderState.Running
		onEndReached: if (soundPlayerLoader.item) soundPlayerLoader.item.core.lStop()
		onPlayStopButtonToggled: {
			if (soundPlayerLoader.item)
				mainItem.play()
			else if (recorderLoader.item)
				recorderLoader.item.core.lStop()
		}
		onRefreshPositionRequested: mainItem.refresh()
		onSeekRequested: ms => {
			if (soundPlayerLoader.item)
				soundPlayerLoader.item.core.lSeek(ms)
		}
	}
}
