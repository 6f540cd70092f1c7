import QtQuick
import Tessaron

// The codec lists of the advanced settings (audio, video, downloadable video), made by the settings page when the
// family is first shown and kept as long as the page: a switch changed there stays pending while another family is
// shown, and save() hands it to the engine.
QtObject {
	id: mainItem

	readonly property PayloadTypeProxy audio: PayloadTypeProxy {
		filterType: PayloadTypeProxy.Audio | PayloadTypeProxy.NotDownloadable
		onCountChanged: mainItem.hold()
	}
	readonly property PayloadTypeProxy video: PayloadTypeProxy {
		filterType: PayloadTypeProxy.Video | PayloadTypeProxy.NotDownloadable
		onCountChanged: mainItem.hold()
	}
	readonly property PayloadTypeProxy downloadable: PayloadTypeProxy {
		filterType: PayloadTypeProxy.Video | PayloadTypeProxy.Downloadable
		onCountChanged: mainItem.hold()
	}
	// The rows' handles, held while the lists live: the section and its rows come and go with the family shown,
	// and a handle collected while no row held it would reach the next rows already gone.
	property var handles: []

	function hold() {
		handles = audio.getAll().concat(video.getAll(), downloadable.getAll())
	}
	// Hands every changed switch to the engine.
	function save() {
		for (const list of [audio, video]) {
			for (const codec of list.getAll())
				codec.core.save()
		}
	}
	// An installed codec leaves the downloadable list for the video one.
	function reloadVideo() {
		video.reload()
		downloadable.reload()
	}
}
