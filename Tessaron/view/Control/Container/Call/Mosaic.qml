import QtQuick
import QtQuick.Layouts
import QtQml.Models

// A grid of equal square cells for a number of items: the rows and columns that give the largest cells (the most
// nearly square arrangement among equal ones), centred in the area.
ColumnLayout {
	id: mainItem

	property alias delegateModel: grid.model
	property alias cellWidth: grid.cellWidth
	property alias cellHeight: grid.cellHeight
	property alias margins: grid.margin
	readonly property alias rows: grid.rows
	readonly property alias columns: grid.columns

	// [rows, columns] for n items in this area.
	function getBestLayout(itemCount) {
		var width = mainItem.width - grid.margin
		var height = mainItem.height - grid.margin
		var bestSize = 0
		var bestRows = 1
		var bestColumns = 1
		if (itemCount <= 0 || width <= 0 || height <= 0) return [1, 1]
		for (var rows = 1; rows <= itemCount; ++rows) {
			for (var columns = itemCount; columns >= 1; --columns) {
				if (rows * columns < itemCount) continue
				var size = Math.min(width / columns, height / rows)
				if (size > bestSize || (size === bestSize
						&& Math.abs(rows - columns) < Math.abs(bestRows - bestColumns))) {
					bestSize = size
					bestRows = rows
					bestColumns = columns
				}
			}
		}
		return [bestRows, bestColumns]
	}
	function updateLayout() {
		var layout = getBestLayout(grid.itemCount)
		if (grid.rows !== layout[0]) grid.rows = layout[0]
		if (grid.columns !== layout[1]) grid.columns = layout[1]
	}
	function updateCells() {
		cellWidth = Math.min(grid.computedWidth, grid.computedHeight)
		cellHeight = Math.min(grid.computedWidth, grid.computedHeight)
	}

	spacing: 0
	onWidthChanged: updateLayout()
	onHeightChanged: updateLayout()

	GridView {
		id: grid
		objectName: "mosaicGrid"
		property real margin: 10
		property int itemCount: model && model.count ? model.count : model && model.length ? model.length : 0
		property int columns: 1
		property int rows: 1
		property real computedWidth: (mainItem.width - margin) / columns
		property real computedHeight: (mainItem.height - margin) / rows

		Layout.alignment: Qt.AlignCenter
		Layout.preferredWidth: cellWidth * columns
		Layout.preferredHeight: cellHeight * rows
		interactive: false
		flow: GridView.FlowLeftToRight
		model: DelegateModel {}
		cellWidth: Math.min(computedWidth, computedHeight)
		cellHeight: Math.min(computedWidth, computedHeight)
		onItemCountChanged: mainItem.updateLayout()
		onCountChanged: mainItem.updateLayout()
		onComputedWidthChanged: Qt.callLater(mainItem.updateCells)
		onComputedHeightChanged: Qt.callLater(mainItem.updateCells)
	}
}
