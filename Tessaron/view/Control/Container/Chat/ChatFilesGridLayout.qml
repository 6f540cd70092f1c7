import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The files of a message as square cards, in the fewest rows, then the fewest empty cells, at most `maxWidth` wide.
GridLayout {
	id: mainItem

	property var proxyModel: null
	property bool received: true
	property int itemCount: repeater.count
	property int itemWidth: Utils.getSizeWithScreenRatio(95)
	property real maxWidth: Utils.getSizeWithScreenRatio(3 * 105)
	property int optimalColumns: bestColumns(Math.floor(maxWidth / itemWidth), itemCount)

	// Columns from the widest down: the fewest rows win, then the fewest empty cells; a tie keeps the wider grid.
	function bestColumns(maxColumns, count) {
		let best = 1, fewestRows = Infinity, fewestEmpty = Infinity
		for (let columns = maxColumns; columns >= 1; --columns) {
			const rows = Math.ceil(count / columns), empty = columns * rows - count
			if (rows < fewestRows || (rows === fewestRows && empty < fewestEmpty)) {
				best = columns
				fewestRows = rows
				fewestEmpty = empty
			}
		}
		return best
	}

	columns: optimalColumns

	Repeater {
		id: repeater
		model: mainItem.proxyModel
		delegate: FileView {
			required property var modelData
			contentGui: modelData
			received: mainItem.received
			visible: !!modelData
			Layout.preferredWidth: mainItem.itemWidth
			Layout.preferredHeight: mainItem.itemWidth
			width: mainItem.itemWidth
			height: mainItem.itemWidth
		}
	}
}
