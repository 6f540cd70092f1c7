import QtQuick

// An icon of the internal image provider drawn as a silhouette of one colour, as EffectImage draws it, but painted by
// the provider ("?tint=RRGGBB"): the items that show an icon in the same colour share one picture, and none makes a
// colourising effect. Made for the rows of long lists. While the picture of a new colour or icon loads, the one shown
// before stays, so that a hover or a press changes the colour without a blank frame. With `tinted` false, the icon
// in its own colours.
Image {
	id: mainItem

	property url imageSource: ""
	property color colorizationColor: "black"
	property bool tinted: true
	// The picture last shown, drawn while a new one loads: the provider painted it, and the items that show it or the
	// cache of pictures recently shown still hold it.
	property url _shownSource: ""

	source: imageSource.toString().length === 0 ? "" : tinted ? imageSource + "?tint="
		+ colorizationColor.toString().slice(1) : imageSource
	sourceSize.width: width
	sourceSize.height: height
	fillMode: Image.PreserveAspectFit
	// Told also for a picture the provider already painted, which is ready at once.
	onStatusChanged: if (status === Image.Ready) _shownSource = source

	Image {
		anchors.fill: parent
		source: mainItem.status === Image.Loading ? mainItem._shownSource : ""
		sourceSize: mainItem.sourceSize
		fillMode: mainItem.fillMode
	}
}
