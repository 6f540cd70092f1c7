import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The name and address of an account on two lines; an empty line gives its room to the other.
ColumnLayout {
	id: mainItem

	property var account: null
	property string topText: account && account.core ? account.core.displayName : ""
	property string bottomText: !account || !account.core ? "" : SettingsCpp.hideSipAddresses
		? UtilsCpp.getUsername(account.core.identityAddress) : account.core.identityAddress

	spacing: 0
	width: topLine.implicitWidth

	Text {
		id: topLine
		objectName: "displayName"
		visible: text.length > 0
		Layout.fillWidth: true
		Layout.fillHeight: true
		text: mainItem.topText
		maximumLineCount: 1
		wrapMode: Text.WrapAnywhere
		elide: Text.ElideRight
		verticalAlignment: bottomLine.visible ? Text.AlignBottom : Text.AlignVCenter
		color: DefaultStyle.main2_700
		font.pixelSize: Typography.p1.pixelSize
		font.weight: Typography.p1.weight
	}
	Text {
		id: bottomLine
		objectName: "identityAddress"
		visible: text.length > 0
		Layout.fillWidth: true
		Layout.fillHeight: true
		text: mainItem.bottomText
		maximumLineCount: 1
		wrapMode: Text.WrapAnywhere
		elide: Text.ElideRight
		verticalAlignment: topLine.visible ? Text.AlignTop : Text.AlignVCenter
		color: DefaultStyle.main2_400
		font.pixelSize: Utils.getSizeWithScreenRatio(12)
		font.weight: Utils.getSizeWithScreenRatio(300)
	}
}
