import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The modal busy card a window shows while a longer operation runs: a turning indicator, one line of text and,
// when asked for, a Cancel button that calls back the code that opened it. Only that code or Cancel closes it.
Popup {
	id: mainItem

	property string text: ""
	property bool cancelButtonVisible: false
	property var callback

	modal: true
	closePolicy: Control.Popup.NoAutoClose
	anchors.centerIn: parent
	padding: Utils.getSizeWithScreenRatio(20)
	underlineColor: DefaultStyle.main1_500_main
	radius: Utils.getSizeWithScreenRatio(15)

	contentItem: ColumnLayout {
		spacing: Utils.getSizeWithScreenRatio(15)
		BusyIndicator {
			width: Utils.getSizeWithScreenRatio(33)
			height: Utils.getSizeWithScreenRatio(33)
			Layout.preferredWidth: width
			Layout.preferredHeight: height
			Layout.alignment: Qt.AlignHCenter
		}
		Text {
			objectName: "text"
			Layout.fillWidth: true
			Layout.fillHeight: true
			text: mainItem.text
			font.pixelSize: Utils.getSizeWithScreenRatio(14)
		}
		MediumButton {
			objectName: "cancelButton"
			Layout.alignment: Qt.AlignHCenter
			visible: mainItem.cancelButtonVisible
			text: qsTr("cancel")
			style: ButtonStyle.main()
			onClicked: {
				if (mainItem.callback)
					mainItem.callback()
				mainItem.close()
			}
		}
	}
}
