import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import SettingsCpp
import AppCpp
import CustomControls
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// One contact, or one search result, as a row of a contact list: the letter of its group, the avatar, the name and
// one address with the searched text in bold, the multi-selection mark, the call, video call and message buttons,
// and the menu (favourite, share, delete). The list receives clicks, deletion requests and pointer changes.
FocusScope {
	id: mainItem

	property var searchResultItem
	property bool showInitials: true
	property bool showDefaultAddress: true
	property bool showDisplayName: true
	property bool showActions: false
	property bool showContactMenu: true
	property string highlightText: ""
	property bool displayNameCapitalization: true
	property bool selectionEnabled: true
	property bool multiSelectionEnabled: false
	property var selectedContacts: []
	property bool isSelected: false
	property bool isLastHovered: false
	property var previousInitial
	property real itemsRightMargin: Utils.getSizeWithScreenRatio(39)

	readonly property var core: searchResultItem ? searchResultItem.core : null
	// Whether the contact has a name of its own: an address found alone (a suggestion) may have none.
	readonly property bool named: hasName(core)
	property var displayName: displayNameOf(core)
	// A result of an LDAP directory or a CardDAV address book, not a contact of the user's own.
	readonly property bool fromDirectory: !!core && (core.isLdap || core.isCardDAV)
	property bool isSavedMessages: core ? core.isSavedMessages : false
	property var initial: initialOf(searchResultItem)
	property string addressFromFilter: addressShownOf(searchResultItem)
	// The contact under the press: the click gives it, even when new results put another contact in this row before
	// the release.
	property var _pressedContact: null
	readonly property bool editable: core !== null && core.isStored && !core.readOnly
	// The name and the address are rich text only to bold the searched text, which escapes the rest (markup in a
	// name shows as typed); without a search they are plain text, which costs a row no text document.
	readonly property bool bolding: highlightText.length > 0
	readonly property bool menuShown: showContactMenu && (contactArea.containsMouse || isLastHovered
		|| menuButton.hovered || menuButton.opened)

	signal clicked(var mouse, var contact)
	signal contactDeletionRequested(FriendGui contact)
	signal containsMouseChanged(bool containsMouse)

	component ActionButton: IconButton {
		Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
		icon.width: Utils.getSizeWithScreenRatio(24)
		icon.height: Utils.getSizeWithScreenRatio(24)
		radius: Utils.getSizeWithScreenRatio(40)
		style: ButtonStyle.grey()
		keyboardFocus: FocusHelper.keyboardFocus || FocusHelper.otherFocus
	}

	implicitHeight: visible ? Utils.getSizeWithScreenRatio(56) : 0
	Accessible.role: Accessible.ListItem
	Accessible.name: displayName

	// Lower-cased for the application's language, so that the groups ignore case.
	function lowerCased(text) {
		var locale = AppCpp.localeAsString ? AppCpp.localeAsString.replace("_", "-") : ""
		return locale.length > 0 ? text.toLocaleLowerCase(locale) : text.toLowerCase()
	}
	function hasName(contactCore) {
		return !!contactCore && contactCore.fullName.trim().length > 0
	}
	// An address as the rows show it: its user part alone when the settings hide SIP addresses.
	function displayedAddress(address) {
		return SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(address) : address
	}
	// A contact's name, else its address.
	function displayNameOf(contactCore) {
		return !contactCore ? "" : hasName(contactCore) ? contactCore.fullName
			: displayedAddress(contactCore.defaultAddress)
	}
	// Text of the row as it shows it: with the searched text bolded (rich text, everything else escaped) while a
	// search bolds something, as it is otherwise.
	function bolded(text) {
		return bolding ? UtilsCpp.boldTextPart(text, highlightText) : text
	}
	// The letter of a contact's group: of its name, else of its address; a star for the saved messages.
	function initialOf(contact) {
		var contactCore = contact ? contact.core : null
		if (contactCore && contactCore.isSavedMessages)
			return "★"
		var name = displayNameOf(contactCore)
		return name.length > 0 ? lowerCased(UtilsCpp.getInitials(name, 1)) : ""
	}
	// The address the row shows for that contact: the one holding the searched text, else its default.
	function addressShownOf(contact) {
		var shown = contact ? contact.core : null
		return shown ? UtilsCpp.getAddressToDisplay(shown.addresses, highlightText, shown.defaultAddress) : ""
	}
	function activate(mouse) {
		var contact = mouse && _pressedContact ? _pressedContact : searchResultItem
		_pressedContact = null
		contactArea.forceActiveFocus()
		if (mouse && mouse.button === Qt.RightButton && mainItem.showContactMenu) {
			menuButton.open()
			return
		}
		mainItem.clicked(mouse, contact)
	}
	function shareContact() {
		var vcard = core.getVCard()
		var path = UtilsCpp.createVCardFile(core.givenName + core.familyName, vcard)
		if (path.length === 0)
			UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
				qsTr("information_popup_vcard_creation_error"), false)
		else
			UtilsCpp.showInformationPopup(qsTr("information_popup_vcard_creation_title"),
				qsTr("information_popup_vcard_creation_success").arg(path), true)
		UtilsCpp.shareByEmail(qsTr("contact_sharing_email_title"), vcard, path)
	}
	// The list gives the row the focus when it moves its selection: the first shown action takes it.
	onActiveFocusChanged: {
		if (!activeFocus || contactArea.activeFocus || actions.activeFocus || menuButton.activeFocus)
			return
		var first = actions.item ? actions.item.shown()[0] : null
		if (first)
			first.forceActiveFocus(Qt.OtherFocusReason)
		else
			contactArea.forceActiveFocus()
	}

	Rectangle {
		objectName: "rowHighlight"
		anchors.fill: parent
		radius: Utils.getSizeWithScreenRatio(8)
		opacity: 0.7
		color: mainItem.isSelected ? DefaultStyle.main2_200 : DefaultStyle.main2_100
		visible: mainItem.isLastHovered || mainItem.isSelected || menuButton.hovered
	}
	MouseArea {
		id: contactArea
		objectName: "contactArea"
		anchors.fill: parent
		enabled: true
		hoverEnabled: mainItem.selectionEnabled
		acceptedButtons: mainItem.selectionEnabled ? Qt.AllButtons : Qt.NoButton
		onContainsMouseChanged: if (mainItem.selectionEnabled) mainItem.containsMouseChanged(containsMouse)
		onPressed: mainItem._pressedContact = mainItem.searchResultItem
		onCanceled: mainItem._pressedContact = null
		onClicked: mouse => mainItem.activate(mouse)
		Keys.onPressed: event => {
			if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
				mainItem.activate(undefined)
				event.accepted = true
			}
		}

		// Laid out by anchors, a column and a row: a layout would hold an attached object for each part, in every
		// row.
		Item {
			anchors.fill: parent
			anchors.rightMargin: mainItem.itemsRightMargin

			SizedText {
				id: initialText
				objectName: "initialText"
				visible: mainItem.showInitials
				width: visible ? Utils.getSizeWithScreenRatio(20) : 0
				anchors.verticalCenter: parent.verticalCenter
				opacity: mainItem.previousInitial !== mainItem.initial ? 1 : 0
				text: mainItem.initial
				textFormat: Text.PlainText
				color: DefaultStyle.main2_400
				font.pixelSize: Utils.getSizeWithScreenRatio(20)
				font.weight: Utils.getSizeWithScreenRatio(500)
				font.capitalization: Font.AllUppercase
			}
			Avatar {
				id: rowAvatar
				objectName: "rowAvatar"
				anchors.left: initialText.right
				anchors.leftMargin: Utils.getSizeWithScreenRatio(5)
				anchors.verticalCenter: parent.verticalCenter
				width: Utils.getSizeWithScreenRatio(45)
				height: Utils.getSizeWithScreenRatio(45)
				contact: mainItem.searchResultItem
				shadowEnabled: false
			}
			Column {
				anchors.left: rowAvatar.right
				anchors.leftMargin: Utils.getSizeWithScreenRatio(16)
				// To the actions, or to the row's edge when there are none.
				anchors.right: actionsRow.visible ? actionsRow.left : parent.right
				anchors.rightMargin: actionsRow.visible ? Utils.getSizeWithScreenRatio(16) : 0
				anchors.verticalCenter: parent.verticalCenter
				// Not shown when it would only repeat the address line.
				Item {
					width: parent.width
					height: nameText.implicitHeight
					visible: mainItem.showDisplayName && (mainItem.named || !mainItem.showDefaultAddress)
					SizedText {
						id: nameText
						objectName: "nameText"
						width: parent.width - (directoryMark.visible ? directoryMark.width
							+ Utils.getSizeWithScreenRatio(6) : 0)
						maximumLineCount: 1
						textFormat: mainItem.bolding ? Text.RichText : Text.PlainText
						text: mainItem.bolded(mainItem.displayName)
						font.pixelSize: mainItem.showDefaultAddress ? Typography.h4.pixelSize
							: Typography.p1.pixelSize
						font.weight: mainItem.showDefaultAddress ? Typography.h4.weight : Typography.p1.weight
						font.capitalization: mainItem.displayNameCapitalization ? Font.Capitalize : Font.MixedCase
					}
					SizedText {
						id: directoryMark
						objectName: "directoryMark"
						visible: mainItem.fromDirectory
						anchors.right: parent.right
						anchors.verticalCenter: parent.verticalCenter
						width: implicitWidth
						text: qsTr("contact_list_directory_label")
						color: DefaultStyle.main2_500_main
						font.pixelSize: Typography.p3.pixelSize
						font.weight: Typography.p3.weight
					}
				}
				SizedText {
					objectName: "addressText"
					width: parent.width
					topPadding: Utils.getSizeWithScreenRatio(2)
					visible: mainItem.showDefaultAddress
					maximumLineCount: 1
					textFormat: mainItem.bolding ? Text.RichText : Text.PlainText
					text: mainItem.bolded(mainItem.displayedAddress(mainItem.addressFromFilter))
					font.pixelSize: Utils.getSizeWithScreenRatio(12)
					font.weight: Utils.getSizeWithScreenRatio(300)
				}
			}
			Row {
				id: actionsRow
				objectName: "actionsRow"
				anchors.right: parent.right
				anchors.rightMargin: Utils.getSizeWithScreenRatio(5)
				anchors.verticalCenter: parent.verticalCenter
				visible: mainItem.showActions || mainItem.showContactMenu || mainItem.multiSelectionEnabled
				enabled: visible
				spacing: Utils.getSizeWithScreenRatio(16)

				// Made only for a list that selects several contacts.
				Loader {
					objectName: "checkMark"
					anchors.verticalCenter: parent.verticalCenter
					width: Utils.getSizeWithScreenRatio(24)
					height: Utils.getSizeWithScreenRatio(24)
					active: mainItem.multiSelectionEnabled
					visible: mainItem.multiSelectionEnabled
						&& mainItem.selectedContacts.indexOf(mainItem.addressFromFilter) !== -1
					sourceComponent: EffectImage {
						imageSource: AppIcons.check
						colorizationColor: DefaultStyle.main1_500_main
					}
				}
				// The call, video call and message buttons, made only for a list that shows them.
				Loader {
					id: actions
					anchors.verticalCenter: parent.verticalCenter
					visible: mainItem.showActions
					active: mainItem.showActions
					sourceComponent: RowLayout {
						id: actionButtons
						spacing: Utils.getSizeWithScreenRatio(10)
						// The buttons shown, in order.
						function shown() {
							return [callButton, videoCallButton, messageButton].filter(b => b.visible)
						}
						// Right and Left walk the shown buttons round.
						function walk(from, step) {
							var buttons = shown()
							var next = buttons[(buttons.indexOf(from) + step + buttons.length) % buttons.length]
							if (next)
								next.forceActiveFocus(Qt.TabFocusReason)
						}
						ActionButton {
							id: callButton
							objectName: "callButton"
							visible: !mainItem.isSavedMessages
							icon.source: AppIcons.phone
							Accessible.name: qsTr("call_with_contact_name_accessible_button").arg(mainItem.displayName)
							onClicked: UtilsCpp.createCall(mainItem.addressFromFilter)
							Keys.onRightPressed: actionButtons.walk(this, 1)
							Keys.onLeftPressed: actionButtons.walk(this, -1)
						}
						ActionButton {
							id: videoCallButton
							objectName: "videoCallButton"
							visible: SettingsCpp.videoEnabled && !mainItem.isSavedMessages
							icon.source: AppIcons.videoCamera
							Accessible.name: qsTr("video_call_with_contact_name_accessible_button")
								.arg(mainItem.displayName)
							onClicked: UtilsCpp.createCall(mainItem.addressFromFilter, {"localVideoEnabled": true})
							Keys.onRightPressed: actionButtons.walk(this, 1)
							Keys.onLeftPressed: actionButtons.walk(this, -1)
						}
						ActionButton {
							id: messageButton
							objectName: "messageButton"
							visible: !SettingsCpp.disableChatFeature
							icon.source: AppIcons.chatTeardropText
							Accessible.name: qsTr("message_with_contact_name_accessible_button")
								.arg(mainItem.displayName)
							onClicked: {
								console.debug("[ContactListItem] Open conversation")
								UtilsCpp.getMainWindow().displayChatPage(mainItem.addressFromFilter)
							}
							Keys.onRightPressed: actionButtons.walk(this, 1)
							Keys.onLeftPressed: actionButtons.walk(this, -1)
						}
					}
				}
				// The menu, made when the row is first hovered or its menu asked for, then kept.
				Loader {
					id: menuButton
					objectName: "contactMenuButton"
					readonly property bool hovered: item !== null && item.hovered
					readonly property bool opened: item !== null && item.popup.opened
					property bool wanted: false
					function open() {
						wanted = true
						item.open()
					}
					function close() {
						if (item)
							item.close()
					}
					anchors.verticalCenter: parent.verticalCenter
					width: Utils.getSizeWithScreenRatio(30)
					height: Utils.getSizeWithScreenRatio(30)
					visible: mainItem.menuShown
					enabled: visible
					active: mainItem.showContactMenu && (mainItem.menuShown || wanted || item !== null)
					sourceComponent: PopupButton {
						id: menu
						popup.padding: Utils.getSizeWithScreenRatio(10)
						popup.contentItem: PopupContentLoader {
							popup: menu.popup
							sourceComponent: ColumnLayout {
								IconLabelButton {
									objectName: "favoriteEntry"
									Layout.fillWidth: true
									visible: mainItem.editable
									spacing: Utils.getSizeWithScreenRatio(10)
									style: ButtonStyle.noBackground()
									textColor: DefaultStyle.main2_500_main
									icon.source: mainItem.core && mainItem.core.starred ? AppIcons.heartFill : AppIcons.heart
									contentImageColor: mainItem.core && mainItem.core.starred ? DefaultStyle.danger_500_main
										: DefaultStyle.main2_600
									hoveredImageColor: mainItem.core && mainItem.core.starred ? DefaultStyle.main1_700
										: DefaultStyle.dangerTextHover
									text: mainItem.core && mainItem.core.starred
										? qsTr("contact_details_remove_from_favourites") : qsTr("contact_details_add_to_favourites")
									onClicked: {
										mainItem.core.lSetStarred(!mainItem.core.starred)
										menu.close()
									}
								}
								IconLabelButton {
									objectName: "shareEntry"
									Layout.fillWidth: true
									spacing: Utils.getSizeWithScreenRatio(10)
									style: ButtonStyle.noBackground()
									textColor: DefaultStyle.main2_500_main
									icon.source: AppIcons.shareNetwork
									text: qsTr("contact_details_share")
									onClicked: mainItem.shareContact()
								}
								IconLabelButton {
									objectName: "deleteEntry"
									Layout.fillWidth: true
									visible: mainItem.editable
									spacing: Utils.getSizeWithScreenRatio(10)
									style: ButtonStyle.noBackgroundRed()
									icon.source: AppIcons.trashCan
									text: qsTr("contact_details_delete")
									onClicked: {
										mainItem.contactDeletionRequested(mainItem.searchResultItem)
										menu.close()
									}
								}
							}
						}
					}
				}
			}
		}
	}
}
