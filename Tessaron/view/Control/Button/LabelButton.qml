import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// A round grey icon button above its caption: the action rows of the contact page, call history and
// conversation details.
ColumnLayout {
	id: mainItem

	property string label: ""
	property alias button: button
	property alias text: caption

	signal clicked

	spacing: Utils.getSizeWithScreenRatio(8)

	Button {
		id: button
		Layout.alignment: Qt.AlignHCenter
		Layout.preferredWidth: Utils.getSizeWithScreenRatio(56)
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(56)
		padding: Utils.getSizeWithScreenRatio(16)
		radius: Utils.getSizeWithScreenRatio(40)
		style: ButtonStyle.grey()
		contentImageColor: DefaultStyle.main2_600
		Accessible.name: mainItem.label
		onClicked: mainItem.clicked()
	}
	Text {
		id: caption
		Layout.alignment: Qt.AlignHCenter
		text: mainItem.label
		font.pixelSize: Typography.p1.pixelSize
		font.weight: Typography.p1.weight
	}
}
