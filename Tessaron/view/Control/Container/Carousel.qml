import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// One slide at a time above a row of dots, with a wider marker over the dot of the slide shown. Changing the slide
// (a dot, or goToSlide) fades the new one in while it slides in from the side of travel.
ColumnLayout {
	id: mainItem

	required property list<Item> itemsList
	// The number of slides: a repeater given as the slides counts among the stack's children.
	required property int itemsCount
	readonly property int currentIndex: carouselStackLayout.currentIndex
	readonly property var currentItem: dotsRepeater.count > currentIndex && currentIndex >= 0
		? dotsRepeater.itemAt(currentIndex) : null

	function goToSlide(index) {
		carouselStackLayout.goToSlideAtIndex(index)
	}

	spacing: Utils.getSizeWithScreenRatio(61)

	StackLayout {
		id: carouselStackLayout

		property int previousIndex: currentIndex

		function goToSlideAtIndex(index) {
			previousIndex = currentIndex
			if (index === currentIndex)
				return
			currentIndex = index
			var slide = slideAt(index)
			if (!slide)
				return
			var animation = crossFader.createObject(mainItem, {
				"target": slide,
				"mirrored": previousIndex > index
			})
			animation.restart()
		}
		// The slides only: a repeater standing for them is not one.
		function slideAt(index) {
			var slides = []
			for (var i = 0; i < children.length; ++i) {
				if (!(children[i] instanceof Repeater))
					slides.push(children[i])
			}
			return slides[index]
		}

		data: mainItem.itemsList
	}
	Item {
		id: dotsHolder
		Rectangle {
			id: currentIndicator
			objectName: "currentIndicator"
			z: 1
			width: Utils.getSizeWithScreenRatio(13)
			height: Utils.getSizeWithScreenRatio(8)
			radius: Utils.getSizeWithScreenRatio(30)
			color: DefaultStyle.main1_500_main
			x: mainItem.currentItem ? mainItem.currentItem.x - width / 2 + mainItem.currentItem.width / 2 : 0
			Behavior on x {
				NumberAnimation {
					duration: 100
				}
			}
		}
		RowLayout {
			id: carouselButtonsLayout
			anchors.left: parent.left
			spacing: Utils.getSizeWithScreenRatio(7.5)
			Repeater {
				id: dotsRepeater
				model: mainItem.itemsCount
				Button {
					required property int index
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(8)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(8)
					padding: 0
					background: Rectangle {
						color: DefaultStyle.main2_200
						radius: Utils.getSizeWithScreenRatio(30)
					}
					onClicked: mainItem.goToSlide(index)
				}
			}
			Item {
				Layout.fillWidth: true
			}
		}
	}

	Component {
		id: crossFader
		ParallelAnimation {
			id: crossFade
			property Item target
			property bool mirrored: false
			NumberAnimation {
				target: crossFade.target
				property: "opacity"
				from: 0
				to: 1
				duration: 300
			}
			XAnimator {
				target: crossFade.target
				from: (crossFade.mirrored ? -1 : 1) * crossFade.target.width / 3
				to: 0
				duration: 300
				easing.type: Easing.OutCubic
			}
		}
	}
}
