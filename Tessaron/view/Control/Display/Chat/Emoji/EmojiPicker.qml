import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// Chooses one emoji: a search row with the category icons, the emojis by category (or the search results), and
// the skin tones. A chosen emoji is inserted at the editor's cursor when an editor is given, and reported.
ColumnLayout {
	id: mainItem

	property var editor
	property EmojiModel model: EmojiModel {
		iconsPath: "image://emoji/emojiSvgs/"
		iconsType: ".svg"
	}
	property var categories: ["Smileys & Emotion", "People & Body", "Animals & Nature", "Food & Drink", "Activities",
		"Travel & Places", "Objects", "Symbols", "Flags"]
	// The icon of each category, plain and (with "-blue") highlighted.
	readonly property var categoryIcons: ["emoji-smiley", "emoji-people", "emoji-animal", "emoji-food",
		"emoji-activity", "emoji-travel", "emoji-object", "emoji-symbol", "emoji-flag"]
	// The addresses of the pictures found.
	property var searchModel: []
	property bool searchMode: false
	property int skinColor: -1
	readonly property var skinSwatches: ["#ffb84d", "#ffdab3", "#d2a479", "#ac7139", "#734b26", "#26190d"]

	signal emojiClicked(string emoji)

	function changeSkinColor(index) {
		if (index === skinColors.current) return
		skinColors.previous = skinColors.current
		skinColors.current = index
		skinColor = index
	}
	function refreshSearchModel() {
		searchModel = searchField.text.length > 0 ? model.search(searchField.text, skinColor) : []
	}
	function openSearch(text) {
		searchMode = true
		searchField.widthSize = topRow.width - Utils.getSizeWithScreenRatio(25)
		list.model = 1
		if (text !== undefined) searchField.text = text
		searchField.forceActiveFocus()
	}
	function clearSearchField() {
		searchMode = false
		searchField.widthSize = 0
		list.model = categories
		searchField.clear()
	}
	function choose(path) {
		const characters = Utils.codepointFromFilename(UtilsCpp.getFilename(path))
		if (editor) editor.insert(editor.cursorPosition, characters)
		emojiClicked(characters)
	}
	function showCategory(index) {
		cateIcons.current = index
		list.positionViewAtIndex(index, ListView.Beginning)
	}

	spacing: 0
	Keys.onPressed: event => {
		if (!searchMode && event.text.length > 0 && event.text.trim().length > 0) {
			openSearch(event.text)
			event.accepted = true
		}
	}

	RowLayout {
		id: topRow
		Layout.preferredWidth: mainItem.width - Utils.getSizeWithScreenRatio(15)
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(35)
		Layout.leftMargin: Utils.getSizeWithScreenRatio(5)
		Layout.alignment: Qt.AlignHCenter
		clip: true
		spacing: searchField.widthSize > 0 ? Utils.getSizeWithScreenRatio(7) : Utils.getSizeWithScreenRatio(17)

		Image {
			objectName: "emojiSearchIcon"
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(21)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(21)
			visible: !mainItem.searchMode
			source: "image://emoji/icons/search.svg"
			sourceSize.width: width
			sourceSize.height: height
			MouseArea {
				anchors.fill: parent
				cursorShape: Qt.PointingHandCursor
				onClicked: mainItem.openSearch()
			}
		}
		Image {
			objectName: "emojiCloseIcon"
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(21)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(21)
			visible: mainItem.searchMode
			source: "image://emoji/icons/close.svg"
			sourceSize.width: width
			sourceSize.height: height
			MouseArea {
				anchors.fill: parent
				cursorShape: Qt.PointingHandCursor
				onClicked: mainItem.clearSearchField()
			}
		}
		Control.TextField {
			id: searchField
			objectName: "emojiSearchField"
			property int widthSize: 0
			Layout.preferredWidth: widthSize
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(28)
			visible: widthSize > 0
			placeholderText: "Search Emoji"
			color: DefaultStyle.main2_700
			background: Rectangle {
				radius: Utils.getSizeWithScreenRatio(10)
				border.color: DefaultStyle.main1_500_main
				color: DefaultStyle.grey_0
			}
			Behavior on widthSize {
				NumberAnimation {
					duration: 400
				}
			}
			onTextChanged: mainItem.refreshSearchModel()
		}
		Repeater {
			id: cateIcons
			property int current: 0
			model: mainItem.categoryIcons
			delegate: Image {
				required property string modelData
				required property int index
				objectName: "emojiCategoryIcon" + index
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
				source: "image://emoji/icons/" + modelData + (cateIcons.current === index ? "-blue" : "") + ".svg"
				sourceSize.width: width
				sourceSize.height: height
				MouseArea {
					anchors.fill: parent
					cursorShape: Qt.PointingHandCursor
					onClicked: mainItem.showCategory(index)
				}
			}
		}
	}
	ListView {
		id: list
		objectName: "emojiList"
		Layout.fillWidth: true
		Layout.fillHeight: true
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(250)
		Layout.topMargin: Utils.getSizeWithScreenRatio(7)
		Layout.bottomMargin: Utils.getSizeWithScreenRatio(7)
		Layout.leftMargin: Utils.getSizeWithScreenRatio(12)
		clip: true
		spacing: Utils.getSizeWithScreenRatio(30)
		model: mainItem.categories
		onContentYChanged: {
			if (mainItem.searchMode) return
			const section = indexAt(0, contentY + 15)
			if (section >= 0 && section !== cateIcons.current) cateIcons.current = section
		}
		delegate: GridLayout {
			id: section
			required property var modelData
			required property int index
			readonly property string category: mainItem.searchMode ? "" : modelData
			width: list.width
			columns: Math.max(Math.round(list.width / Utils.getSizeWithScreenRatio(50)), 1)
			columnSpacing: Utils.getSizeWithScreenRatio(5)
			Text {
				Layout.columnSpan: section.columns
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
				Layout.bottomMargin: Utils.getSizeWithScreenRatio(8)
				leftPadding: Utils.getSizeWithScreenRatio(6)
				text: mainItem.searchMode ? "Search Result" : section.category
				color: DefaultStyle.main2_500_main
				font.pixelSize: Utils.getSizeWithScreenRatio(15)
			}
			Repeater {
				model: mainItem.searchMode ? mainItem.searchModel : mainItem.model.count(section.category)
				delegate: Rectangle {
					id: cell
					required property var modelData
					required property int index
					readonly property string path: mainItem.searchMode ? modelData
						: mainItem.model.path(section.category, index,
							section.category === "People & Body" ? mainItem.skinColor : -1)
					objectName: "emojiCell"
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(40)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(40)
					radius: width / 2
					color: cellArea.containsMouse ? DefaultStyle.grey_200 : DefaultStyle.grey_0
					Image {
						anchors.centerIn: parent
						width: Utils.getSizeWithScreenRatio(30)
						height: Utils.getSizeWithScreenRatio(30)
						sourceSize.width: width
						sourceSize.height: height
						source: cell.path
						asynchronous: true
					}
					MouseArea {
						id: cellArea
						anchors.fill: parent
						hoverEnabled: true
						cursorShape: Qt.PointingHandCursor
						onClicked: mainItem.choose(cell.path)
					}
				}
			}
		}
	}
	Row {
		id: skinColors
		property int current: -1
		// The tone chosen before the current one, drawn a little smaller than the never chosen ones.
		property int previous: -2
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(35)
		Layout.alignment: Qt.AlignHCenter
		spacing: 10
		Repeater {
			model: mainItem.skinSwatches
			delegate: Rectangle {
				required property string modelData
				required property int index
				objectName: "skinSwatch" + index
				width: Utils.getSizeWithScreenRatio(30)
				height: Utils.getSizeWithScreenRatio(30)
				radius: width / 2
				color: modelData
				scale: skinColors.current === index - 1 ? 1 : skinColors.previous === index - 1 ? 0.6 : 0.65
				Behavior on scale {
					NumberAnimation {
						duration: 100
					}
				}
				MouseArea {
					anchors.fill: parent
					cursorShape: Qt.PointingHandCursor
					onClicked: {
						mainItem.changeSkinColor(index - 1)
						if (mainItem.searchMode) mainItem.refreshSearchModel()
					}
				}
			}
		}
	}
}
