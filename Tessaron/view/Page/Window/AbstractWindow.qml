import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import AppCpp
import DesktopToolsCpp
import UtilsCpp
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The base of the program's two windows. Every view inside reaches its window by the id mainWindow for the
// services it offers: the stack of toasts in the bottom right corner (above `toastsBottom`), the loading popup, the
// confirmation dialogs (for a native request object or for a view's callback), the address chooser through which a
// contact with several addresses is called, sent a message or given a transferred call, and the frame-rate counter.
Control.ApplicationWindow {
	id: mainWindow

	readonly property bool isFullscreen: visibility == Window.FullScreen
	// The window keeps the screen saver away (each window for itself): while full screen.
	property bool holdsScreenSaver: isFullscreen
	// Where the window opens: the available area of the main window's screen (its own screen, for the main window).
	readonly property rect screenArea: UtilsCpp.getMainWindowScreenArea()
	// The lowest the toasts reach: a window whose controls lie along its bottom keeps them above those.
	property real toastsBottom: height
	onToastsBottomChanged: popupLayout.placePopups()

	// The accounts' automatic presence follows whether the user is at the program.
	onVisibleChanged: AppCpp.handleAppActivity()
	onHoldsScreenSaverChanged: DesktopToolsCpp.holdScreenSaver(mainWindow, holdsScreenSaver)

	function addressToCall(contact) {
		if (contact.core.defaultAddress.length > 0)
			return contact.core.defaultAddress
		var numbers = contact.core.phoneNumbers
		return numbers && numbers.length > 0 ? numbers[0].address : ""
	}
	function openAddressChooser(contact, parentItem, action) {
		var chooser = addressChooserPopupComp.createObject(null, {
			"parent": parentItem || mainWindow.contentItem,
			"contact": contact
		})
		chooser.addressChosen.connect(address => {
			action(address)
			chooser.close()
		})
		chooser.closed.connect(() => chooser.destroy())
		chooser.open()
	}

	function startCallWithContact(contact, videoEnabled, parentItem) {
		if (!contact)
			return
		var addresses = contact.core.allAddresses
		console.debug("START CALL WITH", contact.core.fullName, "addresses count", addresses.length)
		var call = address => UtilsCpp.createCall(address, {
			"localVideoEnabled": !!videoEnabled
		})
		if (addresses.length > 1) {
			openAddressChooser(contact, parentItem, call)
			return
		}
		var address = addressToCall(contact)
		if (address.length > 0)
			call(address)
	}
	function sendMessageToContact(contact, parentItem) {
		if (!contact)
			return
		var addresses = contact.core.allAddresses
		console.debug("SEND MESSAGE TO", contact.core.fullName, "addresses count", addresses.length)
		if (addresses.length > 1)
			openAddressChooser(contact, parentItem, address => displayChatPage(address))
		else
			displayChatPage(contact.core.defaultAddress)
	}
	function transferCallToContact(call, contact, parentItem) {
		if (!call || !contact)
			return
		var addresses = contact.core.allAddresses
		console.debug("[AbstractWindow] Transfer call to", contact.core.fullName, "addresses count", addresses.length,
			call)
		if (addresses.length > 1) {
			openAddressChooser(contact, parentItem, address => call.core.lTransferCall(address))
			return
		}
		var address = addressToCall(contact)
		if (address.length > 0)
			call.core.lTransferCall(address)
	}

	function showInformationPopup(title, description, isSuccess) {
		var popup = popupComp.createObject(popupLayout, {
			"title": title,
			"description": description,
			"isSuccess": isSuccess === undefined ? true : !!isSuccess,
			"index": popupLayout.popupList.length
		})
		popup.open()
		popupLayout.popupList = popupLayout.popupList.concat([popup])
		popup.closePopup.connect(removeFromPopupLayout)
		// A text of several lines is laid out after the toast was placed: it grows upwards, never over what lies below.
		popup.heightChanged.connect(popupLayout.placePopups)
	}
	function removeFromPopupLayout(index) {
		var popup = popupLayout.popupList[index]
		popupLayout.popupList = popupLayout.popupList.filter((other, position) => position !== index)
		if (popup)
			popup.destroy()
	}

	function showLoadingPopup(text, cancelButtonVisible, callback) {
		loadingPopup.text = text
		loadingPopup.callback = callback
		loadingPopup.cancelButtonVisible = cancelButtonVisible === undefined ? false : cancelButtonVisible
		loadingPopup.open()
	}
	function closeLoadingPopup() {
		loadingPopup.close()
	}

	function showConfirmationPopup(requestDialog) {
		console.log("Showing confirmation popup")
		confirmPopupComp.createObject(popupLayout, {
			"requestDialog": requestDialog
		}).open()
	}
	function showConfirmationLambdaPopup(title, text, details, callback, firstButtonText, secondButtonText,
		customContent) {
		console.log("Showing confirmation lambda popup")
		var popup = confirmPopupComp.createObject(popupLayout, {
			"title": title,
			"text": text,
			"details": details,
			"callback": callback
		})
		if (firstButtonText != undefined)
			popup.firstButtonText = firstButtonText
		if (secondButtonText != undefined)
			popup.secondButtonText = secondButtonText
		if (customContent != undefined)
			popup.content = customContent
		popup.titleColor = DefaultStyle.main1_500_main
		popup.open()
		return popup
	}

	// Qt's own controls, the file and folder dialogs among them, take their colours from the window's palette: in the
	// dark mode, the theme's (in the light mode, their own).
	palette.window: DefaultStyle.isDarkMode ? DefaultStyle.grey_0 : undefined
	palette.windowText: DefaultStyle.isDarkMode ? DefaultStyle.grey_900 : undefined
	palette.base: DefaultStyle.isDarkMode ? DefaultStyle.grey_0 : undefined
	palette.alternateBase: DefaultStyle.isDarkMode ? DefaultStyle.grey_100 : undefined
	palette.text: DefaultStyle.isDarkMode ? DefaultStyle.grey_900 : undefined
	palette.placeholderText: DefaultStyle.isDarkMode ? DefaultStyle.placeholders : undefined
	palette.button: DefaultStyle.isDarkMode ? DefaultStyle.grey_200 : undefined
	palette.buttonText: DefaultStyle.isDarkMode ? DefaultStyle.grey_900 : undefined
	palette.brightText: DefaultStyle.isDarkMode ? DefaultStyle.grey_1000 : undefined
	palette.highlight: DefaultStyle.isDarkMode ? DefaultStyle.main2_300 : undefined
	palette.highlightedText: DefaultStyle.isDarkMode ? DefaultStyle.grey_900 : undefined
	palette.light: DefaultStyle.isDarkMode ? DefaultStyle.grey_300 : undefined
	palette.midlight: DefaultStyle.isDarkMode ? DefaultStyle.grey_200 : undefined
	palette.mid: DefaultStyle.isDarkMode ? DefaultStyle.grey_400 : undefined
	palette.dark: DefaultStyle.isDarkMode ? DefaultStyle.grey_500 : undefined
	palette.shadow: DefaultStyle.isDarkMode ? DefaultStyle.grey_0 : undefined
	palette.toolTipBase: DefaultStyle.isDarkMode ? DefaultStyle.grey_200 : undefined
	palette.toolTipText: DefaultStyle.isDarkMode ? DefaultStyle.grey_900 : undefined
	palette.link: DefaultStyle.isDarkMode ? DefaultStyle.info_500_main : undefined

	x: screenArea.x
	y: screenArea.y
	width: Math.min(Utils.getSizeWithScreenRatio(1512), screenArea.width)
	height: Math.min(Utils.getSizeWithScreenRatio(982), screenArea.height)
	color: DefaultStyle.grey_0

	onActiveChanged: {
		if (active)
			UtilsCpp.setLastActiveWindow(mainWindow)
	}
	Component.onDestruction: {
		if (UtilsCpp.getLastActiveWindow() === mainWindow)
			UtilsCpp.setLastActiveWindow(null)
	}

	Component {
		id: popupComp
		InformationPopup {}
	}

	Component {
		id: confirmPopupComp
		Dialog {
			id: confirmPopup
			objectName: "confirmationPopup"

			property var requestDialog
			property var callback: requestDialog ? requestDialog.result : undefined
			property bool answered: false

			// One answer per dialog, which closes it.
			function answer(result) {
				if (answered)
					return
				answered = true
				if (callback)
					callback(result)
				close()
			}

			text: requestDialog ? requestDialog.message : ""
			details: requestDialog ? requestDialog.details : ""
			firstButtonAccept: title.length === 0
			secondButtonAccept: title.length !== 0
			width: Utils.getSizeWithScreenRatio(title.length === 0 ? 278 : 637)
			onAccepted: answer(1)
			onRejected: answer(0)
			// A native request left with Escape is refused, so that its sender does not wait for ever; a view's
			// callback gets no answer then.
			onClosed: {
				if (!answered && requestDialog)
					answer(0)
				destroy()
			}
			Component.onCompleted: {
				if (details.length > 0)
					radius = 0
			}
		}
	}

	Component {
		id: addressChooserPopupComp
		Popup {
			id: addressChooserPopup
			objectName: "addressChooserPopup"

			property var contact
			signal addressChosen(string address)

			underlineColor: DefaultStyle.main1_500_main
			anchors.centerIn: parent
			width: Utils.getSizeWithScreenRatio(370)
			modal: true
			leftPadding: Utils.getSizeWithScreenRatio(15)
			rightPadding: Utils.getSizeWithScreenRatio(15)
			topPadding: Utils.getSizeWithScreenRatio(20)
			bottomPadding: Utils.getSizeWithScreenRatio(25)

			contentItem: ColumnLayout {
				spacing: Utils.getSizeWithScreenRatio(16)
				RowLayout {
					spacing: Utils.getSizeWithScreenRatio(5)
					Layout.fillWidth: true
					Text {
						Layout.fillWidth: true
						text: qsTr("contact_dialog_pick_phone_number_or_sip_address_title")
						wrapMode: Text.Wrap
						font.pixelSize: Typography.h4.pixelSize
						font.weight: Typography.h4.weight
					}
					RoundButton {
						Layout.alignment: Qt.AlignVCenter
						style: ButtonStyle.noBackground()
						icon.source: AppIcons.closeX
						onClicked: addressChooserPopup.close()
					}
				}
				ListView {
					id: popuplist
					objectName: "addressList"
					model: VariantList {
						model: addressChooserPopup.contact ? addressChooserPopup.contact.core.allAddresses : []
					}
					Layout.fillWidth: true
					Layout.preferredHeight: contentHeight
					spacing: Utils.getSizeWithScreenRatio(10)
					keyNavigationEnabled: true
					activeFocusOnTab: true
					onVisibleChanged: {
						if (visible)
							forceActiveFocus()
					}
					onActiveFocusChanged: currentIndex = activeFocus ? 0 : -1
					Keys.onPressed: event => {
						if (currentIndex >= 0 && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
								|| event.key === Qt.Key_Space)) {
							addressChooserPopup.addressChosen(currentItem.address)
							event.accepted = true
						}
					}
					delegate: Item {
						id: addressRow
						required property var modelData
						required property int index
						readonly property string address: modelData.address
						width: popuplist.width
						height: Utils.getSizeWithScreenRatio(56)
						ColumnLayout {
							anchors.fill: parent
							spacing: Utils.getSizeWithScreenRatio(10)
							ColumnLayout {
								Layout.alignment: Qt.AlignVCenter
								spacing: Utils.getSizeWithScreenRatio(7)
								Text {
									Layout.leftMargin: Utils.getSizeWithScreenRatio(5)
									text: addressRow.modelData.label + " :"
									font.pixelSize: Typography.p2.pixelSize
									font.weight: Typography.p2.weight
								}
								Text {
									Layout.leftMargin: Utils.getSizeWithScreenRatio(5)
									text: SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(addressRow.address)
										: addressRow.address
									font.pixelSize: Typography.p1.pixelSize
									font.weight: Typography.p1.weight
								}
							}
							Rectangle {
								visible: addressRow.index < popuplist.count - 1
								Layout.fillWidth: true
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
								color: DefaultStyle.main2_200
							}
						}
						Rectangle {
							anchors.fill: parent
							opacity: 0.7
							color: DefaultStyle.main2_100
							radius: Utils.getSizeWithScreenRatio(8)
							visible: popuplist.currentIndex === addressRow.index
						}
						MouseArea {
							anchors.fill: parent
							hoverEnabled: true
							cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
							onClicked: addressChooserPopup.addressChosen(addressRow.address)
						}
					}
				}
			}
		}
	}

	// A click that nothing else takes leaves the field being edited.
	MouseArea {
		anchors.fill: parent
		onClicked: mainWindow.contentItem.forceActiveFocus()
	}

	ColumnLayout {
		id: popupLayout
		objectName: "popupLayout"

		property var popupList: []
		property int popupCount: popupList.length

		anchors.fill: parent
		spacing: Utils.getSizeWithScreenRatio(15)

		// The first toast is the lowest; the later ones stack upwards, 15 pixels apart.
		function placePopups() {
			var nextY = mainWindow.toastsBottom
			for (var i = 0; i < popupCount; ++i) {
				var popup = popupList[i]
				popup.y = nextY - popup.height
				popup.index = i
				nextY = nextY - popup.height - 15
			}
		}
		onPopupCountChanged: placePopups()
	}

	LoadingPopup {
		id: loadingPopup
		objectName: "loadingPopup"
		modal: true
		closePolicy: Control.Popup.NoAutoClose
		anchors.centerIn: parent
		padding: Utils.getSizeWithScreenRatio(20)
		underlineColor: DefaultStyle.main1_500_main
		radius: Utils.getSizeWithScreenRatio(15)
	}

	// Made only while it is shown.
	Loader {
		anchors.top: parent.top
		anchors.left: parent.left
		z: 100
		active: !SettingsCpp.hideFps
		sourceComponent: FPSCounter {
			height: 50
			width: fpsText.implicitWidth
			Text {
				id: fpsText
				font.bold: true
				font.italic: true
				font.pixelSize: Utils.getSizeWithScreenRatio(14)
				text: qsTr("fps_counter").arg(parent.fps)
				color: parent.fps < 30 ? DefaultStyle.danger_500_main : DefaultStyle.main2_900
			}
		}
	}
}
