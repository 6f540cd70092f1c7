import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The calls tab: the call history (search, deletion, call forwarding notice) on the left with the new-call and
// group-call forms stacked over it, and on the right the detail of the selected entry (its peer, actions, options
// and every call with that peer) or an empty state inviting to call.
AbstractMainPage {
	id: mainItem
	objectName: "callPage"

	property var selectedRowHistoryGui
	property bool pageCompleted: false
	property AccountProxy accounts: AccountProxy {}
	property var account: accounts.defaultAccount
	property bool isRegistered: !!account && !!account.core
		&& account.core.registrationState === TessaronEnums.RegistrationState.Ok
	readonly property alias numericPadPopup: numericPadPopupItem
	readonly property var historyList: listStackView.currentItem && listStackView.currentItem.listView
		? listStackView.currentItem.listView : null

	signal listViewUpdated
	signal goToCallForwardSettings
	signal createCallFromSearchBarRequested
	signal createContactRequested(string name, string address)

	function forceActiveFocus(reason) {
		var current = listStackView.currentItem
		if (current && current.newCallButton)
			current.newCallButton.forceActiveFocus(reason)
	}
	function goToNewCall() {
		if (listStackView.currentItem && listStackView.currentItem.objectName !== "newCallItem")
			listStackView.push(newCallItem)
	}
	// Back to one history list: the forms above it go, and no list stays hidden below.
	function goToCallHistory() {
		if (listStackView.currentItem && listStackView.currentItem.objectName !== "historyListItem") {
			numericPadPopupItem.close()
			listStackView.replace(null, historyListItem, {}, Control.StackView.Immediate)
		}
	}
	// Each read of a row is a new handle: the same entry read again (rows added or taken out around it) is no new
	// selection.
	function updateSelection() {
		var list = historyList
		var row = list && list.currentIndex >= 0 && list.currentIndex < list.count
			? list.model.getAt(list.currentIndex) : null
		if (row && selectedRowHistoryGui && row.core === selectedRowHistoryGui.core)
			return
		selectedRowHistoryGui = row
	}

	noItemButtonText: qsTr("history_call_start_title")
	emptyListText: qsTr("call_history_empty_title")
	newItemIconSource: AppIcons.newCall
	showDefaultItem: !!listStackView.currentItem && listStackView.currentItem.objectName === "historyListItem"
		&& !!historyList && historyList.count === 0 && !historyList.loading
		&& listStackView.currentItem.searchText.length === 0

	onNoItemButtonPressed: goToNewCall()
	onVisibleChanged: {
		if (!visible)
			goToCallHistory()
	}
	// The right panel shows the selection, whenever it was made: a selection made while the page is still being made
	// (the list holding its first row already) shows once the page is complete, or a click on that row would change
	// nothing. The detail shown follows another selected row through its bindings: made anew for each call that
	// ends, it would read its peer's history again each time.
	function showSelection() {
		var shown = rightPanelStackView.currentItem
		if (selectedRowHistoryGui && shown && shown.objectName === "historyDetail")
			return
		rightPanelStackView.replace(selectedRowHistoryGui ? contactDetailComp : emptySelection, {},
			Control.StackView.Immediate)
	}
	onSelectedRowHistoryGuiChanged: if (pageCompleted) showSelection()
	Component.onCompleted: {
		pageCompleted = true
		showSelection()
	}
	// A list made anew (the page's, the history's again after a form) may hold its current row before the page
	// follows it: the selection is read from it then.
	onHistoryListChanged: updateSelection()

	Connections {
		target: mainItem.historyList
		function onCurrentIndexChanged() {
			mainItem.updateSelection()
		}
		function onCountChanged() {
			mainItem.updateSelection()
		}
	}

	Loader {
		id: deleteHistoryPopupLoader
		active: false
		sourceComponent: Dialog {
			objectName: "deleteHistoryPopup"
			width: Utils.getSizeWithScreenRatio(637)
			title: qsTr("history_dialog_delete_all_call_logs_title")
			text: qsTr("history_dialog_delete_all_call_logs_message")
			onAccepted: {
				if (mainItem.historyList)
					mainItem.historyList.model.removeAllEntries()
			}
		}
	}
	Loader {
		id: deleteForUserPopupLoader
		active: false
		sourceComponent: Dialog {
			objectName: "deleteForUserPopup"
			width: Utils.getSizeWithScreenRatio(637)
			title: qsTr("history_dialog_delete_call_logs_title")
			text: qsTr("history_dialog_delete_call_logs_message")
		}
	}

	leftPanelContent: Item {
		Layout.fillWidth: true
		Layout.fillHeight: true
		Control.StackView {
			id: listStackView
			objectName: "listStackView"
			anchors.fill: parent
			anchors.leftMargin: Utils.getSizeWithScreenRatio(45)
			clip: true
			focus: true
			initialItem: historyListItem
			onActiveFocusChanged: {
				if (activeFocus && currentItem)
					currentItem.forceActiveFocus()
			}
		}
		Item {
			anchors.bottom: parent.bottom
			anchors.left: parent.left
			anchors.right: parent.right
			height: Utils.getSizeWithScreenRatio(402)
			NumericPadPopup {
				id: numericPadPopupItem
				objectName: "callPageNumericPad"
				width: parent.width
				height: parent.height
				visible: false
				onLaunchCall: mainItem.createCallFromSearchBarRequested()
			}
		}
	}

	Component {
		id: historyListItem
		FocusScope {
			objectName: "historyListItem"
			property alias listView: historyListView
			property alias newCallButton: newCallButton
			readonly property string searchText: searchBar.text

			Connections {
				target: mainItem
				function onListViewUpdated() {
					historyListView.model.reload()
				}
			}
			ColumnLayout {
				anchors.fill: parent
				spacing: 0
				RowLayout {
					id: titleCallLayout
					Layout.rightMargin: Utils.getSizeWithScreenRatio(39)
					spacing: Utils.getSizeWithScreenRatio(16)
					Text {
						Layout.fillWidth: true
						text: qsTr("call_history_call_list_title")
						maximumLineCount: 1
						color: DefaultStyle.main2_700
						font: Typography.h2
					}
					PopupButton {
						id: removeHistory
						objectName: "historyMenuButton"
						focus: true
						icon.width: Utils.getSizeWithScreenRatio(24)
						icon.height: Utils.getSizeWithScreenRatio(24)
						popUpTitle: qsTr("call_history_list_options_accessible_name")
						KeyNavigation.right: newCallButton
						KeyNavigation.down: listStackView
						// Named: unnamed, a control's background or content here would be made after the control by a
						// creation of its own, sized for this whole file.
						popup.contentItem: ColumnLayout {
							id: historyMenuContent
							IconLabelButton {
								objectName: "deleteHistoryEntry"
								Layout.fillWidth: true
								focus: visible
								icon.source: AppIcons.trashCan
								text: qsTr("menu_delete_history")
								style: ButtonStyle.hoveredBackgroundRed()
								onClicked: {
									removeHistory.close()
									mainItem.dialogOf(deleteHistoryPopupLoader).open()
								}
							}
						}
					}
					Button {
						id: newCallButton
						objectName: "newCallButton"
						focus: true
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(34)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(34)
						style: ButtonStyle.noBackground()
						icon.source: AppIcons.newCall
						icon.width: Utils.getSizeWithScreenRatio(28)
						icon.height: Utils.getSizeWithScreenRatio(28)
						Accessible.name: qsTr("create_new_call_accessible_name")
						KeyNavigation.left: removeHistory
						KeyNavigation.down: listStackView
						onClicked: {
							console.debug("[CallPage]User: create new call")
							listStackView.push(newCallItem)
						}
					}
				}
				SearchBar {
					id: searchBar
					objectName: "historySearchBar"
					Layout.fillWidth: true
					Layout.topMargin: Utils.getSizeWithScreenRatio(18)
					Layout.rightMargin: Utils.getSizeWithScreenRatio(39)
					placeholderText: qsTr("call_search_in_history")
					focus: true
					visible: historyListView.count > 0 || text.length > 0
					KeyNavigation.up: newCallButton
					KeyNavigation.down: historyListView
					Keys.onPressed: event => {
						if (event.key === Qt.Key_Enter || event.key === Qt.Key_Return)
							mainItem.createCallFromSearchBarRequested()
					}
				}
				Button {
					objectName: "callForwardBanner"
					readonly property string address: SettingsCpp.callForwardToAddress
					Layout.fillWidth: true
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(40)
					Layout.topMargin: Utils.getSizeWithScreenRatio(18)
					Layout.rightMargin: Utils.getSizeWithScreenRatio(39)
					visible: address.length > 0 && !SettingsCpp.disableCallForward
					radius: Utils.getSizeWithScreenRatio(25)
					color: "transparent"
					hoveredColor: "transparent"
					pressedColor: "transparent"
					borderColor: DefaultStyle.warning_500_main
					borderWidth: Utils.getSizeWithScreenRatio(2)
					textColor: DefaultStyle.warning_500_main
					hoveredTextColor: DefaultStyle.warning_500_main
					textSize: Typography.p1.pixelSize
					textWeight: Typography.p1.weight
					contentImageColor: DefaultStyle.warning_500_main
					icon.source: AppIcons.callForward
					icon.width: Utils.getSizeWithScreenRatio(24)
					icon.height: Utils.getSizeWithScreenRatio(24)
					text: qsTr("call_forward_to_address_info") + (address === "voicemail"
						? qsTr("call_forward_to_address_info_voicemail") : address)
					textFormat: Text.PlainText
					onClicked: mainItem.goToCallForwardSettings()
				}
				Item {
					Layout.fillWidth: true
					Layout.fillHeight: true
					Control.Control {
						id: listLayout
						anchors.fill: parent
						anchors.rightMargin: Utils.getSizeWithScreenRatio(39)
						padding: 0
						contentItem: ColumnLayout {
							spacing: 0
							Text {
								objectName: "historyEmptyText"
								Layout.alignment: Qt.AlignHCenter
								Layout.topMargin: Utils.getSizeWithScreenRatio(137)
								visible: historyListView.count === 0 && !historyListView.loading
								text: searchBar.text.length > 0 ? qsTr("list_filter_no_result_found")
									: qsTr("history_list_empty_history")
								font: Typography.h4
							}
							CallHistoryListView {
								id: historyListView
								objectName: "historyListView"
								Layout.fillWidth: true
								Layout.fillHeight: true
								Layout.topMargin: Utils.getSizeWithScreenRatio(38)
								searchBar: searchBar
								Control.ScrollBar.vertical: scrollbar
							}
						}
					}
					ScrollBar {
						id: scrollbar
						anchors.top: parent.top
						anchors.bottom: parent.bottom
						anchors.right: parent.right
						anchors.rightMargin: Utils.getSizeWithScreenRatio(8)
						policy: Control.ScrollBar.AsNeeded
						visible: historyListView.contentHeight > parent.height
						active: visible
					}
				}
			}
		}
	}
	Component {
		id: newCallItem
		FocusScope {
			objectName: "newCallItem"
			width: parent ? parent.width : 0
			height: parent ? parent.height : 0
			Control.StackView.onActivated: {
				if (!numericPadPopupItem.visible)
					callContactsList.forceActiveFocus(FocusNavigator.doesLastFocusWasKeyboard() ? Qt.TabFocusReason
						: Qt.OtherFocusReason)
			}
			Connections {
				target: mainItem
				function onCreateCallFromSearchBarRequested() {
					UtilsCpp.createCall(callContactsList.searchBar.text)
				}
			}
			ColumnLayout {
				anchors.fill: parent
				spacing: 0
				RowLayout {
					spacing: Utils.getSizeWithScreenRatio(10)
					Button {
						objectName: "newCallBackButton"
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
						focus: true
						style: ButtonStyle.noBackground()
						icon.source: AppIcons.leftArrow
						icon.width: Utils.getSizeWithScreenRatio(24)
						icon.height: Utils.getSizeWithScreenRatio(24)
						Accessible.name: qsTr("return_to_call_history_accessible_name")
						KeyNavigation.down: listStackView
						onClicked: {
							console.debug("[CallPage]User: return to call history")
							listStackView.pop()
							listStackView.forceActiveFocus()
						}
					}
					Text {
						Layout.fillWidth: true
						text: qsTr("call_action_start_new_call")
						color: DefaultStyle.main2_700
						font: Typography.h2
					}
					Item {
						Layout.fillWidth: true
					}
				}
				NewCallForm {
					id: callContactsList
					objectName: "newCallForm"
					Layout.topMargin: Utils.getSizeWithScreenRatio(18)
					Layout.fillWidth: true
					Layout.fillHeight: true
					numPadPopup: numericPadPopupItem
					searchBarColor: DefaultStyle.grey_100
					onContactClicked: contact => UtilsCpp.getMainWindow().startCallWithContact(contact, false, callContactsList)
					onGroupCreationRequested: {
						console.debug("groupe call requetsed")
						listStackView.push(groupCallItem)
					}
				}
			}
		}
	}
	Component {
		id: groupCallItem
		GroupCreationFormLayout {
			id: groupForm
			objectName: "groupCallItem"
			formTitle: qsTr("call_start_group_call_title")
			createGroupButtonText: qsTr("call_action_start_group_call")
			Control.StackView.onActivated: {
				if (addParticipantsLayout)
					addParticipantsLayout.forceActiveFocus()
			}
			onReturnRequested: {
				listStackView.pop()
				if (listStackView.currentItem)
					listStackView.currentItem.forceActiveFocus()
			}
			// The form stays until the group call's call is made (the page then goes back to the history): a
			// refused group call leaves the name and the participants to try again.
			onGroupCreationRequested: {
				if (groupName.text.length === 0) {
					UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
						qsTr("group_call_error_must_have_name"), false)
				} else if (!mainItem.isRegistered) {
					UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
						qsTr("group_call_error_not_connected"), false)
				} else {
					UtilsCpp.createGroupCall(groupName.text, addParticipantsLayout
						? addParticipantsLayout.selectedParticipants : [])
				}
			}
		}
	}
	Component {
		id: emptySelection
		Item {
			objectName: "emptySelection"
		}
	}
	Component {
		id: contactDetailComp
		FocusScope {
			objectName: "historyDetail"
			// Made after the frame that shows the list's rows: the selected entry's detail follows them.
			Loader {
				anchors.fill: parent
				anchors.topMargin: Utils.getSizeWithScreenRatio(45)
				anchors.bottomMargin: Utils.getSizeWithScreenRatio(45)
				asynchronous: true
				focus: true
				sourceComponent: CallHistoryLayout {
					id: contactDetail
					objectName: "historyDetailLayout"
					visible: !!mainItem.selectedRowHistoryGui
					callHistoryGui: mainItem.selectedRowHistoryGui
					specificAddress: mainItem.selectedRowHistoryGui && mainItem.selectedRowHistoryGui.core
						? mainItem.selectedRowHistoryGui.core.remoteAddress : ""
					property var contactObj: UtilsCpp.findFriendByAddress(specificAddress)
					contact: contactObj && contactObj.value ? contactObj.value : null
					property bool isLocalFriend: !!contact && !!contact.core && contact.core.isAppFriend
					onConferenceChatDisplayRequested: rightPanelStackView.push(historyChatComp, {
							"callHistory": mainItem.selectedRowHistoryGui
						})
					buttonContent: PopupButton {
						id: detailOptions
						objectName: "historyDetailOptions"
						anchors.right: parent ? parent.right : undefined
						anchors.verticalCenter: parent ? parent.verticalCenter : undefined
						popUpTitle: qsTr("call_history_options_accessible_name")
						popup.x: width
						popup.contentItem: FocusScope {
							implicitWidth: detailsButtons.implicitWidth
							implicitHeight: detailsButtons.implicitHeight
							Keys.onPressed: event => {
								if (event.key === Qt.Key_Left || event.key === Qt.Key_Escape) {
									detailOptions.close()
									event.accepted = true
								}
							}
							ColumnLayout {
								id: detailsButtons
								anchors.fill: parent
								IconLabelButton {
									id: addContactButton
									objectName: "addContactEntry"
									Layout.fillWidth: true
									icon.source: AppIcons.plusCircle
									icon.width: Utils.getSizeWithScreenRatio(32)
									icon.height: Utils.getSizeWithScreenRatio(32)
									text: contactDetail.isLocalFriend ? qsTr("menu_see_existing_contact")
										: qsTr("menu_add_address_to_contacts")
									KeyNavigation.up: detailOptions.getPreviousItem(0)
									KeyNavigation.down: detailOptions.getNextItem(0)
									onClicked: {
										detailOptions.close()
										if (contactDetail.isLocalFriend)
											UtilsCpp.getMainWindow().displayContactPage(contactDetail.contactAddress)
										else
											mainItem.createContactRequested(contactDetail.contactName,
												contactDetail.contactAddress)
									}
								}
								IconLabelButton {
									id: copySIPAddressButton
									objectName: "copyAddressEntry"
									Layout.fillWidth: true
									icon.source: AppIcons.copy
									icon.width: Utils.getSizeWithScreenRatio(32)
									icon.height: Utils.getSizeWithScreenRatio(32)
									text: qsTr("menu_copy_sip_address")
									KeyNavigation.up: detailOptions.getPreviousItem(1)
									KeyNavigation.down: detailOptions.getNextItem(1)
									onClicked: {
										detailOptions.close()
										if (UtilsCpp.copyToClipboard(contactDetail.specificAddress))
											UtilsCpp.showInformationPopup(qsTr("sip_address_copied_to_clipboard_toast"),
												qsTr("sip_address_copied_to_clipboard_message"), true)
										else
											UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
												qsTr("sip_address_copy_to_clipboard_error"), false)
									}
								}
								Rectangle {
									Layout.fillWidth: true
									Layout.preferredHeight: Utils.getSizeWithScreenRatio(2)
									color: DefaultStyle.main2_400
								}
								IconLabelButton {
									id: deleteHistoryButton
									objectName: "deleteForUserEntry"
									Layout.fillWidth: true
									icon.source: AppIcons.trashCan
									icon.width: Utils.getSizeWithScreenRatio(32)
									icon.height: Utils.getSizeWithScreenRatio(32)
									text: qsTr("menu_delete_history")
									style: ButtonStyle.hoveredBackgroundRed()
									KeyNavigation.up: detailOptions.getPreviousItem(3)
									KeyNavigation.down: detailOptions.getNextItem(3)
									onClicked: {
										detailOptions.close()
										mainItem.dialogOf(deleteForUserPopupLoader).open()
									}
								}
							}
						}
					}
					// Only this peer's entries: the address must be the same, not merely contain the text.
					Connections {
						target: deleteForUserPopupLoader.item
						function onAccepted() {
							detailListView.model.removeEntriesWithFilter(detailListView.searchText)
							mainItem.listViewUpdated()
						}
					}
					detailContent: Item {
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(360)
						Layout.fillHeight: true
						RoundedPane {
							id: detailControl
							width: parent.width
							visible: detailListView.count > 0
							height: Math.min(parent.height, detailListView.contentHeight) + topPadding + bottomPadding
							background: Rectangle {
								id: detailBackground
								color: DefaultStyle.grey_0
								radius: Utils.getSizeWithScreenRatio(15)
							}
							contentItem: Control.ScrollView {
								id: historyScrollView
								Control.ScrollBar.vertical: ScrollBar {
									id: historyScrollBar
									anchors.top: historyScrollView.top
									anchors.bottom: historyScrollView.bottom
									anchors.right: historyScrollView.right
									visible: historyScrollView.contentHeight > historyScrollView.height
								}
								CallHistoryListView {
									id: detailListView
									objectName: "detailListView"
									width: historyScrollView.width
									spacing: Utils.getSizeWithScreenRatio(14)
									clip: true
									busyIndicatorSize: Utils.getSizeWithScreenRatio(40)
									searchExactAddress: true
									searchText: mainItem.selectedRowHistoryGui && mainItem.selectedRowHistoryGui.core
										? mainItem.selectedRowHistoryGui.core.remoteAddress : ""
									// The row is a file of its own, made by its URL: declared in this page, each row would be
									// made by a creation sized for the whole page.
									delegate: Qt.createComponent(
										"qrc:/qt/qml/Tessaron/view/Control/Display/Call/CallHistoryDetailRow.qml",
										Component.PreferSynchronous, detailListView)
								}
							}
						}
					}
				}
			}
		}
	}
	Component {
		id: historyChatComp
		// The conversation view belongs to the conversations interface, reached by its address.
		Loader {
			id: historyChat
			property var callHistory: null
			property var chatObj: callHistory ? UtilsCpp.getChatForCallLog(callHistory) : null
			source: "qrc:/qt/qml/Tessaron/view/Page/Form/Chat/SelectedChatView.qml"
			onLoaded: {
				item.backButtonVisible = true
				item.chat = Qt.binding(() => historyChat.chatObj ? historyChat.chatObj.value || null : null)
			}
			Connections {
				target: historyChat.item
				ignoreUnknownSignals: true
				function onBackButtonPressed() {
					rightPanelStackView.pop()
				}
			}
		}
	}
}
