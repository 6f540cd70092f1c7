import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The first-launch introduction: three slides on the application, "Skip" and "Next" (then "Start"). Leaving it
// either way asks the main window for the login page.
LoginLayout {
	id: mainItem

	readonly property var slides: [{
			"title": applicationName,
			"text": qsTr("welcome_page_1_message")
		}, {
			"title": qsTr("welcome_page_2_title"),
			"text": qsTr("welcome_page_2_message")
		}, {
			"title": qsTr("welcome_page_3_title"),
			"text": qsTr("welcome_page_3_message")
		}]
	readonly property bool onLastSlide: carousel.currentIndex >= carousel.itemsCount - 1

	signal startButtonPressed

	titleContent: [
		Text {
			id: welcome
			Layout.alignment: Qt.AlignVCenter
			Layout.leftMargin: Utils.getSizeWithScreenRatio(132)
			text: qsTr("welcome_page_title")
			color: DefaultStyle.main2_800
			font.pixelSize: Utils.getSizeWithScreenRatio(96)
			font.weight: Typography.h4.weight
			scaleLettersFactor: 1.1
		},
		Text {
			Layout.alignment: Qt.AlignBottom
			Layout.leftMargin: Utils.getSizeWithScreenRatio(29)
			Layout.bottomMargin: Utils.getSizeWithScreenRatio(19)
			text: qsTr("welcome_page_subtitle").arg(applicationName)
			color: DefaultStyle.main2_800
			font.pixelSize: Typography.h1.pixelSize
			font.weight: Typography.h1.weight
			scaleLettersFactor: 1.1
		},
		Item {
			Layout.fillWidth: true
		},
		SmallButton {
			objectName: "skipButton"
			visible: !mainItem.onLastSlide
			Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
			Layout.rightMargin: Utils.getSizeWithScreenRatio(50)
			style: ButtonStyle.noBackground()
			underline: true
			text: qsTr("welcome_carousel_skip")
			onClicked: {
				console.debug("[WelcomePage] User: Click skip")
				mainItem.startButtonPressed()
			}
		}
	]

	centerContent: [
		ColumnLayout {
			anchors.left: parent.left
			anchors.top: parent.top
			anchors.leftMargin: Utils.getSizeWithScreenRatio(308)
			anchors.topMargin: Utils.getSizeWithScreenRatio(166)
			spacing: Utils.getSizeWithScreenRatio(76)
			RowLayout {
				spacing: Utils.getSizeWithScreenRatio(76)
				Image {
					id: carouselImg
					objectName: "carouselImg"
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(153)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(156)
					fillMode: Image.PreserveAspectFit
					source: carousel.currentIndex === 0 ? AppIcons.welcomeTessaronLogo : carousel.currentIndex === 1
						? AppIcons.welcomeLock : AppIcons.welcomeOpenSource
				}
				Carousel {
					id: carousel
					objectName: "carousel"
					Layout.leftMargin: Utils.getSizeWithScreenRatio(76)
					itemsCount: mainItem.slides.length
					itemsList: Repeater {
						model: mainItem.slides
						ColumnLayout {
							required property var modelData
							spacing: Utils.getSizeWithScreenRatio(10)
							Text {
								objectName: "slideTitle"
								text: modelData.title
								textFormat: Text.RichText
								font.pixelSize: Typography.h2.pixelSize
								font.weight: Typography.h2.weight
							}
							Text {
								Layout.maximumWidth: Utils.getSizeWithScreenRatio(361)
								text: modelData.text
								textFormat: Text.RichText
								wrapMode: Text.WordWrap
								font.pixelSize: Typography.p1.pixelSize
								font.weight: Typography.p1.weight
							}
						}
					}
				}
			}
			BigButton {
				objectName: "nextButton"
				Layout.leftMargin: Utils.getSizeWithScreenRatio(509)
				style: ButtonStyle.main()
				text: mainItem.onLastSlide ? qsTr("start") : qsTr("next")
				onClicked: {
					if (mainItem.onLastSlide)
						mainItem.startButtonPressed()
					else
						carousel.goToSlide(carousel.currentIndex + 1)
				}
			}
		}
	]
}
