import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// Sandbox: the containers, forms and tab bars of the module in one window, and buttons that open each popup and
// dialog (toasts, loading popup, question box, authentication and ZRTP dialogs) over it.
Window {
	id: mainWindow

	width: 1500
	height: 1000
	visible: true
	color: DefaultStyle.grey_0
	title: "Containers"

	// Opens one of the popups of the sandbox by name.
	function openPopup(name) {
		switch (name) {
		case "toast":
			toast.isSuccess = true
			toast.open()
			break
		case "errorToast":
			errorToast.open()
			break
		case "loading":
			loading.open()
			break
		case "dialog":
			dialog.open()
			break
		case "authentication":
			authentication.open()
			break
		case "zrtp":
			zrtp.securityError = false
			zrtp.open()
			break
		case "zrtpAlert":
			zrtp.securityError = true
			zrtp.open()
			break
		}
	}

	QtObject {
		id: sampleCall
		property QtObject core: QtObject {
			property string localToken: "AB"
			property var remoteTokens: ["X9", "AB", "M7", "T3"]
			property bool tokenVerified: false
			property bool isMismatch: false
			function lCheckAuthenticationTokenSelected(token) {
				console.info("check", token)
			}
			function lSkipZrtpAuthentication() {}
			function lTerminate() {}
		}
	}
	QtObject {
		id: sampleAccount
		property QtObject core: QtObject {
			property int unreadCallNotifications: 3
			property int unreadMessageNotifications: 12
			function lRefreshNotifications() {}
		}
	}

	RowLayout {
		anchors.fill: parent
		spacing: 30

		VerticalTabBar {
			id: tabBar
			objectName: "verticalTabBar"
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(82)
			Layout.fillHeight: true
			defaultAccount: sampleAccount
			model: [
				{ icon: AppIcons.phone, selectedIcon: AppIcons.phoneSelected, label: qsTr("bottom_navigation_calls_label") },
				{ icon: AppIcons.adressBook, selectedIcon: AppIcons.adressBookSelected,
					label: qsTr("bottom_navigation_contacts_label") },
				{ icon: AppIcons.chatTeardropText, selectedIcon: AppIcons.chatTeardropTextSelected,
					label: qsTr("bottom_navigation_conversations_label") },
				{ icon: AppIcons.videoconference, selectedIcon: AppIcons.videoconferenceSelected,
					label: qsTr("bottom_navigation_meetings_label") }
			]
			Component.onCompleted: {
				initButtons()
				updateVisibleCount()
			}
		}
		ColumnLayout {
			Layout.alignment: Qt.AlignTop
			Layout.topMargin: 20
			Layout.preferredWidth: 420
			spacing: 20
			TabBar {
				objectName: "tabBar"
				Layout.fillWidth: true
				spacing: 40
				capitalization: Font.MixedCase
				model: ["Register with a phone number", "Register with email"]
			}
			LoginForm {}
			Section {
				Layout.fillWidth: true
				content: Text {
					text: "A section of a meeting page"
					font.pixelSize: Typography.p1.pixelSize
				}
			}
			DetailLayout {
				Layout.fillWidth: true
				label: "Details"
				icon: AppIcons.info
				content: Text {
					text: "The folding body of a detail block"
				}
			}
			Carousel {
				id: carousel
				objectName: "carousel"
				Layout.fillWidth: true
				Layout.fillHeight: false
				itemsCount: 3
				itemsList: Repeater {
					model: ["Welcome", "Secured", "Open source"]
					Text {
						required property string modelData
						text: modelData
						font.pixelSize: Typography.h2.pixelSize
						font.weight: Typography.h2.weight
					}
				}
			}
		}
		MainRightPanel {
			Layout.preferredWidth: 420
			Layout.fillHeight: true
			Layout.topMargin: 20
			Layout.bottomMargin: 20
			headerContentItem: Text {
				text: "Right panel"
				font.pixelSize: Typography.h4.pixelSize
				font.weight: Typography.h4.weight
			}
			content: Flickable {
				contentHeight: 1200
				clip: true
				ScrollBar.vertical: ScrollBar {}
				ColumnLayout {
					width: parent.width
					Repeater {
						model: ["toast", "errorToast", "loading", "dialog", "authentication", "zrtp", "zrtpAlert"]
						MediumButton {
							required property string modelData
							Layout.margins: 10
							text: modelData
							onClicked: mainWindow.openPopup(modelData)
						}
					}
				}
			}
		}
		Item {
			Layout.fillWidth: true
		}
	}

	InformationPopup {
		id: toast
		objectName: "toast"
		parent: mainWindow.contentItem
		y: mainWindow.height - height - 40
		title: "Saved"
		description: "Your settings have been saved."
	}
	InformationPopup {
		id: errorToast
		objectName: "errorToast"
		parent: mainWindow.contentItem
		y: mainWindow.height - height - 180
		isSuccess: false
		title: "Error"
		description: "A name must be provided for the call"
	}
	LoadingPopup {
		id: loading
		objectName: "loading"
		parent: mainWindow.contentItem
		text: "Transferring the call"
		cancelButtonVisible: true
	}
	Dialog {
		id: dialog
		objectName: "dialog"
		parent: mainWindow.contentItem
		width: Utils.getSizeWithScreenRatio(637)
		title: "Delete the call history"
		text: "The whole history of your calls will be deleted."
		details: "This cannot be undone."
		firstButtonAccept: false
		secondButtonAccept: true
	}
	AuthenticationDialog {
		id: authentication
		objectName: "authentication"
		parent: mainWindow.contentItem
		identity: "alice"
		domain: "orvane.org"
	}
	ZrtpAuthenticationDialog {
		id: zrtp
		objectName: "zrtp"
		parent: mainWindow.contentItem
		call: sampleCall
	}
}
