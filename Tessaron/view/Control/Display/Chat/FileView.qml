import QtQuick
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// One file of a message as a card: playing animation, thumbnail, video tile, or a tile (or list row) with the
// file's type icon, name and size. A press cancels a transfer, downloads a file not on disk yet, or opens it; a
// received file that is not a picture, an animation or a video is not run by a press: its folder is shown.
Item {
	id: mainItem

	property var contentGui: null
	property bool showAsSquare: true
	// False for the user's own files (sent, or being attached), which open directly.
	property bool received: true
	property int thumbnailFillMode: Image.PreserveAspectCrop
	readonly property var core: contentGui ? contentGui.core : null
	property string thumbnail: core ? core.thumbnail.toString() : ""
	property string name: core ? core.name : ""
	// Why the last download failed, shown in place of the name.
	readonly property string downloadError: core ? core.downloadError : ""
	property string filePath: core ? core.filePath : ""
	property bool wasDownloaded: !!core && core.wasDownloaded
	property bool isAnimation: wasDownloaded && UtilsCpp.isAnimatedImage(filePath)
	// Too large an animation is shown still, from its thumbnail.
	property bool isAnimatedImage: isAnimation && Utils.animationFitsDecodeCap(UtilsCpp.getImageSize(filePath))
	property bool haveThumbnail: !!core && UtilsCpp.canHaveThumbnail(filePath) && UtilsCpp.fileExists(filePath)
	property int fileSize: core ? core.fileSize : 0
	property bool isTransferring: false
	property bool isVideo: UtilsCpp.isVideo(filePath)
	property bool isImage: UtilsCpp.isImage(filePath)
	readonly property bool isMedia: isImage || isVideo || UtilsCpp.isAnimatedImage(filePath)
	readonly property int progress: fileSize > 0 && core ? Math.floor(100 * core.fileOffset / fileSize) : 0
	property url imageSource: !core ? "" : isImage ? AppIcons.fileImage : UtilsCpp.isPdf(filePath) ? AppIcons.filePdf
		: UtilsCpp.isText(filePath) ? AppIcons.fileText : AppIcons.file

	function press() {
		if (!core) return
		if (isTransferring)
			core.lCancelDownloadFile()
		else if (!core.wasDownloaded)
			core.lDownloadFile()
		else
			core.lOpenFile(received && !isMedia)
	}

	Connections {
		target: mainItem.core
		function onMsgStateChanged(state) {
			mainItem.isTransferring = state === TessaronEnums.ChatMessageState.StateFileTransferInProgress
				|| state === TessaronEnums.ChatMessageState.StateInProgress
		}
	}

	Loader {
		id: thumbnailProvider
		objectName: "fileViewLoader"
		anchors.fill: parent
		property bool hovered: false
		sourceComponent: !mainItem.core ? null : mainItem.isAnimatedImage ? animatedImage
			: mainItem.haveThumbnail ? thumbnailImage : mainItem.showAsSquare ? defaultSquareView : defaultView
	}

	OverrideCursor {
		shape: Qt.PointingHandCursor
		active: pointerArea.containsMouse
	}
	MouseArea {
		id: pointerArea
		objectName: "fileViewArea"
		anchors.fill: parent
		enabled: !!mainItem.core
		hoverEnabled: true
		acceptedButtons: Qt.LeftButton
		propagateComposedEvents: true
		cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
		onContainsMouseChanged: thumbnailProvider.hovered = containsMouse
		onPressed: mouse => {
			mouse.accepted = true
			mainItem.press()
		}
	}

	Component {
		id: animatedImage
		AnimatedImage {
			objectName: "fileViewAnimation"
			mipmap: false
			autoTransform: true
			fillMode: Image.PreserveAspectFit
			source: Utils.getUriFromSystemPath(mainItem.filePath)
			playing: status === AnimatedImage.Ready
		}
	}

	Component {
		id: thumbnailImage
		Item {
			Rectangle {
				anchors.fill: parent
				visible: image.status === Image.Loading
				color: DefaultStyle.main1_200
				opacity: 0.2
				BusyIndicator {
					anchors.centerIn: parent
					width: Utils.getSizeWithScreenRatio(20)
				}
			}
			Image {
				id: image
				objectName: "fileViewThumbnail"
				anchors.fill: parent
				source: mainItem.thumbnail
				sourceSize.width: mainItem.width
				sourceSize.height: mainItem.height
				autoTransform: true
				mipmap: false
				fillMode: mainItem.thumbnailFillMode
				visible: (mainItem.isImage || mainItem.isAnimation) && status !== Image.Loading
			}
			Rectangle {
				anchors.fill: parent
				visible: mainItem.isVideo
				color: DefaultStyle.grey_1000
				EffectImage {
					anchors.centerIn: parent
					width: Utils.getSizeWithScreenRatio(24)
					height: Utils.getSizeWithScreenRatio(24)
					imageSource: AppIcons.playFill
					colorizationColor: DefaultStyle.main2_0
				}
			}
			Image {
				anchors.fill: parent
				source: AppIcons.fileImage
				sourceSize.width: mainItem.width
				sourceSize.height: mainItem.height
				fillMode: Image.PreserveAspectFit
				visible: !mainItem.isVideo && (image.status === Image.Error || image.status === Image.Null)
			}
		}
	}

	Component {
		id: defaultSquareView
		Control.Control {
			leftPadding: Utils.getSizeWithScreenRatio(4)
			rightPadding: Utils.getSizeWithScreenRatio(4)
			topPadding: Utils.getSizeWithScreenRatio(23)
			bottomPadding: Utils.getSizeWithScreenRatio(4)
			hoverEnabled: false
			background: Rectangle {
				color: FileViewStyle.extension.background.color
				radius: FileViewStyle.extension.radius
				Rectangle {
					width: parent.width
					height: Utils.getSizeWithScreenRatio(23)
					color: DefaultStyle.main2_200
					radius: parent.radius
					EffectImage {
						anchors.centerIn: parent
						width: Utils.getSizeWithScreenRatio(14)
						height: Utils.getSizeWithScreenRatio(14)
						imageSource: mainItem.imageSource
						colorizationColor: DefaultStyle.main2_600
					}
				}
			}
			contentItem: Item {
				readonly property bool ringShown: mainItem.isTransferring && mainItem.progress !== 0
				Text {
					objectName: "fileViewName"
					anchors.fill: parent
					visible: !parent.ringShown
					text: mainItem.downloadError.length > 0 ? mainItem.downloadError
						: Utils.isolateDirection(mainItem.name)
					color: mainItem.downloadError.length > 0 ? DefaultStyle.danger_500_main : DefaultStyle.main2_600
					wrapMode: Text.WrapAnywhere
					maximumLineCount: 2
					elide: Text.ElideRight
					horizontalAlignment: Text.AlignHCenter
					verticalAlignment: Text.AlignVCenter
					font.pixelSize: Typography.f1.pixelSize
					font.weight: Typography.f1l.weight
				}
				Text {
					objectName: "fileViewSize"
					anchors.right: parent.right
					anchors.bottom: parent.bottom
					visible: !parent.ringShown
					text: Utils.formatSize(mainItem.fileSize)
					font: Typography.f1l
				}
				RoundProgressBar {
					objectName: "fileViewProgress"
					anchors.centerIn: parent
					visible: parent.ringShown
					from: 0
					to: 100
					value: mainItem.progress
				}
				Rectangle {
					anchors.fill: parent
					visible: thumbnailProvider.hovered && !mainItem.wasDownloaded
					color: DefaultStyle.grey_0
					opacity: 0.5
				}
				EffectImage {
					objectName: "fileViewDownloadHint"
					anchors.centerIn: parent
					visible: thumbnailProvider.hovered && !mainItem.wasDownloaded
					width: Utils.getSizeWithScreenRatio(24)
					height: Utils.getSizeWithScreenRatio(24)
					imageSource: AppIcons.download
					colorizationColor: DefaultStyle.main2_600
				}
			}
		}
	}

	Component {
		id: defaultView
		Control.Control {
			rightPadding: Utils.getSizeWithScreenRatio(17)
			background: Rectangle {
				color: DefaultStyle.grey_100
				radius: Utils.getSizeWithScreenRatio(10)
			}
			contentItem: Row {
				spacing: Utils.getSizeWithScreenRatio(16)
				Rectangle {
					width: Utils.getSizeWithScreenRatio(58)
					height: mainItem.height
					color: DefaultStyle.main2_200
					radius: Utils.getSizeWithScreenRatio(10)
					EffectImage {
						anchors.centerIn: parent
						width: Utils.getSizeWithScreenRatio(22)
						height: Utils.getSizeWithScreenRatio(22)
						imageSource: mainItem.imageSource
						colorizationColor: DefaultStyle.main2_600
					}
				}
				Column {
					anchors.verticalCenter: parent.verticalCenter
					width: mainItem.width - Utils.getSizeWithScreenRatio(58 + 16 + 17)
					spacing: Utils.getSizeWithScreenRatio(1)
					Text {
						width: parent.width
						text: Utils.isolateDirection(mainItem.name)
						font.pixelSize: Typography.p2.pixelSize
						font.weight: Typography.p2.weight
					}
					Text {
						objectName: "fileViewListError"
						width: parent.width
						text: mainItem.downloadError.length > 0 ? mainItem.downloadError : mainItem.fileSize
						color: mainItem.downloadError.length > 0 ? DefaultStyle.danger_500_main : DefaultStyle.main2_600
						font.pixelSize: Typography.p4.pixelSize
						font.weight: Typography.p4.weight
					}
				}
			}
		}
	}
}
