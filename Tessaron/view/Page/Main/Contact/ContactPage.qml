import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The contacts tab: the searchable contact list on the left (with the switch that keeps the default account's
// contacts only), and on the right the chosen contact's detail (banner, actions, addresses, company and job, trust
// and device verification, other actions) or the contact editor. The page owns the selection and the creation,
// edition and deletion of contacts; every change goes through the contact's object.
AbstractMainPage {
	id: mainItem

	property FriendGui selectedContact: null
	property string initialFriendToDisplay: ""
	readonly property bool leftPanelEnabled: !rightPanelStackView.currentItem
		|| rightPanelStackView.currentItem.objectName !== "contactEdition"
	property AccountProxy accounts: AccountProxy {}
	property bool filterContactsByAccount: false
	readonly property bool accountSwitchShown: accounts.count > 1 && !!accounts.defaultAccount
	readonly property bool editionInFront: !leftPanelEnabled

	noItemButtonText: qsTr("contacts_add")
	emptyListText: qsTr("contacts_list_empty")
	newItemIconSource: AppIcons.plusCircle
	showDefaultItem: rightPanelStackView.depth === 0 && !contactList.haveContacts && searchBar.text.length === 0

	function forceActiveFocus(reason) {
		createContactButton.forceActiveFocus(reason === undefined ? Qt.OtherFocusReason : reason)
	}
	function goToContactDetails(focusEditButton) {
		var stack = rightPanelStackView
		if (!selectedContact) {
			stack.clear()
			return
		}
		var bottom = stack.depth > 0 ? stack.get(0, Control.StackView.ForceLoad) : null
		if (bottom && bottom.objectName === "contactDetail")
			stack.pop(bottom, Control.StackView.Immediate)
		else if (stack.depth > 0)
			stack.replace(null, contactDetail, {}, Control.StackView.Immediate)
		else
			stack.push(contactDetail, {}, Control.StackView.Immediate)
		if (focusEditButton && stack.get(0))
			stack.get(0).focusEditButton()
	}
	function createContact(name, address) {
		if (editionInFront)
			return
		var friendGui = newFriendComponent.createObject(mainItem)
		friendGui.core.givenName = UtilsCpp.getGivenNameFromFullName(name)
		friendGui.core.familyName = UtilsCpp.getFamilyNameFromFullName(name)
		friendGui.core.appendAddress(address)
		rightPanelStackView.push(contactEdition, {
				"contact": friendGui,
				"title": qsTr("contact_new_title"),
				"saveButtonText": qsTr("create")
			}, Control.StackView.Immediate)
	}
	function editContact(friendGui) {
		rightPanelStackView.push(contactEdition, {
				"contact": friendGui,
				"title": qsTr("contact_edit_title"),
				"saveButtonText": qsTr("save")
			}, Control.StackView.Immediate)
	}
	function deleteContact(contact) {
		if (!contact)
			return
		UtilsCpp.getMainWindow().showConfirmationLambdaPopup(qsTr("contact_dialog_delete_title").arg(
			contact.core.fullName), qsTr("contact_dialog_delete_message"), "", function (confirmed) {
				if (!confirmed)
					return
				var name = contact.core.fullName
				contact.core.remove()
				contactList.resetSelections()
				UtilsCpp.showInformationPopup(qsTr("contact_deleted_toast"), qsTr("contact_deleted_message").arg(
					Utils.escapeHtml(name)))
			})
	}
	function selectPending() {
		if (initialFriendToDisplay.length === 0)
			return
		if (contactList.selectContact(initialFriendToDisplay) !== -1)
			initialFriendToDisplay = ""
		else
			console.warn("Abstract not selected yet: " + initialFriendToDisplay)
	}
	// Shares the contact as a vCard file and a mail holding its text.
	function shareContact(contact) {
		if (!contact)
			return
		var vcard = contact.core.getVCard()
		var path = UtilsCpp.createVCardFile(contact.core.givenName + contact.core.familyName, vcard)
		if (path.length === 0)
			UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
				qsTr("contact_details_share_error_mesage"), false)
		else
			UtilsCpp.getMainWindow().showInformationPopup(qsTr("contact_details_share_success_title"),
				qsTr("contact_details_share_success_mesage").arg(Utils.escapeHtml(path)))
		UtilsCpp.shareByEmail(qsTr("contact_details_share_email_title"), vcard, path)
	}
	function verifyDevice(name, address) {
		if (SettingsCpp.getDisplayDeviceCheckConfirmation()) {
			const popup = dialogOf(verifyDevicePopupLoader)
			popup.deviceName = name
			popup.deviceAddress = address
			popup.open()
		} else {
			UtilsCpp.createCall(address, {}, TessaronEnums.MediaEncryption.Zrtp)
		}
	}

	onSelectedContactChanged: {
		var top = rightPanelStackView.currentItem
		if (top && top.objectName === "contactEdition")
			return
		console.log("selected contact changed, go to contact details")
		goToContactDetails()
	}
	onInitialFriendToDisplayChanged: selectPending()
	onNoItemButtonPressed: createContact("", "")
	// No filter without its switch: nothing could show the hidden contacts again. A page hidden keeps it.
	onAccountSwitchShownChanged: if (!accountSwitchShown) filterContactsByAccount = false
	onVisibleChanged: {
		if (!visible) {
			rightPanelStackView.clear()
			contactList.resetSelections()
		}
	}

	leftPanelContent: FocusScope {
		id: leftPanel
		Layout.fillWidth: true
		Layout.fillHeight: true
		readonly property real sideMargin: Utils.getSizeWithScreenRatio(45)
		readonly property real rightSideMargin: Utils.getSizeWithScreenRatio(39)

		RowLayout {
			id: titleRow
			anchors.top: parent.top
			anchors.left: parent.left
			anchors.right: parent.right
			anchors.leftMargin: leftPanel.sideMargin
			anchors.rightMargin: leftPanel.rightSideMargin
			spacing: Utils.getSizeWithScreenRatio(16)
			Text {
				Layout.fillWidth: true
				text: qsTr("bottom_navigation_contacts_label")
				maximumLineCount: 1
				color: DefaultStyle.main2_700
				font.pixelSize: Typography.h2.pixelSize
				font.weight: Typography.h2.weight
			}
			Button {
				id: createContactButton
				objectName: "createContactButton"
				visible: !mainItem.editionInFront
				focus: true
				style: ButtonStyle.noBackground()
				icon.source: AppIcons.plusCircle
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(28)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(28)
				icon.width: Utils.getSizeWithScreenRatio(28)
				icon.height: Utils.getSizeWithScreenRatio(28)
				Accessible.name: qsTr("create_contact_accessible_name")
				KeyNavigation.down: searchBar
				onClicked: mainItem.createContact("", "")
			}
		}
		ColumnLayout {
			anchors.top: titleRow.bottom
			anchors.bottom: parent.bottom
			anchors.left: parent.left
			anchors.right: parent.right
			anchors.leftMargin: leftPanel.sideMargin
			spacing: Utils.getSizeWithScreenRatio(38)
			enabled: mainItem.leftPanelEnabled

			SearchBar {
				id: searchBar
				objectName: "contactSearchBar"
				Layout.fillWidth: true
				Layout.topMargin: Utils.getSizeWithScreenRatio(18)
				Layout.rightMargin: leftPanel.rightSideMargin
				placeholderText: qsTr("search_bar_look_for_contact_text")
				visible: contactList.haveContacts || text.length > 0
				KeyNavigation.up: createContactButton
				KeyNavigation.down: contactList
				// A search of the user's own drops an address still waiting to be shown.
				onTextChanged: mainItem.initialFriendToDisplay = ""
			}
			Switch {
				id: accountSwitch
				objectName: "accountFilterSwitch"
				Layout.rightMargin: leftPanel.rightSideMargin
				text: qsTr("contact_list_filter_by_account")
				visible: mainItem.accountSwitchShown
				checked: mainItem.filterContactsByAccount
				onToggled: mainItem.filterContactsByAccount = checked
			}
			ColumnLayout {
				spacing: Utils.getSizeWithScreenRatio(15)
				Text {
					objectName: "emptyListText"
					Layout.alignment: Qt.AlignHCenter
					Layout.topMargin: Utils.getSizeWithScreenRatio(137)
					visible: !contactList.loading && !contactList.haveContacts
					text: searchBar.text.length > 0 ? qsTr("list_filter_no_result_found") : qsTr("contact_list_empty")
					font.pixelSize: Typography.h4.pixelSize
					font.weight: Typography.h4.weight
				}
				AllContactListView {
					id: contactList
					objectName: "contactList"
					Layout.fillWidth: true
					Layout.fillHeight: true
					Layout.rightMargin: Utils.getSizeWithScreenRatio(8)
					searchBarText: searchBar.text
					hideSuggestions: true
					filterAccountAddress: mainItem.filterContactsByAccount && mainItem.accounts.defaultAccount
						? mainItem.accounts.defaultAccount.core.identityAddress : ""
					sourceFlags: TessaronEnums.MagicSearchSource.Friends | TessaronEnums.MagicSearchSource.FavoriteFriends
						| TessaronEnums.MagicSearchSource.LdapServers | TessaronEnums.MagicSearchSource.RemoteCardDAV
					onHighlightedContactChanged: mainItem.selectedContact = highlightedContact
					onContactDeletionRequested: contact => mainItem.deleteContact(contact)
					onContactSelected: mainItem.initialFriendToDisplay = ""
					onLoadingChanged: {
						if (!loading && mainItem.initialFriendToDisplay.length > 0)
							Qt.callLater(mainItem.selectPending)
					}
				}
			}
		}
	}

	// The frame of a section of the detail: title, optional help button, expand button and the rounded pane.
	component ContactDetailLayout: ColumnLayout {
		id: detailLayout
		property string label: ""
		property var icon
		property alias content: contentPane.contentItem
		signal titleIconClicked
		spacing: Utils.getSizeWithScreenRatio(15)
		RowLayout {
			spacing: Utils.getSizeWithScreenRatio(10)
			Text {
				text: detailLayout.label
				color: DefaultStyle.main1_500_main
				font.pixelSize: Typography.h4.pixelSize
				font.weight: Typography.h4.weight
			}
			RoundButton {
				objectName: "titleIconButton"
				visible: detailLayout.icon !== undefined
				style: ButtonStyle.noBackgroundOrange()
				icon.source: detailLayout.icon !== undefined ? detailLayout.icon : ""
				Accessible.name: qsTr("more_info_accessible_name").arg(detailLayout.label)
				onClicked: detailLayout.titleIconClicked()
			}
			Item {
				Layout.fillWidth: true
			}
			RoundButton {
				id: expandButton
				objectName: "expandButton"
				style: ButtonStyle.noBackground()
				checkable: true
				checked: true
				icon.source: checked ? AppIcons.upArrow : AppIcons.downArrow
				Accessible.name: (checked ? qsTr("shrink_accessible_name") : qsTr("expand_accessible_name")).arg(
					detailLayout.label)
				KeyNavigation.down: contentPane
			}
		}
		RoundedPane {
			id: contentPane
			objectName: "sectionPane"
			visible: expandButton.checked
			Layout.fillWidth: true
			leftPadding: Utils.getSizeWithScreenRatio(20)
			rightPadding: Utils.getSizeWithScreenRatio(20)
			topPadding: Utils.getSizeWithScreenRatio(17)
			bottomPadding: Utils.getSizeWithScreenRatio(17)
		}
	}
	// The call, message and video call buttons of the detail.
	component ActionsButtons: RowLayout {
		id: actions
		property var contact
		property Item page
		readonly property bool isSavedMessages: !!contact && !!contact.core && contact.core.isSavedMessages
		spacing: Utils.getSizeWithScreenRatio(58)
		LabelButton {
			objectName: "callAction"
			opacity: actions.isSavedMessages ? 0 : 1
			enabled: !actions.isSavedMessages
			width: Utils.getSizeWithScreenRatio(56)
			height: Utils.getSizeWithScreenRatio(56)
			button.icon.width: Utils.getSizeWithScreenRatio(24)
			button.icon.height: Utils.getSizeWithScreenRatio(24)
			button.icon.source: AppIcons.phone
			label: qsTr("contact_call_action")
			onClicked: UtilsCpp.getMainWindow().startCallWithContact(actions.contact, false, actions.page)
		}
		LabelButton {
			objectName: "messageAction"
			visible: !SettingsCpp.disableChatFeature
			width: Utils.getSizeWithScreenRatio(56)
			height: Utils.getSizeWithScreenRatio(56)
			button.icon.width: Utils.getSizeWithScreenRatio(24)
			button.icon.height: Utils.getSizeWithScreenRatio(24)
			button.icon.source: AppIcons.chatTeardropText
			label: qsTr("contact_message_action")
			onClicked: {
				console.debug("[ContactLayout] Open conversation")
				UtilsCpp.getMainWindow().sendMessageToContact(actions.contact)
			}
		}
		LabelButton {
			objectName: "videoCallAction"
			visible: SettingsCpp.videoEnabled
			opacity: actions.isSavedMessages ? 0 : 1
			enabled: !actions.isSavedMessages
			width: Utils.getSizeWithScreenRatio(56)
			height: Utils.getSizeWithScreenRatio(56)
			button.icon.width: Utils.getSizeWithScreenRatio(24)
			button.icon.height: Utils.getSizeWithScreenRatio(24)
			button.icon.source: AppIcons.videoCamera
			label: qsTr("contact_video_call_action")
			onClicked: UtilsCpp.getMainWindow().startCallWithContact(actions.contact, true, actions.page)
		}
	}
	// A line between the entries of a section.
	component Separator: Rectangle {
		Layout.fillWidth: true
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
		color: DefaultStyle.main2_200
	}

	Component {
		id: contactDetail
		Item {
			id: detail
			objectName: "contactDetail"
			width: parent ? parent.width : 0
			height: parent ? parent.height : 0
			readonly property var contact: mainItem.selectedContact
			readonly property var core: contact ? contact.core : null
			readonly property bool isSavedMessages: !!core && core.isSavedMessages
			readonly property bool editable: !!core && core.isStored && !core.readOnly

			function focusEditButton() {
				detailLayout.button.forceActiveFocus(Qt.TabFocusReason)
			}

			ContactLayout {
				id: detailLayout
				anchors.fill: parent
				contact: detail.contact
				readonly property string contactAddress: detail.core ? detail.core.defaultAddress : ""
				readonly property var computedContactNameObj: UtilsCpp.getDisplayName(contactAddress)
				readonly property string computedContactName: computedContactNameObj ? (computedContactNameObj.value
					|| "") : ""
				readonly property string contactName: detail.core ? detail.core.fullName : computedContactName

				button.objectName: "editContactButton"
				button.text: qsTr("contact_details_edit")
				button.style: ButtonStyle.tertiary()
				button.icon.source: AppIcons.pencil
				button.visible: detail.editable

				bannerContent: [
					ColumnLayout {
						spacing: 0
						Layout.fillWidth: true
						Text {
							objectName: "contactNameText"
							Layout.fillWidth: true
							text: UtilsCpp.encodeEmojiToQmlRichFormat(Utils.escapeHtml(detailLayout.contactName))
							textFormat: Text.RichText
							maximumLineCount: 1
							font.pixelSize: Typography.h2.pixelSize
							font.weight: Typography.h2.weight
							font.capitalization: Font.Capitalize
						}
						Text {
							objectName: "presenceText"
							visible: !!detail.contact
							Layout.fillWidth: true
							horizontalAlignment: Text.AlignLeft
							text: detail.core ? detail.core.presenceStatus : ""
							color: detail.core ? detail.core.presenceColor : "transparent"
							font.pixelSize: Utils.getSizeWithScreenRatio(14)
						}
					},
					ActionsButtons {
						objectName: "bannerActions"
						visible: !detailLayout.useVerticalLayout
						contact: detail.contact
						page: mainItem
					}
				]
				secondLineContent: ActionsButtons {
					objectName: "secondLineActions"
					contact: detail.contact
					page: mainItem
				}
				content: Flickable {
					id: detailFlickable
					contentWidth: width
					contentHeight: sectionsColumn.implicitHeight
					clip: true
					flickableDirection: Flickable.VerticalFlick
					boundsBehavior: Flickable.StopAtBounds
					Control.ScrollBar.vertical: ScrollBar {
						visible: detailFlickable.contentHeight > detailFlickable.height
					}

					ColumnLayout {
						id: sectionsColumn
						width: detailFlickable.width
						spacing: Utils.getSizeWithScreenRatio(32)

						ColumnLayout {
							Layout.fillWidth: true
							spacing: Utils.getSizeWithScreenRatio(15)
							ContactDetailLayout {
								id: infoLayout
								objectName: "infoSection"
								Layout.fillWidth: true
								visible: !detail.isSavedMessages
								label: qsTr("contact_details_numbers_and_addresses_title")
								content: ListView {
									id: addrList
									objectName: "addressList"
									height: contentHeight
									implicitHeight: contentHeight
									interactive: false
									clip: true
									spacing: Utils.getSizeWithScreenRatio(9)
									model: VariantList {
										model: detail.core ? UtilsCpp.append(detail.core.addresses,
											detail.core.phoneNumbers) : []
									}
									delegate: Item {
										required property int index
										required property var modelData
										width: addrList.width
										height: Utils.getSizeWithScreenRatio(46)
										RowLayout {
											anchors.fill: parent
											ColumnLayout {
												spacing: 0
												Text {
													text: modelData.label
													font.pixelSize: Typography.p2.pixelSize
													font.weight: Typography.p2.weight
												}
												Text {
													objectName: "entryAddress"
													Layout.fillWidth: true
													text: SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(
														modelData.address) : modelData.address
													font.pixelSize: Typography.p1.pixelSize
													font.weight: Typography.p1.weight
												}
											}
											Item {
												Layout.fillWidth: true
											}
											RoundButton {
												objectName: "callEntryButton"
												style: ButtonStyle.noBackground()
												icon.source: AppIcons.phone
												Accessible.name: qsTr("call_adress_accessible_name").arg(modelData.address)
												onClicked: UtilsCpp.createCall(modelData.address)
											}
										}
										Rectangle {
											visible: index !== addrList.count - 1
											anchors.bottom: parent.bottom
											anchors.left: parent.left
											anchors.right: parent.right
											anchors.leftMargin: Utils.getSizeWithScreenRatio(3)
											anchors.rightMargin: Utils.getSizeWithScreenRatio(3)
											height: Utils.getSizeWithScreenRatio(1)
											color: DefaultStyle.main2_200
										}
									}
								}
							}
							RoundedPane {
								id: companyPane
								objectName: "companyPane"
								Layout.fillWidth: true
								readonly property string organization: detail.core ? detail.core.organization : ""
								readonly property string job: detail.core ? detail.core.job : ""
								visible: infoLayout.visible && (organization.length > 0 || job.length > 0)
								topPadding: Utils.getSizeWithScreenRatio(17)
								bottomPadding: Utils.getSizeWithScreenRatio(17)
								leftPadding: Utils.getSizeWithScreenRatio(20)
								rightPadding: Utils.getSizeWithScreenRatio(20)
								// Named: unnamed, a control's background or content here would be made after the
								// control by a creation of its own, sized for this whole file.
								contentItem: ColumnLayout {
									id: companyPaneContent
									RowLayout {
										visible: companyPane.organization.length > 0
										Text {
											text: qsTr("contact_details_company_name")
											font.pixelSize: Typography.p2.pixelSize
											font.weight: Typography.p2.weight
										}
										Text {
											objectName: "organizationText"
											Layout.fillWidth: true
											text: detail.core ? detail.core.organization : ""
											font.pixelSize: Typography.p1.pixelSize
											font.weight: Typography.p1.weight
										}
									}
									RowLayout {
										visible: companyPane.job.length > 0
										Text {
											text: qsTr("contact_details_job_title")
											font.pixelSize: Typography.p2.pixelSize
											font.weight: Typography.p2.weight
										}
										Text {
											objectName: "jobText"
											Layout.fillWidth: true
											text: detail.core ? detail.core.job : ""
											font.pixelSize: Typography.p1.pixelSize
											font.weight: Typography.p1.weight
										}
									}
								}
							}
						}
						ContactDetailLayout {
							objectName: "mediasSection"
							Layout.fillWidth: true
							visible: !SettingsCpp.disableChatFeature
							label: qsTr("contact_details_medias_and_documents_title")
							content: ColumnLayout {
								spacing: Utils.getSizeWithScreenRatio(10)
								component SharedFilesEntry: Button {
									id: entry
									property int filter
									Layout.fillWidth: true
									style: ButtonStyle.noBackground()
									Accessible.name: text
									contentItem: RowLayout {
										EffectImage {
											Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
											Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
											imageSource: entry.icon.source
											colorizationColor: DefaultStyle.main2_600
										}
										Text {
											Layout.fillWidth: true
											text: entry.text
											font.pixelSize: Typography.p1.pixelSize
											font.weight: Typography.p1.weight
										}
										EffectImage {
											Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
											Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
											imageSource: AppIcons.rightArrow
											colorizationColor: DefaultStyle.main2_600
										}
									}
									onClicked: rightPanelStackView.push(contactSharedFiles, {
											"contact": mainItem.selectedContact,
											"filter": entry.filter
										}, Control.StackView.Immediate)
								}
								SharedFilesEntry {
									objectName: "sharedMediasEntry"
									icon.source: AppIcons.shareNetwork
									text: qsTr("contact_details_medias_subtitle")
									filter: ChatMessageFileProxy.FilterContentType.Medias
								}
								Separator {}
								SharedFilesEntry {
									objectName: "sharedDocumentsEntry"
									icon.source: AppIcons.pdf
									text: qsTr("contact_details_documents_subtitle")
									filter: ChatMessageFileProxy.FilterContentType.Documents
								}
							}
						}
						ContactDetailLayout {
							objectName: "trustSection"
							Layout.fillWidth: true
							visible: !detail.isSavedMessages
							label: qsTr("contact_details_trust_title")
							icon: AppIcons.question
							onTitleIconClicked: mainItem.dialogOf(trustInfoDialogLoader).open()
							content: ColumnLayout {
								id: trustColumn
								spacing: Utils.getSizeWithScreenRatio(13)
								readonly property var devices: detail.core ? detail.core.devices : []
								Text {
									text: qsTr("contact_dialog_devices_trust_title")
									font.pixelSize: Typography.p2.pixelSize
									font.weight: Typography.p2.weight
								}
								Text {
									objectName: "noDeviceText"
									visible: trustColumn.devices.length === 0
									text: qsTr("contact_details_no_device_found")
								}
								ProgressBar {
									objectName: "trustBar"
									visible: trustColumn.devices.length > 0
									Layout.fillWidth: true
									Layout.preferredHeight: Utils.getSizeWithScreenRatio(28)
									value: detail.core && trustColumn.devices.length > 0
										? detail.core.verifiedDeviceCount / trustColumn.devices.length : 0
								}
								ListView {
									id: deviceList
									objectName: "deviceList"
									Layout.fillWidth: true
									Layout.preferredHeight: Math.min(Utils.getSizeWithScreenRatio(200), contentHeight)
									clip: true
									spacing: Utils.getSizeWithScreenRatio(16)
									model: trustColumn.devices
									delegate: RowLayout {
										required property var modelData
										readonly property string deviceName: modelData.name.length > 0
											? modelData.name : qsTr("contact_device_without_name")
										width: deviceList.width
										height: Utils.getSizeWithScreenRatio(30)
										Text {
											text: deviceName
											textFormat: Text.PlainText
											font.pixelSize: Utils.getSizeWithScreenRatio(14)
										}
										Item {
											Layout.fillWidth: true
										}
										EffectImage {
											visible: modelData.securityLevel
												=== TessaronEnums.SecurityLevel.EndToEndEncryptedAndVerified
											Layout.preferredWidth: Utils.getSizeWithScreenRatio(22)
											Layout.preferredHeight: Utils.getSizeWithScreenRatio(22)
											imageSource: AppIcons.trusted
										}
										SmallButton {
											objectName: "verifyDeviceButton"
											visible: modelData.securityLevel
												!== TessaronEnums.SecurityLevel.EndToEndEncryptedAndVerified
											style: ButtonStyle.tertiary()
											icon.source: AppIcons.warningCircle
											text: qsTr("contact_make_call_check_device_trust")
											Accessible.name: qsTr("verify_device_accessible_name").arg(deviceName)
											onClicked: mainItem.verifyDevice(deviceName, modelData.address)
										}
									}
								}
							}
						}
						ContactDetailLayout {
							objectName: "actionsSection"
							Layout.fillWidth: true
							visible: !detail.isSavedMessages
							label: qsTr("contact_details_actions_title")
							content: ColumnLayout {
								spacing: Utils.getSizeWithScreenRatio(10)
								component ActionEntry: IconLabelButton {
									Layout.fillWidth: true
									Layout.preferredHeight: Utils.getSizeWithScreenRatio(50)
									icon.width: Utils.getSizeWithScreenRatio(24)
									icon.height: Utils.getSizeWithScreenRatio(24)
									style: ButtonStyle.noBackground()
								}
								ActionEntry {
									objectName: "editAction"
									visible: detail.editable
									icon.source: AppIcons.pencil
									text: qsTr("contact_details_edit")
									onClicked: mainItem.editContact(mainItem.selectedContact)
								}
								Separator {
									visible: detail.editable
								}
								ActionEntry {
									objectName: "favoriteAction"
									visible: detail.editable
									icon.source: detail.core && detail.core.starred ? AppIcons.heartFill : AppIcons.heart
									text: detail.core && detail.core.starred ? qsTr("contact_details_remove_from_favourites")
										: qsTr("contact_details_add_to_favourites")
									onClicked: detail.core.lSetStarred(!detail.core.starred)
								}
								Separator {
									visible: detail.editable
								}
								ActionEntry {
									objectName: "shareAction"
									icon.source: AppIcons.shareNetwork
									text: qsTr("contact_details_share")
									onClicked: mainItem.shareContact(mainItem.selectedContact)
								}
								Separator {
									visible: detail.editable
								}
								ActionEntry {
									objectName: "deleteAction"
									visible: detail.editable
									icon.source: AppIcons.trashCan
									text: qsTr("contact_details_delete")
									style: ButtonStyle.noBackgroundRed()
									onClicked: mainItem.deleteContact(mainItem.selectedContact)
								}
							}
						}
						Item {
							Layout.fillHeight: true
						}
					}
				}
			}
			Connections {
				target: detailLayout.button
				function onClicked() {
					mainItem.editContact(mainItem.selectedContact)
				}
			}
		}
	}

	Component {
		id: contactSharedFiles
		ContactSharedFiles {
			objectName: "contactSharedFilesPanel"
			onClose: rightPanelStackView.pop(Control.StackView.Immediate)
		}
	}
	Component {
		id: newFriendComponent
		FriendGui {}
	}
	Component {
		id: contactEdition
		ContactEdition {
			objectName: "contactEdition"
			onCloseEdition: redirectAddress => {
				mainItem.goToContactDetails(true)
				if (redirectAddress && redirectAddress.length > 0)
					mainItem.initialFriendToDisplay = redirectAddress
			}
		}
	}

	Loader {
		id: verifyDevicePopupLoader
		active: false
		sourceComponent: Dialog {
			id: verifyDevicePopup
			objectName: "verifyDevicePopup"
			property string deviceName
			property string deviceAddress
			parent: mainItem
			width: Utils.getSizeWithScreenRatio(637)
			closePolicy: Control.Popup.CloseOnEscape
			title: qsTr("contact_dialog_devices_trust_popup_title")
			// Plain text: the device's name comes from the peer.
			text: qsTr("contact_dialog_devices_trust_popup_message").replace(/<br>/g, "\n").arg(deviceName)
			onAboutToHide: doNotShowAgain.checked = false
			buttons: RowLayout {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(571)
				RowLayout {
					spacing: Utils.getSizeWithScreenRatio(7)
					CheckBox {
						id: doNotShowAgain
						objectName: "doNotShowAgainBox"
					}
					Text {
						text: qsTr("popup_do_not_show_again")
						font.pixelSize: Utils.getSizeWithScreenRatio(14)
						MouseArea {
							anchors.fill: parent
							onClicked: doNotShowAgain.toggle()
						}
					}
				}
				Item {
					Layout.fillWidth: true
				}
				RowLayout {
					spacing: Utils.getSizeWithScreenRatio(15)
					BigButton {
						objectName: "cancelVerifyButton"
						style: ButtonStyle.secondary()
						text: qsTr("cancel")
						onClicked: verifyDevicePopup.close()
					}
					BigButton {
						objectName: "callVerifyButton"
						style: ButtonStyle.main()
						text: qsTr("dialog_call")
						onClicked: {
							SettingsCpp.setDisplayDeviceCheckConfirmation(!doNotShowAgain.checked)
							UtilsCpp.createCall(verifyDevicePopup.deviceAddress, {}, TessaronEnums.MediaEncryption.Zrtp)
							verifyDevicePopup.close()
						}
					}
				}
			}
		}
	}
	Loader {
		id: trustInfoDialogLoader
		active: false
		sourceComponent: Dialog {
			id: trustInfoDialog
			objectName: "trustInfoDialog"
			parent: mainItem
			width: Utils.getSizeWithScreenRatio(637)
			title: qsTr("contact_dialog_devices_trust_help_title")
			text: qsTr("contact_dialog_devices_trust_help_message")
			content: RowLayout {
				Layout.alignment: Qt.AlignHCenter
				spacing: Utils.getSizeWithScreenRatio(50)
				Avatar {
					displayNameVal: "A C"
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
				}
				EffectImage {
					imageSource: AppIcons.arrowRight
					colorizationColor: DefaultStyle.main2_600
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
				}
				Avatar {
					displayNameVal: "A C"
					secured: true
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
				}
			}
			buttons: Button {
				style: ButtonStyle.main()
				leftPadding: Utils.getSizeWithScreenRatio(30)
				rightPadding: Utils.getSizeWithScreenRatio(30)
				text: qsTr("dialog_ok")
				onClicked: trustInfoDialog.close()
			}
		}
	}
}
