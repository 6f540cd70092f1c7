import QtQuick
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The round picture of an account, or the initials of its display name while it has none. Used by the account
// switcher's rows and the top bar's avatar button.
Rectangle {
	id: mainItem

	property var account
	readonly property var core: account ? account.core : null
	readonly property string pictureUri: core ? core.pictureUri : ""

	radius: width / 2
	color: DefaultStyle.main2_200
	clip: true

	Text {
		objectName: "initials"
		anchors.centerIn: parent
		visible: picture.status !== Image.Ready
		text: !mainItem.core ? "" : UtilsCpp.getInitials(mainItem.core.displayName.length > 0 ? mainItem.core.displayName
			: UtilsCpp.getUsername(mainItem.core.identityAddress))
		color: DefaultStyle.main2_600
		font.pixelSize: mainItem.height * 0.36
		font.weight: Typography.h4.weight
	}
	Image {
		id: picture
		anchors.fill: parent
		source: mainItem.pictureUri
		sourceSize.width: width
		sourceSize.height: height
		fillMode: Image.PreserveAspectCrop
	}
}
