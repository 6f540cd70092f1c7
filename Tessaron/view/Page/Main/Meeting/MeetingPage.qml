import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The meetings tab: the list of meetings on the left (with the creation panel pushed above it), the selected
// meeting's details on the right (with the edit panel pushed above them), and the cancel-and-delete dialog.
AbstractMainPage {
	id: mainItem

	property ConferenceInfoGui selectedConference: null
	property int meetingListCount: 0
	property bool listLoading: false
	property string searchText: ""

	signal addParticipantsValidated(var selectedParticipants)

	noItemButtonText: qsTr("meetings_add")
	emptyListText: qsTr("meetings_list_empty")
	newItemIconSource: AppIcons.plusCircle
	rightPanelColor: selectedConference ? DefaultStyle.grey_0 : DefaultStyle.grey_100
	showDefaultItem: searchText.length === 0 && !listLoading && leftPanelStackView.currentItem
	                 && leftPanelStackView.currentItem.objectName === "listLayout" && meetingListCount === 0
	rightPanelStackTopMargin: Utils.getSizeWithScreenRatio(45)
	rightPanelStackBottomMargin: Utils.getSizeWithScreenRatio(30)

	onNoItemButtonPressed: editConference()
	// Hidden under another page, it shows the list when it comes back. Taken out of its tab to be destroyed (its
	// loader takes it from its parent first), it builds nothing.
	onVisibleChanged: {
		if (!visible && parent) {
			leftPanelStackView.clear()
			leftPanelStackView.push(listLayout)
		}
	}
	onSelectedConferenceChanged: {
		rightPanelStackView.clear()
		if (leftPanelStackView.currentItem && leftPanelStackView.currentItem.objectName === "createConf")
			return
		if (selectedConference && selectedConference.core && selectedConference.core.haveModel)
			rightPanelStackView.push(meetingDetail, Control.StackView.Immediate)
	}

	function createPreFilledMeeting(subject, addresses) {
		var meeting = Qt.createQmlObject("import Tessaron; ConferenceInfoGui {}", mainItem)
		mainItem.selectedConference = meeting
		meeting.core.resetParticipants(addresses)
		meeting.core.subject = subject
		leftPanelStackView.push(createConf, {"conferenceInfoGui": meeting})
		leftPanelStackView.currentItem.forceActiveFocus()
	}
	function editConference(confInfoGui = null) {
		if (!confInfoGui) {
			var meeting = Qt.createQmlObject("import Tessaron; ConferenceInfoGui {}", mainItem)
			mainItem.selectedConference = meeting
			leftPanelStackView.push(createConf, {"conferenceInfoGui": meeting})
			leftPanelStackView.currentItem.forceActiveFocus()
		} else {
			mainItem.selectedConference = confInfoGui
			rightPanelStackView.push(editConf, {"conferenceInfoGui": confInfoGui})
			rightPanelStackView.currentItem.forceActiveFocus()
		}
	}
	function forceActiveFocus(reason) {
		var panel = leftPanelStackView.currentItem
		if (panel && panel.newConfButton)
			panel.newConfButton.forceActiveFocus(reason)
	}
	// The checks of the Create and Save buttons; false (with a toast) when the meeting cannot be saved.
	function checkMeeting(core) {
		if (core.subject.length === 0 || core.participantCount === 0) {
			UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
										  qsTr("meeting_schedule_mandatory_field_not_filled_toast"), false)
			return false
		}
		if (core.duration <= 0) {
			UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
										  qsTr("meeting_schedule_duration_error_toast"), false)
			return false
		}
		return true
	}

	Dialog {
		id: cancelAndDeleteConfDialog
		objectName: "cancelAndDeleteConfDialog"
		property ConferenceInfoGui confInfoToDelete: null
		property bool cancel: false
		signal cancelRequested()
		text: cancel ? qsTr("meeting_schedule_cancel_dialog_message") : qsTr("meeting_schedule_delete_dialog_message")
		onCancelRequested: {
			if (confInfoToDelete && confInfoToDelete.core)
				confInfoToDelete.core.lCancelConferenceInfo()
		}
		onAccepted: {
			if (confInfoToDelete && confInfoToDelete.core)
				confInfoToDelete.core.lDeleteConferenceInfo()
		}
		buttons: [
			BigButton {
				objectName: "cancelAndDeleteButton"
				visible: cancelAndDeleteConfDialog.cancel
				text: qsTr("meeting_schedule_cancel_and_delete_action")
				style: ButtonStyle.main()
				onClicked: {
					cancelAndDeleteConfDialog.cancelRequested()
					cancelAndDeleteConfDialog.accepted()
					cancelAndDeleteConfDialog.close()
				}
			},
			BigButton {
				objectName: "deleteButton"
				text: cancelAndDeleteConfDialog.cancel ? qsTr("meeting_schedule_delete_only_action")
													   : qsTr("meeting_schedule_delete_action")
				style: ButtonStyle.main()
				onClicked: {
					cancelAndDeleteConfDialog.accepted()
					cancelAndDeleteConfDialog.close()
				}
			},
			BigButton {
				objectName: "backButton"
				text: qsTr("back_action")
				style: ButtonStyle.secondary()
				onClicked: {
					cancelAndDeleteConfDialog.rejected()
					cancelAndDeleteConfDialog.close()
				}
			}
		]
	}

	leftPanelContent: Control.StackView {
		id: leftPanelStackView
		objectName: "leftPanelStackView"
		Layout.fillWidth: true
		Layout.fillHeight: true
		Layout.leftMargin: Utils.getSizeWithScreenRatio(45)
		clip: true
		initialItem: listLayout
	}

	Component {
		id: listLayout
		FocusScope {
			id: listPanel
			objectName: "listLayout"
			property alias newConfButton: newConfButton
			property alias conferenceList: conferenceList
			enabled: !(rightPanelStackView.currentItem && rightPanelStackView.currentItem.objectName === "editConf")
			Control.StackView.onActivated: mainItem.selectedConference = conferenceList.selectedConference
			Control.StackView.onDeactivated: mainItem.selectedConference = null
			ColumnLayout {
				anchors.fill: parent
				spacing: 0
				RowLayout {
					Layout.rightMargin: Utils.getSizeWithScreenRatio(39)
					Layout.alignment: Qt.AlignTop
					spacing: Utils.getSizeWithScreenRatio(16)
					Text {
						Layout.fillWidth: true
						text: qsTr("meetings_list_title")
						maximumLineCount: 1
						color: DefaultStyle.main2_700
						font.pixelSize: Typography.h2.pixelSize
						font.weight: Typography.h2.weight
					}
					Button {
						id: newConfButton
						objectName: "newConfButton"
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(28)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(28)
						style: ButtonStyle.noBackground()
						icon.source: AppIcons.plusCircle
						icon.width: Utils.getSizeWithScreenRatio(28)
						icon.height: Utils.getSizeWithScreenRatio(28)
						Accessible.name: qsTr("meetings_add")
						KeyNavigation.down: scrollToCurrentDateButton
						onClicked: mainItem.editConference()
					}
				}
				RowLayout {
					visible: conferenceList.count > 0 || searchBar.text.length > 0
					Layout.topMargin: Utils.getSizeWithScreenRatio(18)
					Layout.rightMargin: Utils.getSizeWithScreenRatio(38)
					spacing: Utils.getSizeWithScreenRatio(11)
					Button {
						id: scrollToCurrentDateButton
						objectName: "scrollToCurrentDateButton"
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(32)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(32)
						icon.source: AppIcons.calendar
						style: ButtonStyle.noBackground()
						KeyNavigation.up: newConfButton
						KeyNavigation.down: searchBar
						onClicked: conferenceList.scrollToCurrentDate()
					}
					SearchBar {
						id: searchBar
						objectName: "searchBar"
						Layout.fillWidth: true
						placeholderText: qsTr("meetings_search_hint")
						KeyNavigation.up: scrollToCurrentDateButton
						KeyNavigation.down: conferenceList
						onTextChanged: mainItem.searchText = text
					}
				}
				Text {
					objectName: "emptyText"
					visible: conferenceList.count === 0 && !conferenceList.loading
					Layout.topMargin: Utils.getSizeWithScreenRatio(137)
					Layout.fillHeight: true
					Layout.alignment: Qt.AlignHCenter
					text: searchBar.text.length > 0 ? qsTr("list_filter_no_result_found") : qsTr("meetings_empty_list")
					font.pixelSize: Typography.h4.pixelSize
					font.weight: Typography.h4.weight
				}
				MeetingListView {
					id: conferenceList
					objectName: "conferenceList"
					Layout.topMargin: Utils.getSizeWithScreenRatio(14)
					Layout.fillWidth: true
					Layout.fillHeight: true
					focus: true
					searchBarText: searchBar.text
					onCountChanged: mainItem.meetingListCount = count
					onLoadingChanged: mainItem.listLoading = loading
					onSelectedConferenceChanged: mainItem.selectedConference = selectedConference
					onMeetingDeletionRequested: (confInfo, canCancel) => {
						cancelAndDeleteConfDialog.confInfoToDelete = confInfo
						cancelAndDeleteConfDialog.cancel = canCancel
						cancelAndDeleteConfDialog.open()
					}
					Keys.onPressed: event => {
						if (event.key === Qt.Key_Escape) {
							searchBar.forceActiveFocus()
							event.accepted = true
						} else if (event.key === Qt.Key_Right && rightPanelStackView.currentItem) {
							rightPanelStackView.currentItem.forceActiveFocus()
							event.accepted = true
						}
					}
				}
			}
		}
	}

	Component {
		id: createConf
		FocusScope {
			id: createPanel
			objectName: "createConf"
			property ConferenceInfoGui conferenceInfoGui
			Connections {
				target: createPanel.conferenceInfoGui ? createPanel.conferenceInfoGui.core : null
				function onConferenceSchedulerStateChanged() {
					var state = createPanel.conferenceInfoGui.core.schedulerState
					var window = UtilsCpp.getMainWindow()
					if (state === TessaronEnums.ConferenceSchedulerState.Ready) {
						leftPanelStackView.pop()
						UtilsCpp.showInformationPopup(qsTr("meeting_schedule_title"), qsTr("meeting_info_created_toast"))
						window.closeLoadingPopup()
					} else if (state === TessaronEnums.ConferenceSchedulerState.AllocationPending
							   || state === TessaronEnums.ConferenceSchedulerState.Updating) {
						window.showLoadingPopup(qsTr("meeting_schedule_creation_in_progress"), true,
												function () { leftPanelStackView.pop() })
					} else if (state === TessaronEnums.ConferenceSchedulerState.Error) {
						UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
													  qsTr("meeting_failed_to_schedule_toast"), false)
						window.closeLoadingPopup()
					} else {
						window.closeLoadingPopup()
					}
					createPanel.enabled = state !== TessaronEnums.ConferenceSchedulerState.AllocationPending
				}
				function onSaveFailed() {
					UtilsCpp.getMainWindow().closeLoadingPopup()
				}
			}
			Connections {
				target: mainItem
				function onAddParticipantsValidated(selectedParticipants) {
					if (leftPanelStackView.currentItem === createPanel)
						return
					createPanel.conferenceInfoGui.core.resetParticipants(selectedParticipants)
					leftPanelStackView.pop()
				}
			}
			ColumnLayout {
				anchors.fill: parent
				spacing: Utils.getSizeWithScreenRatio(33)
				RowLayout {
					Layout.rightMargin: Utils.getSizeWithScreenRatio(35)
					spacing: Utils.getSizeWithScreenRatio(5)
					Button {
						id: backButton
						style: ButtonStyle.noBackground()
						icon.source: AppIcons.leftArrow
						icon.width: Utils.getSizeWithScreenRatio(24)
						icon.height: Utils.getSizeWithScreenRatio(24)
						focus: true
						Accessible.name: qsTr("back_action")
						KeyNavigation.right: createButton
						KeyNavigation.down: meetingSetup
						onClicked: {
							createPanel.conferenceInfoGui.core.undo()
							leftPanelStackView.pop()
						}
					}
					Text {
						Layout.fillWidth: true
						text: qsTr("meeting_schedule_title")
						color: DefaultStyle.main2_700
						font.pixelSize: Typography.h3.pixelSize
						font.weight: Typography.h3.weight
					}
					SmallButton {
						id: createButton
						objectName: "createButton"
						text: qsTr("create")
						style: ButtonStyle.main()
						KeyNavigation.left: backButton
						KeyNavigation.down: meetingSetup
						onClicked: {
							var core = createPanel.conferenceInfoGui.core
							if (!mainItem.checkMeeting(core))
								return
							core.save()
							UtilsCpp.getMainWindow().showLoadingPopup(qsTr("meeting_schedule_creation_in_progress"), true,
																	  function () { core.lCancelCreation() })
						}
					}
				}
				Control.ScrollView {
					id: createScroll
					Layout.fillWidth: true
					Layout.fillHeight: true
					contentHeight: meetingSetup.height
					Control.ScrollBar.vertical: ScrollBar {
						anchors.right: parent.right
						anchors.rightMargin: Utils.getSizeWithScreenRatio(8)
						visible: createScroll.contentHeight > createScroll.height
					}
					MeetingForm {
						id: meetingSetup
						objectName: "meetingSetup"
						width: createScroll.width - Utils.getSizeWithScreenRatio(35)
						conferenceInfoGui: createPanel.conferenceInfoGui
						isCreation: true
						onAddParticipantsRequested: leftPanelStackView.push(addParticipants, {
							"conferenceInfoGui": createPanel.conferenceInfoGui,
							"container": leftPanelStackView,
							"overridenWidth": leftPanelStackView.width
						})
					}
				}
			}
		}
	}

	Component {
		id: editConf
		FocusScope {
			id: editPanel
			objectName: "editConf"
			property ConferenceInfoGui conferenceInfoGui
			width: Utils.getSizeWithScreenRatio(393)
			anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
			Connections {
				target: editPanel.conferenceInfoGui ? editPanel.conferenceInfoGui.core : null
				function onConferenceSchedulerStateChanged() {
					var state = editPanel.conferenceInfoGui.core.schedulerState
					var window = UtilsCpp.getMainWindow()
					editPanel.enabled = state !== TessaronEnums.ConferenceSchedulerState.AllocationPending
					if (state === TessaronEnums.ConferenceSchedulerState.Ready) {
						window.closeLoadingPopup()
						rightPanelStackView.pop()
						UtilsCpp.showInformationPopup(qsTr("saved"), qsTr("meeting_info_updated_toast"))
					} else if (state === TessaronEnums.ConferenceSchedulerState.AllocationPending
							   || state === TessaronEnums.ConferenceSchedulerState.Updating) {
						window.showLoadingPopup(qsTr("meeting_schedule_edit_in_progress"), true,
												function () { editPanel.conferenceInfoGui.core.undo() })
					} else if (state === TessaronEnums.ConferenceSchedulerState.Error) {
						UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
													  qsTr("meeting_failed_to_edit_toast"), false)
						window.closeLoadingPopup()
					}
				}
				function onSaveFailed() {
					UtilsCpp.getMainWindow().closeLoadingPopup()
				}
			}
			Connections {
				target: mainItem
				function onAddParticipantsValidated(selectedParticipants) {
					if (rightPanelStackView.currentItem === editPanel)
						return
					editPanel.conferenceInfoGui.core.resetParticipants(selectedParticipants)
					rightPanelStackView.pop()
				}
			}
			ColumnLayout {
				width: Utils.getSizeWithScreenRatio(393)
				anchors.top: parent.top
				anchors.bottom: parent.bottom
				spacing: 0
				Section {
					Layout.fillWidth: true
					content: RowLayout {
						spacing: Utils.getSizeWithScreenRatio(16)
						Button {
							id: editBackButton
							style: ButtonStyle.noBackground()
							icon.source: AppIcons.leftArrow
							icon.width: Utils.getSizeWithScreenRatio(24)
							icon.height: Utils.getSizeWithScreenRatio(24)
							Accessible.name: qsTr("back_action")
							KeyNavigation.left: saveButton
							KeyNavigation.right: titleText
							KeyNavigation.up: conferenceEdit
							KeyNavigation.down: conferenceEdit
							onClicked: {
								editPanel.conferenceInfoGui.core.undo()
								rightPanelStackView.pop()
							}
						}
						RowLayout {
							spacing: Utils.getSizeWithScreenRatio(8)
							EffectImage {
								imageSource: AppIcons.videoconference
								colorizationColor: DefaultStyle.main2_600
								Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
							}
							TextInput {
								id: titleText
								objectName: "titleText"
								Layout.fillWidth: true
								color: DefaultStyle.main2_600
								clip: true
								font.pixelSize: Utils.getSizeWithScreenRatio(20)
								font.weight: Typography.h4.weight
								KeyNavigation.left: editBackButton
								KeyNavigation.right: saveButton
								KeyNavigation.up: conferenceEdit
								KeyNavigation.down: conferenceEdit
								Component.onCompleted: text = mainItem.selectedConference ? mainItem.selectedConference.core.subject : ""
								onActiveFocusChanged: if (activeFocus) selectAll()
								onTextEdited: mainItem.selectedConference.core.subject = text
							}
							SmallButton {
								id: saveButton
								objectName: "saveButton"
								text: qsTr("save")
								style: ButtonStyle.main()
								focus: true
								KeyNavigation.left: titleText
								KeyNavigation.right: editBackButton
								KeyNavigation.up: conferenceEdit
								KeyNavigation.down: conferenceEdit
								onClicked: {
									var core = mainItem.selectedConference.core
									if (mainItem.checkMeeting(core))
										core.save()
								}
							}
						}
					}
				}
				MeetingForm {
					id: conferenceEdit
					objectName: "conferenceEdit"
					Layout.fillWidth: true
					Layout.fillHeight: true
					isCreation: false
					conferenceInfoGui: editPanel.conferenceInfoGui
					onAddParticipantsRequested: rightPanelStackView.push(addParticipants, {
						"conferenceInfoGui": editPanel.conferenceInfoGui,
						"container": rightPanelStackView,
						"overridenWidth": Utils.getSizeWithScreenRatio(393)
					})
				}
			}
		}
	}

	Component {
		id: addParticipants
		FocusScope {
			id: participantsPanel
			property int overridenWidth: 0
			property var container
			property ConferenceInfoGui conferenceInfoGui
			ColumnLayout {
				id: addParticipantsLayout
				width: participantsPanel.overridenWidth !== 0 ? participantsPanel.overridenWidth : participantsPanel.width
				anchors.top: parent.top
				anchors.bottom: parent.bottom
				anchors.horizontalCenter: parent.horizontalCenter
				anchors.rightMargin: Utils.getSizeWithScreenRatio(8)
				spacing: Utils.getSizeWithScreenRatio(18)
				ColumnLayout {
					Layout.preferredWidth: addParticipantsLayout.width
					spacing: Utils.getSizeWithScreenRatio(4)
					RowLayout {
						spacing: Utils.getSizeWithScreenRatio(10)
						Button {
							id: addParticipantsBackButton
							style: ButtonStyle.noBackgroundOrange()
							icon.source: AppIcons.leftArrow
							icon.width: Utils.getSizeWithScreenRatio(24)
							icon.height: Utils.getSizeWithScreenRatio(24)
							Accessible.name: qsTr("back_action")
							KeyNavigation.right: addButton
							KeyNavigation.down: addParticipantsForm
							onClicked: participantsPanel.container.pop()
						}
						Text {
							Layout.fillWidth: true
							text: qsTr("meeting_schedule_add_participants_title")
							color: DefaultStyle.main1_500_main
							maximumLineCount: 1
							font.pixelSize: Utils.getSizeWithScreenRatio(18)
							font.weight: Typography.h4.weight
						}
						SmallButton {
							id: addButton
							objectName: "applyButton"
							text: qsTr("meeting_schedule_add_participants_apply")
							style: ButtonStyle.main()
							enabled: addParticipantsForm.selectedParticipantsCount !== 0
							focus: enabled
							KeyNavigation.left: addParticipantsBackButton
							KeyNavigation.down: addParticipantsForm
							onClicked: mainItem.addParticipantsValidated(addParticipantsForm.selectedParticipants)
						}
					}
					Text {
						Layout.leftMargin: addParticipantsBackButton.width + Utils.getSizeWithScreenRatio(10)
						text: qsTr("group_call_participant_selected", "", addParticipantsForm.selectedParticipantsCount)
							.arg(addParticipantsForm.selectedParticipantsCount)
						color: DefaultStyle.main2_500_main
						maximumLineCount: 1
						font.pixelSize: Utils.getSizeWithScreenRatio(12)
						font.weight: Utils.getSizeWithScreenRatio(300)
					}
				}
				AddParticipantsForm {
					id: addParticipantsForm
					Layout.fillWidth: true
					Layout.fillHeight: true
					conferenceInfoGui: participantsPanel.conferenceInfoGui
					participantscSrollBarRightMargin: 0
				}
			}
		}
	}

	Component {
		id: meetingDetail
		FocusScope {
			id: detailPanel
			objectName: "meetingDetail"
			width: Utils.getSizeWithScreenRatio(393)
			anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
			property var core: mainItem.selectedConference ? mainItem.selectedConference.core : null
			property var isMeObj: UtilsCpp.isMe(core ? core.organizerAddress : "")
			property bool isOrganizer: isMeObj ? isMeObj.value === true : false
			ColumnLayout {
				id: meetingDetailsLayout
				visible: detailPanel.core !== null
				width: Utils.getSizeWithScreenRatio(393)
				anchors.top: parent.top
				anchors.bottom: parent.bottom
				anchors.bottomMargin: Utils.getSizeWithScreenRatio(30)
				spacing: Utils.getSizeWithScreenRatio(16)
				component DetailIcon: EffectImage {
					colorizationColor: DefaultStyle.main2_600
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
				}
				Section {
					Layout.fillWidth: true
					Layout.fillHeight: false
					content: RowLayout {
						spacing: Utils.getSizeWithScreenRatio(8)
						DetailIcon {
							imageSource: AppIcons.videoconference
						}
						Text {
							objectName: "detailSubject"
							Layout.fillWidth: true
							text: detailPanel.core ? detailPanel.core.subject : ""
							maximumLineCount: 1
							font.pixelSize: Utils.getSizeWithScreenRatio(20)
							font.weight: Typography.h4.weight
						}
						RoundButton {
							id: editButton
							objectName: "editButton"
							visible: detailPanel.isOrganizer
							icon.source: AppIcons.pencil
							style: ButtonStyle.noBackgroundOrange()
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
							KeyNavigation.left: leftPanelStackView.currentItem
							KeyNavigation.right: deletePopup
							KeyNavigation.up: joinButton
							KeyNavigation.down: shareNetworkButton
							onClicked: mainItem.editConference(mainItem.selectedConference)
						}
						PopupButton {
							id: deletePopup
							objectName: "deletePopup"
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
							contentImageColor: DefaultStyle.main1_500_main
							KeyNavigation.left: editButton.visible ? editButton : leftPanelStackView.currentItem
							KeyNavigation.right: leftPanelStackView.currentItem
							KeyNavigation.up: joinButton
							KeyNavigation.down: shareNetworkButton
							// Named: unnamed, a control's background or content here would be made after the control by
							// a creation of its own, sized for this whole file.
							popup.contentItem: IconLabelButton {
								id: deletePopupContent
								objectName: "deleteEntry"
								property bool canCancel: detailPanel.isOrganizer && !!detailPanel.core
									&& detailPanel.core.state !== TessaronEnums.ConferenceInfoState.Cancelled
								style: ButtonStyle.hoveredBackgroundRed()
								icon.source: AppIcons.trashCan
								text: qsTr("meeting_info_delete")
								onClicked: {
									if (mainItem.selectedConference) {
										cancelAndDeleteConfDialog.confInfoToDelete = mainItem.selectedConference
										cancelAndDeleteConfDialog.cancel = canCancel
										cancelAndDeleteConfDialog.open()
									}
									deletePopup.close()
								}
							}
						}
					}
				}
				Section {
					Layout.fillWidth: true
					Layout.fillHeight: false
					content: ColumnLayout {
						spacing: Utils.getSizeWithScreenRatio(15)
						RowLayout {
							spacing: Utils.getSizeWithScreenRatio(8)
							DetailIcon {
								imageSource: AppIcons.videoCamera
							}
							SmallButton {
								id: linkButton
								objectName: "linkButton"
								Layout.fillWidth: true
								text: detailPanel.core ? detailPanel.core.uri : ""
								textSize: Typography.p1.pixelSize
								textWeight: Typography.p1.weight
								style: ButtonStyle.noBackground()
								underline: true
								KeyNavigation.left: shareNetworkButton
								KeyNavigation.right: shareNetworkButton
								KeyNavigation.up: deletePopup
								KeyNavigation.down: joinButton
								Keys.onPressed: event => {
									if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter
										|| event.key === Qt.Key_Return) {
										clicked()
										event.accepted = true
									}
								}
								// A plain call to the meeting's address, without the waiting room.
								onClicked: UtilsCpp.createCall(detailPanel.core.uri)
							}
							RoundButton {
								id: shareNetworkButton
								objectName: "shareNetworkButton"
								style: ButtonStyle.noBackground()
								icon.source: AppIcons.shareNetwork
								KeyNavigation.left: linkButton
								KeyNavigation.right: linkButton
								KeyNavigation.up: deletePopup
								KeyNavigation.down: joinButton
								onClicked: {
									if (UtilsCpp.copyToClipboard(detailPanel.core.uri))
										UtilsCpp.showInformationPopup(qsTr("saved"),
																	  qsTr("meeting_address_copied_to_clipboard_toast"))
								}
							}
						}
						RowLayout {
							spacing: Utils.getSizeWithScreenRatio(8)
							DetailIcon {
								imageSource: AppIcons.clock
							}
							Text {
								objectName: "detailDate"
								text: detailPanel.core ? UtilsCpp.toDateString(detailPanel.core.dateTime) + " | "
								                         + UtilsCpp.toDateHourString(detailPanel.core.dateTime) + " - "
								                         + UtilsCpp.toDateHourString(detailPanel.core.endDateTime) : ""
								font.pixelSize: Utils.getSizeWithScreenRatio(14)
								font.capitalization: Font.Capitalize
							}
						}
						RowLayout {
							spacing: Utils.getSizeWithScreenRatio(8)
							DetailIcon {
								imageSource: AppIcons.globe
							}
							Text {
								objectName: "detailTimeZone"
								Layout.fillWidth: true
								text: detailPanel.core && detailPanel.core.timeZoneModel
								      ? qsTr("meeting_schedule_timezone_title") + ": " + detailPanel.core.timeZoneModel.displayName
								        + ", " + detailPanel.core.timeZoneModel.countryName : ""
								font.pixelSize: Utils.getSizeWithScreenRatio(14)
								font.capitalization: Font.Capitalize
							}
						}
					}
				}
				Section {
					Layout.fillWidth: true
					Layout.fillHeight: false
					visible: detailPanel.core !== null && detailPanel.core.description.length > 0
					content: RowLayout {
						spacing: Utils.getSizeWithScreenRatio(8)
						DetailIcon {
							imageSource: AppIcons.note
						}
						Text {
							Layout.fillWidth: true
							text: detailPanel.core ? detailPanel.core.description : ""
							font.pixelSize: Utils.getSizeWithScreenRatio(14)
						}
						RoundButton {
							id: calendarPlusButton
							objectName: "calendarPlusButton"
							style: ButtonStyle.noBackground()
							icon.source: AppIcons.calendarPlus
							KeyNavigation.left: calendarPlusButton
							KeyNavigation.right: calendarPlusButton
							KeyNavigation.up: shareNetworkButton
							KeyNavigation.down: joinButton
							onClicked: detailPanel.core.exportConferenceToICS()
						}
					}
				}
				Section {
					Layout.fillWidth: true
					Layout.fillHeight: false
					content: RowLayout {
						spacing: Utils.getSizeWithScreenRatio(8)
						DetailIcon {
							imageSource: AppIcons.userRectangle
						}
						Avatar {
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
							_address: detailPanel.core ? detailPanel.core.organizerAddress : ""
							secured: friendSecurityLevel === TessaronEnums.SecurityLevel.EndToEndEncryptedAndVerified
							shadowEnabled: false
						}
						Text {
							objectName: "detailOrganizer"
							text: detailPanel.core ? detailPanel.core.organizerName : ""
							font.pixelSize: Utils.getSizeWithScreenRatio(14)
							font.capitalization: Font.Capitalize
						}
					}
				}
				Section {
					id: participantsSection
					Layout.fillWidth: true
					Layout.fillHeight: true
					Layout.maximumHeight: detailParticipants.contentHeight + Utils.getSizeWithScreenRatio(1)
						+ participantsSection.spacing
					visible: detailParticipants.count > 0
					content: RowLayout {
						Layout.fillHeight: true
						spacing: Utils.getSizeWithScreenRatio(8)
						DetailIcon {
							imageSource: AppIcons.usersTwo
							Layout.alignment: Qt.AlignLeft | Qt.AlignTop
							Layout.topMargin: Utils.getSizeWithScreenRatio(20)
						}
						ListView {
							id: detailParticipants
							objectName: "detailParticipants"
							Layout.fillWidth: true
							Layout.fillHeight: true
							Layout.preferredHeight: contentHeight
							clip: true
							model: detailPanel.core ? detailPanel.core.participants : []
							delegate: RowLayout {
								id: participantRow
								objectName: "participantRow"
								property string address: modelData.address
								width: detailParticipants.width - detailScrollBar.width - Utils.getSizeWithScreenRatio(5)
								height: Utils.getSizeWithScreenRatio(56)
								spacing: Utils.getSizeWithScreenRatio(16)
								property var nameObj: UtilsCpp.getDisplayName(address)
								Avatar {
									Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
									Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
									_address: participantRow.address
									secured: friendSecurityLevel === TessaronEnums.SecurityLevel.EndToEndEncryptedAndVerified
									shadowEnabled: false
								}
								Text {
									Layout.fillWidth: true
									text: nameObj ? (nameObj.value || "") : ""
									maximumLineCount: 1
									font.pixelSize: Utils.getSizeWithScreenRatio(14)
									font.capitalization: Font.Capitalize
								}
								Text {
									objectName: "organizerLabel"
									visible: !!detailPanel.core && participantRow.address === detailPanel.core.organizerAddress
									text: qsTr("meeting_info_organizer_label")
									color: DefaultStyle.main2_400
									font.pixelSize: Utils.getSizeWithScreenRatio(12)
									font.weight: Utils.getSizeWithScreenRatio(300)
								}
							}
							ScrollBar {
								id: detailScrollBar
								anchors.right: detailParticipants.right
								anchors.top: detailParticipants.top
								anchors.bottom: detailParticipants.bottom
								visible: detailParticipants.height < detailParticipants.contentHeight
							}
						}
					}
				}
				Item {
					Layout.fillHeight: true
				}
				BigButton {
					id: joinButton
					objectName: "joinButton"
					Layout.fillWidth: true
					focus: true
					visible: detailPanel.core !== null && detailPanel.core.state !== TessaronEnums.ConferenceInfoState.Cancelled
					text: qsTr("meeting_info_join_title")
					style: ButtonStyle.main()
					KeyNavigation.left: leftPanelStackView.currentItem
					KeyNavigation.right: leftPanelStackView.currentItem
					KeyNavigation.up: shareNetworkButton
					KeyNavigation.down: deletePopup
					// The meeting is joined from the call window's waiting room, where the user chooses the devices.
					onClicked: {
						console.debug("[MeetingPage] join", detailPanel.core.uri)
						var callsWindow = UtilsCpp.getOrCreateCallsWindow()
						callsWindow.setupConference(mainItem.selectedConference)
						UtilsCpp.smartShowWindow(callsWindow)
					}
				}
			}
		}
	}
}
