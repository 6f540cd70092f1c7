import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import AppCpp
import UtilsCpp
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The main page: the vertical tab bar, the top bar (do-not-disturb, account switcher, application menu) and the
// stack of the tab pages, over which at most one contextual page is shown. Only the shown tab page exists. It
// restores the last active tab at start, stores it at every change, and offers the navigation functions through
// which the main window brings a tab page forward with a request.
Item {
	id: mainItem

	readonly property int pageCount: 4
	property var contextualMenuOpenedComponent: undefined
	// Made from its file at the first visit: declared in this layout, each settings page (one for every visit) would
	// be made with arrays sized for the whole layout.
	property Component settingsPageComponent: null
	property bool focusPageOnNextLoad: false
	property alias accountProxy: accountProxy
	// The fixed tabs; the shortcut tabs are appended at the tab bar's start.
	readonly property var fixedTabs: [{
			"icon": AppIcons.phone,
			"selectedIcon": AppIcons.phoneSelected,
			"label": qsTr("bottom_navigation_calls_label"),
			"accessibilityLabel": qsTr("open_calls_page_accessible_name")
		}, {
			"icon": AppIcons.adressBook,
			"selectedIcon": AppIcons.adressBookSelected,
			"label": qsTr("bottom_navigation_contacts_label"),
			"accessibilityLabel": qsTr("open_contacts_page_accessible_name")
		}, {
			"icon": AppIcons.chatTeardropText,
			"selectedIcon": AppIcons.chatTeardropTextSelected,
			"label": qsTr("bottom_navigation_conversations_label"),
			"accessibilityLabel": qsTr("open_conversations_page_accessible_name"),
			"visible": !SettingsCpp.disableChatFeature
		}, {
			"icon": AppIcons.videoconference,
			"selectedIcon": AppIcons.videoconferenceSelected,
			"label": qsTr("bottom_navigation_meetings_label"),
			"accessibilityLabel": qsTr("open_contact_page_accessible_name"),
			"visible": !SettingsCpp.disableMeetingsFeature
		}]
	property var shortcutTabs: []

	signal addAccountRequest
	signal openNewCallRequest
	signal openCallHistory
	signal openNumPadRequest
	signal callCreated
	signal displayContactRequested(string contactAddress)
	signal createContactRequested(string name, string address)
	signal displayChatRequested(string contactAddress)
	signal openChatRequested(var chat)
	signal scheduleMeetingRequested(string subject, var addresses)
	signal accountRemoved

	// A tab that exists and is shown: hidden fixed tabs and stale stored indexes do not pass.
	function isShownTab(index) {
		var tabs = tabbar.model
		return index >= 0 && index < tabs.length && tabs[index].visible !== false
	}
	function selectTab(index) {
		tabbar.requestedIndex = index
		tabbar.currentIndex = index
	}
	// The conversations and meetings pages are not loaded while their feature is switched off.
	function featureEnabled(index) {
		if (index === 2 && SettingsCpp.disableChatFeature || index === 3 && SettingsCpp.disableMeetingsFeature) {
			console.warn("[MainLayout] The page of a disabled feature is not opened:", index)
			return false
		}
		return true
	}

	function goToNewCall() {
		selectTab(0)
		openNewCallRequest()
	}
	function goToCallHistory() {
		selectTab(0)
		openCallHistory()
	}
	function displayContactPage(contactAddress) {
		selectTab(1)
		displayContactRequested(contactAddress)
	}
	function createContact(name, address) {
		selectTab(1)
		createContactRequested(name, address)
	}
	function displayChatPage(contactAddress) {
		if (!featureEnabled(2))
			return
		selectTab(2)
		displayChatRequested(contactAddress)
	}
	function openChat(chat) {
		if (!featureEnabled(2))
			return
		selectTab(2)
		openChatRequested(chat)
	}
	function scheduleMeeting(subject, addresses) {
		if (!featureEnabled(3))
			return
		selectTab(3)
		scheduleMeetingRequested(subject, addresses)
	}

	function openContextualMenuComponent(component) {
		// A page that could not be made (its file's modules missing) has been reported: nothing opens.
		if (!component)
			return
		if (contextualMenuOpenedComponent && contextualMenuOpenedComponent !== component) {
			mainStackView.pop(Control.StackView.Immediate)
			contextualMenuOpenedComponent.destroy()
			contextualMenuOpenedComponent = undefined
		}
		if (!contextualMenuOpenedComponent) {
			mainStackView.push(component, {}, Control.StackView.Immediate)
			contextualMenuOpenedComponent = component
		}
		settingsMenuButton.close()
	}
	function closeContextualMenuComponent() {
		mainStackView.pop(Control.StackView.Immediate)
		if (contextualMenuOpenedComponent)
			contextualMenuOpenedComponent.destroy()
		contextualMenuOpenedComponent = undefined
	}
	function openAccountSettings(account) {
		openContextualMenuComponent(accountSettingsPageComponent.createObject(mainItem, {
			"account": account
		}))
	}
	function openSettings(defaultIndex) {
		if (!settingsPageComponent)
			settingsPageComponent = Utils.loadComponent("qrc:/qt/qml/Tessaron/view/Page/Form/Settings/SettingsPage.qml")
		if (!settingsPageComponent)
			return
		const page = settingsPageComponent.createObject(mainItem, {
			"defaultIndex": defaultIndex
		})
		page.goBack.connect(leaveContextualPage)
		openContextualMenuComponent(page)
	}
	function focusNextAfterContextualPage() {
		if (FocusNavigator.doesLastFocusWasKeyboard())
			mainItem.nextItemInFocusChain().forceActiveFocus(Qt.TabFocusReason)
	}
	function leaveContextualPage() {
		closeContextualMenuComponent()
		focusNextAfterContextualPage()
	}
	// Quits, once a settings page that is open has asked what to do with its unsaved edits, as its back arrow does.
	function quit() {
		const exit = function () {
			console.info("Exiting App from Top Menu")
			Qt.quit()
		}
		const page = contextualMenuOpenedComponent
		if (page && typeof page.leave === "function")
			page.leave(exit)
		else
			exit()
	}

	AccountProxy {
		id: accountProxy
		onDefaultAccountChanged: {
			if (tabbar.currentIndex === 0 && defaultAccount && defaultAccount.core)
				defaultAccount.core.lResetMissedCalls()
		}
	}

	// The call in progress, over the page: a click brings its call window back. A ringing call is the
	// notification's, not the banner's.
	Control.Popup {
		id: currentCallNotif
		objectName: "currentCallNotif"
		readonly property var currentCall: AppCpp.calls ? (AppCpp.calls.currentCall || null) : null
		readonly property var callCore: currentCall && currentCall.core ? currentCall.core : null
		readonly property string remoteName: callCore ? callCore.remoteName : ""
		readonly property bool shown: !!callCore && [TessaronEnums.CallState.Idle,
			TessaronEnums.CallState.IncomingReceived, TessaronEnums.CallState.PushIncomingReceived,
			TessaronEnums.CallState.End, TessaronEnums.CallState.Released,
			TessaronEnums.CallState.Error].indexOf(callCore.state) < 0
		x: (mainItem.width - width) / 2
		y: currentCallButton.height / 2
		z: 1
		padding: 0
		// Named: unnamed, a control's background or content here would be made after the control by a creation of its
		// own, sized for this whole file.
		background: Item {
			id: currentCallNotifBackground
		}
		closePolicy: Control.Popup.NoAutoClose
		visible: shown
		contentItem: MediumButton {
			id: currentCallButton
			objectName: "currentCallButton"
			style: ButtonStyle.toast()
			text: currentCallNotif.callCore && currentCallNotif.callCore.conference
				&& currentCallNotif.callCore.conference.core ? "Meeting in progress : "
				+ currentCallNotif.callCore.conference.core.subject : "Call in progress : " + currentCallNotif.remoteName
			textFormat: Text.PlainText
			onClicked: UtilsCpp.openCallsWindow(currentCallNotif.currentCall)
		}
	}

	Component {
		id: helpPageComponent
		HelpPage {
			onGoBack: mainItem.leaveContextualPage()
		}
	}

	Component {
		id: accountSettingsPageComponent
		AccountSettingsPage {
			onGoBack: mainItem.leaveContextualPage()
			onAccountRemoved: {
				mainItem.closeContextualMenuComponent()
				mainItem.accountRemoved()
			}
		}
	}

	RowLayout {
		anchors.fill: parent
		anchors.topMargin: Utils.getSizeWithScreenRatio(25)
		spacing: 0

		VerticalTabBar {
			id: tabbar
			objectName: "tabbar"

			// The tab chosen last, which wins over the index the hold gives back when a contextual page closes.
			property int requestedIndex: -1
			// Set once the last active tab is restored: the page stack follows the bar from then on.
			property bool started: false
			property bool closingContextualPage: false

			Layout.fillHeight: true
			Layout.preferredWidth: Math.max(Utils.getSizeWithScreenRatio(82), labelsWidth)
			defaultAccount: accountProxy.defaultAccount
			model: mainItem.fixedTabs.concat(mainItem.shortcutTabs)
			currentIndex: 0

			Component.onCompleted: {
				if (SettingsCpp.shortcutCount > 0) {
					mainItem.shortcutTabs = SettingsCpp.shortcuts.map(shortcut => ({
								"icon": shortcut.icon,
								"selectedIcon": shortcut.icon,
								"label": shortcut.name,
								"colored": true,
								"link": shortcut.link
							}))
				}
				initButtons()
				var stored = SettingsCpp.getLastActiveTabIndex()
				updateVisibleCount()
				mainItem.selectTab(mainItem.isShownTab(stored) && stored < mainItem.pageCount ? stored : 0)
				started = true
			}
			onCountChanged: {
				if (!rebuilding && currentIndex >= count)
					currentIndex = 0
			}
			onCurrentIndexChanged: {
				if (!mainItem.isShownTab(currentIndex) || closingContextualPage || rebuilding)
					return
				requestedIndex = currentIndex
				if (currentIndex === 0 && accountProxy.defaultAccount && accountProxy.defaultAccount.core)
					accountProxy.defaultAccount.core.lResetMissedCalls()
				if (mainItem.contextualMenuOpenedComponent) {
					// Closing the page releases the hold, which gives back the tab it started on: the chosen one
					// is applied again once that is done, unless another contextual page has opened meanwhile.
					closingContextualPage = true
					mainItem.closeContextualMenuComponent()
					closingContextualPage = false
					Qt.callLater(() => {
						if (!mainItem.contextualMenuOpenedComponent && tabbar.currentIndex !== tabbar.requestedIndex)
							tabbar.currentIndex = tabbar.requestedIndex
					})
				}
			}
			onEnterPressed: mainItem.focusPageOnNextLoad = true
			onSpacePressed: mainItem.focusPageOnNextLoad = true
			Keys.onRightPressed: mainStackView.currentItem.forceActiveFocus()

			Binding on currentIndex {
				when: mainItem.contextualMenuOpenedComponent !== undefined
				value: -1
			}
		}

		ColumnLayout {
			Layout.fillWidth: true
			Layout.fillHeight: true
			spacing: 0

			RowLayout {
				id: topRow
				Layout.fillWidth: true
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(50)
				Layout.leftMargin: Utils.getSizeWithScreenRatio(45)
				Layout.rightMargin: Utils.getSizeWithScreenRatio(41)
				spacing: Utils.getSizeWithScreenRatio(25)

				SearchBar {
					id: magicSearchBar
					objectName: "magicSearchBar"
					Layout.fillWidth: true
					placeholderText: qsTr("searchbar_placeholder_text").arg(SettingsCpp.disableChatFeature ? "…"
						: qsTr("searchbar_placeholder_text_chat_feature_enabled"))
					focusedBorderColor: DefaultStyle.main1_500_main
					handleNumericPadPopupButtonsPressed: false
					readonly property var contactList: contactListLoader.item
					onTextChanged: {
						if (text.length > 0)
							listPopup.open()
						else
							listPopup.close()
					}
					Keys.onPressed: event => {
						if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
							if (contactList)
								contactList.forceActiveFocus()
							event.accepted = true
						} else if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
							// Only results of what is typed now: the list may still show those of an older text.
							if (!contactList || contactList.loading || contactList.searchText !== typedText)
								return
							var first = contactList.getFirstContact()
							if (first) {
								console.info("Enter pressed from magic search bar, calling", first.core.defaultAddress)
								UtilsCpp.getMainWindow().startCallWithContact(first, false)
							}
						}
					}
					Connections {
						target: mainItem
						function onCallCreated() {
							magicSearchBar.focus = false
							magicSearchBar.clearText()
						}
					}

					Popup {
						id: listPopup
						objectName: "searchResultsPopup"
						width: magicSearchBar.width
						y: magicSearchBar.height
						readonly property real maxHeight: Utils.getSizeWithScreenRatio(400)
						readonly property var contactList: magicSearchBar.contactList
						height: (contactList ? Math.min(contactList.contentHeight, maxHeight) : 0) + topPadding
							+ bottomPadding
						topPadding: Utils.getSizeWithScreenRatio(20)
						bottomPadding: contactList && contactList.haveContacts ? Utils.getSizeWithScreenRatio(20)
							: Utils.getSizeWithScreenRatio(10)
						rightPadding: Utils.getSizeWithScreenRatio(8)
						leftPadding: Utils.getSizeWithScreenRatio(20)
						closePolicy: Control.Popup.CloseOnEscape | Control.Popup.CloseOnPressOutside
						// The results list, reached by its address like the creation forms' contact list.
						// Made after the main page's first frame: the list is not shown before a text is typed.
						contentItem: Loader {
							id: contactListLoader
							objectName: "searchResultsLoader"
							asynchronous: true
							Accessible.name: qsTr("searchbar_suggestions_accessible_name")
							source: "qrc:/qt/qml/Tessaron/view/Control/Display/Contact/AllContactListView.qml"
							onLoaded: {
								item.objectName = "searchResultsList"
								item.itemsRightMargin = Utils.getSizeWithScreenRatio(5)
								item.showInitials = false
								item.showContactMenu = false
								item.showActions = true
								item.showFavorites = false
								item.selectionEnabled = false
								item.searchOnEmpty = false
								item.sectionsPixelSize = Typography.p2.pixelSize
								item.sectionsWeight = Typography.p2.weight
								item.sectionsSpacing = Utils.getSizeWithScreenRatio(5)
								item.searchBarText = Qt.binding(() => magicSearchBar.text)
							}
						}
					}
				}
				RowLayout {
					spacing: Utils.getSizeWithScreenRatio(10)

					PopupButton {
						id: deactivateDndButton
						objectName: "deactivateDndButton"
						visible: SettingsCpp.dnd
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(32)
						popUpTitle: qsTr("do_not_disturb_accessible_name")
						icon.source: AppIcons.bellDnd
						icon.width: Utils.getSizeWithScreenRatio(32)
						icon.height: Utils.getSizeWithScreenRatio(32)
						contentImageColor: DefaultStyle.main1_500_main
						popup.padding: Utils.getSizeWithScreenRatio(14)
						popup.contentItem: IconLabelButton {
							id: deactivateDndContent
							focus: visible
							icon.source: AppIcons.bellDnd
							icon.width: Utils.getSizeWithScreenRatio(32)
							icon.height: Utils.getSizeWithScreenRatio(32)
							text: qsTr("contact_presence_status_disable_do_not_disturb")
							onClicked: {
								deactivateDndButton.close()
								SettingsCpp.dnd = false
							}
						}
					}
					Voicemail {
						id: voicemailButton
						objectName: "voicemailButton"
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(42)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(36)
						visible: false

						// The accounts together: the sum of their counts, the mark when any has it, shown when any
						// has the mark or a voicemail address.
						function update() {
							var count = 0, mwi = false, shown = false
							for (var i = 0; i < accountWatchers.count; ++i) {
								var watcher = accountWatchers.objectAt(i)
								var core = watcher ? watcher.core : null
								if (!core)
									continue
								count += core.voicemailCount
								mwi = mwi || core.showMwi
								shown = shown || core.showMwi || core.voicemailAddress.length > 0
							}
							voicemailCount = count
							showMwi = mwi
							visible = shown
						}
						Instantiator {
							id: accountWatchers
							model: accountProxy
							delegate: Connections {
								required property var modelData
								readonly property var core: modelData && modelData.core ? modelData.core : null
								target: core
								ignoreUnknownSignals: true
								function onShowMwiChanged() {
									voicemailButton.update()
								}
								function onVoicemailAddressChanged() {
									voicemailButton.update()
								}
							}
							onObjectAdded: voicemailButton.update()
							onObjectRemoved: voicemailButton.update()
						}
						onClicked: {
							if (accountProxy.count > 1) {
								avatarButton.open()
								return
							}
							var core = accountProxy.defaultAccount ? accountProxy.defaultAccount.core : null
							if (core && core.voicemailAddress.length > 0)
								UtilsCpp.createCall(core.voicemailAddress)
							else
								UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
									qsTr("information_popup_voicemail_address_undefined_message"), false)
						}
					}
					PopupButton {
						id: avatarButton
						objectName: "avatarButton"
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(54)
						Layout.preferredHeight: width
						popUpTitle: qsTr("account_list_accessible_name")
						icon.source: ""
						contentItem: AccountAvatar {
							id: avatarButtonContent
							account: accountProxy.defaultAccount
							Rectangle {
								anchors.fill: parent
								radius: width / 2
								color: "transparent"
								border.color: DefaultStyle.main2_900
								border.width: avatarButton.keyboardFocus ? Utils.getSizeWithScreenRatio(3) : 0
							}
						}
						popup.topPadding: Utils.getSizeWithScreenRatio(23)
						popup.bottomPadding: Utils.getSizeWithScreenRatio(23)
						popup.leftPadding: Utils.getSizeWithScreenRatio(24)
						popup.rightPadding: Utils.getSizeWithScreenRatio(24)
						popup.contentItem: AccountListView {
							id: accounts
							objectName: "accountListView"
							getPreviousItem: avatarButton.getPreviousItem
							getNextItem: avatarButton.getNextItem
							onAddAccountRequest: mainItem.addAccountRequest()
							onEditAccount: account => {
								avatarButton.close()
								mainItem.openAccountSettings(account)
							}
						}
					}
					PopupButton {
						id: settingsMenuButton
						objectName: "settingsMenuButton"
						popUpTitle: qsTr("application_options_accessible_name")
						popup.width: Utils.getSizeWithScreenRatio(271)
						popup.padding: Utils.getSizeWithScreenRatio(14)
						popup.contentItem: FocusScope {
							id: popupFocus
							implicitWidth: settingsButtons.implicitWidth
							implicitHeight: settingsButtons.implicitHeight
							Keys.onPressed: event => {
								if (event.key === Qt.Key_Left || event.key === Qt.Key_Escape) {
									settingsMenuButton.close()
									event.accepted = true
								}
							}
							ColumnLayout {
								id: settingsButtons
								anchors.fill: parent
								spacing: Utils.getSizeWithScreenRatio(16)

								component MenuEntry: IconLabelButton {
									id: entry
									Layout.fillWidth: true
									icon.width: Utils.getSizeWithScreenRatio(32)
									icon.height: Utils.getSizeWithScreenRatio(32)
									KeyNavigation.up: settingsMenuButton.getPreviousItem(settingsButtons.positionOf(entry))
									KeyNavigation.down: settingsMenuButton.getNextItem(settingsButtons.positionOf(entry))
								}
								function positionOf(item) {
									for (var i = 0; i < children.length; ++i) {
										if (children[i] === item)
											return i
									}
									return -1
								}

								MenuEntry {
									id: accountButton
									objectName: "accountButton"
									visible: !SettingsCpp.hideAccountSettings
									icon.source: AppIcons.manageProfile
									text: qsTr("drawer_menu_manage_account")
									onClicked: mainItem.openAccountSettings(accountProxy.defaultAccount
										? accountProxy.defaultAccount : accountProxy.firstAccount())
								}
								MenuEntry {
									id: dndButton
									objectName: "dndButton"
									icon.source: AppIcons.bellDnd
									text: SettingsCpp.dnd ? qsTr("contact_presence_status_disable_do_not_disturb")
										: qsTr("contact_presence_status_enable_do_not_disturb")
									onClicked: {
										settingsMenuButton.close()
										SettingsCpp.dnd = !SettingsCpp.dnd
									}
								}
								MenuEntry {
									id: settingsButton
									objectName: "settingsButton"
									visible: !SettingsCpp.hideSettings
									icon.source: AppIcons.settings
									text: qsTr("settings_title")
									onClicked: mainItem.openSettings(-1)
								}
								MenuEntry {
									id: recordsButton
									objectName: "recordsButton"
									visible: !SettingsCpp.disableCallRecordings
									icon.source: AppIcons.recordFill
									text: qsTr("recordings_title")
									// A new page at each choice: the one shown goes with its player.
									// Made from its file when chosen, as the tab pages are.
									onClicked: mainItem.openContextualMenuComponent(Utils.createFromUrl(
										"qrc:/qt/qml/Tessaron/view/Page/Main/Record/RecordPage.qml", mainItem, {
											"objectName": "recordPage"
										}))
								}
								MenuEntry {
									id: helpButton
									objectName: "helpButton"
									icon.source: AppIcons.question
									text: qsTr("help_title")
									onClicked: mainItem.openContextualMenuComponent(helpPageComponent.createObject(
										mainItem))
								}
								MenuEntry {
									id: quitButton
									objectName: "quitButton"
									icon.source: AppIcons.power
									text: qsTr("help_quit_title")
									onClicked: {
										settingsMenuButton.close()
										UtilsCpp.getMainWindow().showConfirmationLambdaPopup("",
											qsTr("quit_app_question").arg(applicationName), "", function (confirmed) {
												if (confirmed)
													mainItem.quit()
											})
									}
								}
								Rectangle {
									visible: addAccountButton.visible
									Layout.fillWidth: true
									Layout.preferredHeight: Utils.getSizeWithScreenRatio(1)
									color: DefaultStyle.main2_400
								}
								MenuEntry {
									id: addAccountButton
									objectName: "addAccountMenuButton"
									visible: SettingsCpp.maxAccount === 0 || SettingsCpp.maxAccount > accountProxy.count
									icon.source: AppIcons.plusCircle
									text: qsTr("drawer_menu_add_account")
									onClicked: mainItem.addAccountRequest()
								}
							}
						}
					}
				}
			}

			Control.StackView {
				id: mainStackView
				objectName: "mainStackView"
				Layout.topMargin: Utils.getSizeWithScreenRatio(24)
				Layout.fillWidth: true
				Layout.fillHeight: true
				initialItem: mainStackLayoutComponent
				pushEnter: noTransition
				pushExit: noTransition
				popEnter: noTransition
				popExit: noTransition

				Transition {
					id: noTransition
					PropertyAnimation {
						property: "opacity"
						from: 1
						to: 1
						duration: 0
					}
				}
			}
		}
	}

	Component {
		id: mainStackLayoutComponent
		StackLayout {
			id: mainStackLayout
			objectName: "mainStackLayout"

			property int _currentIndex: tabbar.started && !tabbar.rebuilding ? tabbar.currentIndex : -1

			// A tab page, compiled when first shown; the tabs whose page is not built yet show an empty page.
			component TabPage: Loader {
				required property int position
				property url pageSource
				property Component emptyPage: Component {
					Item {
						objectName: "emptyTabPage"
					}
				}
				active: mainStackLayout.currentIndex === position
				// A page that cannot be loaded has been reported and leaves its tab empty: no item, so that the
				// handlers bound to the page's signals find no other item in its place.
				sourceComponent: !active ? null : pageSource.toString().length > 0
					? Utils.loadComponent(pageSource) : emptyPage
				onLoaded: {
					if (mainItem.focusPageOnNextLoad)
						item.forceActiveFocus(Qt.TabFocusReason)
					mainItem.focusPageOnNextLoad = false
				}
			}

			function showTab(index) {
				var tabs = tabbar.model
				if (index >= mainItem.pageCount) {
					// A shortcut opens its web link only: no page, nothing stored.
					var link = index < tabs.length ? (tabs[index].link || "") : ""
					if (/^https?:\/\//i.test(link))
						Qt.openUrlExternally(link)
					else
						console.warn("[MainLayout] Shortcut without a web link, ignored:", link)
					return
				}
				if (index < 0)
					return
				currentIndex = index
				SettingsCpp.setLastActiveTabIndex(index)
			}

			currentIndex: -1
			on_CurrentIndexChanged: showTab(_currentIndex)
			Component.onCompleted: showTab(_currentIndex)
			onActiveFocusChanged: {
				if (activeFocus && currentIndex >= 0 && children[currentIndex])
					children[currentIndex].forceActiveFocus()
			}

			TabPage {
				id: callPageLoader
				objectName: "callPageLoader"
				position: 0
				pageSource: "qrc:/qt/qml/Tessaron/view/Page/Main/Call/CallPage.qml"
				onLoaded: magicSearchBar.numericPadPopup = item.numericPadPopup
				Connections {
					target: mainItem
					function onOpenNewCallRequest() {
						if (callPageLoader.item)
							callPageLoader.item.goToNewCall()
					}
					function onCallCreated() {
						if (callPageLoader.item)
							callPageLoader.item.goToCallHistory()
					}
					function onOpenCallHistory() {
						if (callPageLoader.item)
							callPageLoader.item.goToCallHistory()
					}
				}
				Connections {
					target: callPageLoader.item
					function onCreateContactRequested(name, address) {
						mainItem.createContact(name, address)
					}
					function onGoToCallForwardSettings() {
						mainItem.openSettings(1)
					}
				}
			}
			TabPage {
				id: contactPageLoader
				objectName: "contactPageLoader"
				position: 1
				pageSource: "qrc:/qt/qml/Tessaron/view/Page/Main/Contact/ContactPage.qml"
				Connections {
					target: mainItem
					function onDisplayContactRequested(contactAddress) {
						if (contactPageLoader.item)
							contactPageLoader.item.initialFriendToDisplay = contactAddress
					}
					function onCreateContactRequested(name, address) {
						if (contactPageLoader.item)
							contactPageLoader.item.createContact(name, address)
					}
				}
			}
			TabPage {
				id: chatPageLoader
				objectName: "chatPageLoader"
				position: 2
				pageSource: "qrc:/qt/qml/Tessaron/view/Page/Main/Chat/ChatPage.qml"
				// The page is loaded by the tab change that the request makes, before the request arrives. Asked
				// twice for one address, the page looks it up twice.
				Connections {
					target: mainItem
					function onDisplayChatRequested(contactAddress) {
						if (chatPageLoader.item) {
							chatPageLoader.item.remoteAddress = ""
							chatPageLoader.item.remoteAddress = contactAddress
						}
					}
					function onOpenChatRequested(chat) {
						if (chatPageLoader.item)
							chatPageLoader.item.openChatRequested(chat)
					}
				}
			}
			TabPage {
				id: meetingPageLoader
				objectName: "meetingPageLoader"
				position: 3
				pageSource: "qrc:/qt/qml/Tessaron/view/Page/Main/Meeting/MeetingPage.qml"
				// The page is loaded by the tab change that the request makes, before the request arrives.
				Connections {
					target: mainItem
					function onScheduleMeetingRequested(subject, addresses) {
						if (meetingPageLoader.item)
							meetingPageLoader.item.createPreFilledMeeting(subject, addresses)
					}
				}
			}
		}
	}
}
