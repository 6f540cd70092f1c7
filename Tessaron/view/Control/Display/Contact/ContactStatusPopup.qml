import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The status pill of an account card: the registration state while the account is not registered, its presence
// once it is (an account that publishes none stays on its registration state). Pressed while it shows the presence,
// it opens the presence chooser, which gives way to the note editor on demand. It works on the `account` of the card
// that holds it (the card's id is mainItem).
PopupButton {
	id: statusPopup

	property bool editCustomStatus: false
	readonly property var core: mainItem.account ? mainItem.account.core : null
	readonly property bool isRegistered: !!core && core.registrationState === TessaronEnums.RegistrationState.Ok
	readonly property bool showsPresence: isRegistered && core.publishEnabled

	// As wide as its row: the state's word stays on one line in every language and screen scale.
	width: stateRow.implicitWidth
	height: Utils.getSizeWithScreenRatio(24)
	enabled: showsPresence
	onEnabledChanged: if (!enabled) close()

	contentItem: Rectangle {
		color: DefaultStyle.main2_200
		radius: Utils.getSizeWithScreenRatio(15)
		RowLayout {
			id: stateRow
			anchors.fill: parent
			Image {
				id: stateIcon
				objectName: "stateIcon"
				Layout.leftMargin: Utils.getSizeWithScreenRatio(8)
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(11)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(11)
				sourceSize.width: Utils.getSizeWithScreenRatio(11)
				sourceSize.height: Utils.getSizeWithScreenRatio(11)
				smooth: false
				source: !statusPopup.core ? "" : statusPopup.showsPresence ? statusPopup.core.presenceIcon
					: statusPopup.core.registrationIcon
				RotationAnimation on rotation {
					running: !!statusPopup.core
						&& statusPopup.core.registrationState === TessaronEnums.RegistrationState.Progress
					direction: RotationAnimation.Clockwise
					from: 0
					to: 360
					loops: Animation.Infinite
					duration: 10000
					onRunningChanged: if (!running) stateIcon.rotation = 0
				}
			}
			Text {
				id: label
				objectName: "stateLabel"
				visible: !!statusPopup.core
				Layout.fillWidth: true
				horizontalAlignment: Text.AlignHCenter
				verticalAlignment: Text.AlignVCenter
				wrapMode: Text.NoWrap
				text: !statusPopup.core ? "" : statusPopup.showsPresence ? statusPopup.core.presenceStatus
					: statusPopup.core.humaneReadableRegistrationState
				color: !statusPopup.core ? DefaultStyle.main2_600 : statusPopup.showsPresence
					? statusPopup.core.presenceColor : statusPopup.core.registrationColor
				font.pixelSize: Utils.getSizeWithScreenRatio(12)
				font.weight: Utils.getSizeWithScreenRatio(300)
			}
			EffectImage {
				Layout.rightMargin: Utils.getSizeWithScreenRatio(8)
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(14)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
				imageSource: AppIcons.downArrow
				fillMode: Image.PreserveAspectFit
				colorizationColor: DefaultStyle.main2_600
			}
		}
	}
	popup.contentItem: Rectangle {
		implicitWidth: Utils.getSizeWithScreenRatio(280)
		implicitHeight: Utils.getSizeWithScreenRatio(20) + (statusPopup.editCustomStatus
			? Utils.getSizeWithScreenRatio(240) : presenceChooser.implicitHeight)
		Presence {
			id: presenceChooser
			objectName: "presenceChooser"
			anchors.fill: parent
			anchors.margins: Utils.getSizeWithScreenRatio(20)
			visible: !statusPopup.editCustomStatus
			accountGui: mainItem.account
			onSetCustomStatusClicked: statusPopup.editCustomStatus = true
			onIsSet: statusPopup.close()
		}
		PresenceSetCustomStatus {
			objectName: "noteEditor"
			width: parent.width - 2 * Utils.getSizeWithScreenRatio(20)
			height: parent.height - 2 * Utils.getSizeWithScreenRatio(20)
			visible: statusPopup.editCustomStatus
			accountGui: mainItem.account
			onIsSet: statusPopup.close()
			onVisibleChanged: if (!visible) statusPopup.editCustomStatus = false
		}
	}
}
