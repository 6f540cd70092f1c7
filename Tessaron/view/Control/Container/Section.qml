import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// A column of its user's items closed by a thin separator line: the blocks of the meeting page and form.
ColumnLayout {
	id: mainItem

	property alias content: contentColumn.data
	property alias contentLayout: contentColumn

	spacing: Utils.getSizeWithScreenRatio(15)

	ColumnLayout {
		id: contentColumn
		spacing: Utils.getSizeWithScreenRatio(8)
	}
	Rectangle {
		objectName: "separator"
		Layout.fillWidth: true
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
		color: DefaultStyle.main2_200
	}
}
