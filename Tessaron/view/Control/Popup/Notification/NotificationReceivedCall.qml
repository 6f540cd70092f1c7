import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The window that announces an incoming call: the caller's name and avatar, a green button that answers without
// video (and brings up the call window) and a red one that declines. It closes itself as soon as the call stops
// ringing, whoever made it stop; the notifier removes it after thirty seconds otherwise.
Notification {
	id: mainItem

	readonly property var call: notificationData && notificationData.call ? notificationData.call : null
	// The call's name follows the look-up of the caller in the remote directories.
	readonly property var displayName: call && call.core && call.core.remoteName ? call.core.remoteName
		: notificationData ? notificationData.displayName : undefined
	property var state: call && call.core ? call.core.state : undefined
	property var status: call && call.core ? call.core.status : undefined

	radius: Utils.getSizeWithScreenRatio(16)
	overriddenWidth: Utils.getSizeWithScreenRatio(320)
	// The popup's own height: its placed height depends on the window, whose height this is.
	overriddenHeight: popup.implicitHeight

	onStateChanged: {
		if (state !== undefined && state !== TessaronEnums.CallState.IncomingReceived)
			close()
	}
	onStatusChanged: console.debug("status", status)

	Popup {
		id: popup
		anchors.centerIn: parent
		visible: mainItem.visible
		padding: Utils.getSizeWithScreenRatio(24)
		background: Item {}

		contentItem: ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(16)
			ColumnLayout {
				Layout.alignment: Qt.AlignHCenter
				spacing: Utils.getSizeWithScreenRatio(4)
				Text {
					Layout.alignment: Qt.AlignHCenter
					text: qsTr("call_audio_incoming")
					color: DefaultStyle.dashboardTextSecondary
					font.pixelSize: Utils.getSizeWithScreenRatio(13)
					font.weight: Typography.b3.weight
				}
				Text {
					objectName: "displayName"
					Layout.alignment: Qt.AlignHCenter
					Layout.fillWidth: true
					Layout.maximumWidth: mainItem.overriddenWidth - popup.leftPadding - popup.rightPadding
					text: mainItem.displayName || ""
					horizontalAlignment: Text.AlignHCenter
					maximumLineCount: 1
					color: DefaultStyle.dashboardTextPrimary
					font.pixelSize: Utils.getSizeWithScreenRatio(18)
					font.weight: Typography.b1.weight
				}
			}
			// The avatar belongs to the contacts interface, reached by its address: a window whose avatar cannot
			// load still announces the call.
			Loader {
				objectName: "avatarLoader"
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(72)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(72)
				Layout.alignment: Qt.AlignHCenter
				source: "qrc:/qt/qml/Tessaron/view/Control/Display/Contact/Avatar.qml"
				onLoaded: {
					item.call = Qt.binding(() => mainItem.call)
					item.displayNameVal = Qt.binding(() => mainItem.displayName || "")
					item.isConference = Qt.binding(() => !!mainItem.call && !!mainItem.call.core
						&& mainItem.call.core.isConference)
					item.secured = Qt.binding(() => item.securityLevel
						=== TessaronEnums.SecurityLevel.EndToEndEncryptedAndVerified)
				}
			}
			RowLayout {
				Layout.alignment: Qt.AlignHCenter
				spacing: Utils.getSizeWithScreenRatio(24)
				component CallButton: Button {
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(52)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(52)
					icon.width: Utils.getSizeWithScreenRatio(22)
					icon.height: Utils.getSizeWithScreenRatio(22)
					asynchronous: false
					Accessible.name: ToolTip.text
				}
				CallButton {
					objectName: "acceptButton"
					style: ButtonStyle.phoneGreen()
					ToolTip.text: qsTr("dialog_accept")
					onClicked: {
						console.debug("[NotificationReceivedCall] Accept click")
						UtilsCpp.openCallsWindow(mainItem.call)
						mainItem.call.core.lAccept(false)
					}
				}
				CallButton {
					objectName: "declineButton"
					style: ButtonStyle.phoneRed()
					ToolTip.text: qsTr("dialog_deny")
					onClicked: {
						console.debug("[NotificationReceivedCall] Decline click")
						mainItem.call.core.lDecline()
					}
				}
			}
		}
	}
}
