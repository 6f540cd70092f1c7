import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The body of the meeting editor: kind, subject, day, start and end, time zone, description, participants and the
// invitations switch. Every edit is written into the meeting object at once; the panels save or undo it.
FocusScope {
	id: mainItem

	property bool isCreation: false
	property ConferenceInfoGui conferenceInfoGui

	signal addParticipantsRequested()

	height: childrenRect.height

	// The first moment after `start` at the time of day of `end`: an end at or before the start's time of day is on
	// the next day.
	function endAfter(start, end) {
		var moved = new Date(end.getTime())
		moved.setFullYear(start.getFullYear(), start.getMonth(), start.getDate())
		if (moved.getTime() <= start.getTime())
			moved.setDate(moved.getDate() + 1)
		return moved
	}

	// "1h30mn", "45mn", "" for no span.
	function durationText(seconds) {
		if (seconds <= 0)
			return ""
		var hour = Math.trunc(seconds / 3600)
		var min = Math.trunc((seconds - hour * 3600) / 60)
		return (hour > 0 ? hour + "h" : "") + (min > 0 ? min + "mn" : "")
	}

	ColumnLayout {
		id: formLayout
		anchors.left: parent.left
		anchors.right: parent.right
		anchors.top: parent.top
		spacing: Utils.getSizeWithScreenRatio(16)

		Component.onCompleted: {
			endHour.selectedDateTime = mainItem.conferenceInfoGui.core.endDateTime
			startHour.selectedDateTime = mainItem.conferenceInfoGui.core.dateTime
			startDate.calendar.selectedDate = mainItem.conferenceInfoGui.core.dateTime
		}

		RowLayout {
			objectName: "kindRow"
			visible: mainItem.isCreation && !SettingsCpp.disableBroadcastFeature
			Layout.topMargin: Utils.getSizeWithScreenRatio(20)
			Layout.bottomMargin: Utils.getSizeWithScreenRatio(20)
			spacing: Utils.getSizeWithScreenRatio(18)
			// Only a meeting can be scheduled: the row shows the kind, nothing reads it.
			component KindButton: CheckableButton {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(151)
				icon.width: Utils.getSizeWithScreenRatio(24)
				icon.height: Utils.getSizeWithScreenRatio(24)
				style: ButtonStyle.secondary()
				autoExclusive: true
				enabled: false
			}
			KindButton {
				objectName: "meetingKindButton"
				text: qsTr("meeting_schedule_meeting_label")
				iconUrl: AppIcons.videoconference
				checked: true
			}
			KindButton {
				objectName: "webinarKindButton"
				text: qsTr("meeting_schedule_broadcast_label")
				iconUrl: AppIcons.slide
				checked: false
			}
		}
		Section {
			visible: mainItem.isCreation
			Layout.fillWidth: true
			spacing: formLayout.spacing
			content: RowLayout {
				Layout.fillWidth: true
				spacing: Utils.getSizeWithScreenRatio(8)
				EffectImage {
					imageSource: AppIcons.videoconference
					colorizationColor: DefaultStyle.main2_600
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
				}
				TextInput {
					id: confTitle
					objectName: "confTitle"
					property string defaultText: qsTr("meeting_schedule_subject_hint")
					property bool filling: true
					Layout.fillWidth: true
					color: DefaultStyle.main2_600
					font.pixelSize: Utils.getSizeWithScreenRatio(20)
					font.weight: Typography.h3.weight
					// A count of characters, whatever the width the layout gives the field.
					maximumLength: 255
					focus: true
					clip: true
					KeyNavigation.down: startDate
					Component.onCompleted: {
						var subject = mainItem.conferenceInfoGui.core.subject
						text = subject.length > 0 ? subject : defaultText
						filling = false
					}
					onActiveFocusChanged: {
						filling = true
						if (activeFocus) {
							if (text === defaultText)
								clear()
							else
								selectAll()
						} else if (text.length === 0) {
							text = defaultText
						}
						filling = false
					}
					onTextEdited: mainItem.conferenceInfoGui.core.subject = text
				}
			}
		}
		Section {
			Layout.fillWidth: true
			spacing: formLayout.spacing
			content: [
				RowLayout {
					Layout.fillWidth: true
					spacing: Utils.getSizeWithScreenRatio(8)
					EffectImage {
						imageSource: AppIcons.clock
						colorizationColor: DefaultStyle.main2_600
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
					}
					CalendarComboBox {
						id: startDate
						objectName: "startDate"
						Layout.fillWidth: true
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
						background.visible: mainItem.isCreation
						indicator.visible: mainItem.isCreation
						contentText.font.weight: mainItem.isCreation ? 700 : 400
						Accessible.name: qsTr("day_accessible_name")
						KeyNavigation.up: confTitle
						KeyNavigation.down: startHour
						Connections {
							target: startDate.calendar
							function onSelectedDateChanged() {
								var day = startDate.calendar.selectedDate
								if (!day)
									return
								startHour.selectedDateTime = UtilsCpp.createDateTime(day, startHour.selectedHour, startHour.selectedMin)
							}
						}
					}
				},
				RowLayout {
					Layout.fillWidth: true
					spacing: Utils.getSizeWithScreenRatio(8)
					Item {
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
					}
					RowLayout {
						spacing: Utils.getSizeWithScreenRatio(8)
						TimeComboBox {
							id: startHour
							objectName: "startHour"
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(94)
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
							background.visible: mainItem.isCreation
							contentText.font.weight: mainItem.isCreation ? 700 : 400
							Accessible.name: qsTr("start_time_accessible_name")
							KeyNavigation.up: startDate
							KeyNavigation.down: timeZoneCbox
							KeyNavigation.left: endHour
							KeyNavigation.right: endHour
							// A moved start keeps, when creating, the duration the meeting had, and when editing, the
							// end's time of day; either way the end may fall on the next day.
							onSelectedDateTimeChanged: {
								var core = mainItem.conferenceInfoGui.core
								var minutes = core.duration
								core.dateTime = selectedDateTime
								if (mainItem.isCreation && minutes > 0)
									endHour.selectedDateTime = UtilsCpp.addSecs(selectedDateTime, minutes * 60)
								else if (endHour.selectedDateTime)
									endHour.selectedDateTime = mainItem.endAfter(selectedDateTime, endHour.selectedDateTime)
							}
						}
						TimeComboBox {
							id: endHour
							objectName: "endHour"
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(94)
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
							background.visible: mainItem.isCreation
							contentText.font.weight: mainItem.isCreation ? 700 : 400
							Accessible.name: qsTr("end_time_accessible_name")
							KeyNavigation.up: startDate
							KeyNavigation.down: timeZoneCbox
							KeyNavigation.left: startHour
							KeyNavigation.right: startHour
							// A time of day at or before the start's ends the meeting on the next day.
							onSelectedDateTimeChanged: {
								if (!selectedDateTime || !startHour.selectedDateTime)
									return
								var end = mainItem.endAfter(startHour.selectedDateTime, selectedDateTime)
								if (end.getTime() !== selectedDateTime.getTime())
									selectedDateTime = end
								else
									mainItem.conferenceInfoGui.core.endDateTime = end
							}
						}
					}
					Text {
						objectName: "durationLabel"
						Layout.fillWidth: true
						color: DefaultStyle.main2_500_main
						font.pixelSize: Typography.p1.pixelSize
						font.weight: Typography.p1.weight
						text: mainItem.durationText(mainItem.conferenceInfoGui.core.duration * 60)
					}
				},
				ComboBox {
					id: timeZoneCbox
					objectName: "timeZoneCbox"
					Layout.fillWidth: true
					// A long zone name takes a second line rather than being cut.
					Layout.preferredHeight: Math.max(Utils.getSizeWithScreenRatio(30), implicitHeight)
					hoverEnabled: true
					listView.implicitHeight: Utils.getSizeWithScreenRatio(250)
					constantImageSource: AppIcons.globe
					weight: Typography.p2l.weight
					leftMargin: 0
					visible: timeZoneProxy.count > 0
					model: TimeZoneProxy {
						id: timeZoneProxy
					}
					currentIndex: mainItem.conferenceInfoGui && timeZoneProxy.count > 0
					              ? timeZoneProxy.getIndex(mainItem.conferenceInfoGui.core.timeZoneModel) : -1
					background: Rectangle {
						anchors.fill: parent
						color: DefaultStyle.grey_100
						visible: timeZoneCbox.hovered || timeZoneCbox.down
					}
					Accessible.name: qsTr("timezone_accessible_name")
					onCurrentIndexChanged: {
						if (currentIndex < 0)
							return
						var zone = timeZoneProxy.data(timeZoneProxy.index(currentIndex, 0), Qt.DisplayRole + 1)
						if (zone)
							mainItem.conferenceInfoGui.core.timeZoneModel = zone
					}
				}
			]
		}
		Section {
			Layout.fillWidth: true
			spacing: formLayout.spacing
			content: RowLayout {
				Layout.fillWidth: true
				spacing: Utils.getSizeWithScreenRatio(8)
				EffectImage {
					imageSource: AppIcons.note
					colorizationColor: DefaultStyle.main2_600
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
				}
				TextArea {
					id: descriptionEdit
					objectName: "descriptionEdit"
					Layout.fillWidth: true
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(275)
					leftPadding: Utils.getSizeWithScreenRatio(8)
					rightPadding: Utils.getSizeWithScreenRatio(8)
					placeholderText: qsTr("meeting_schedule_description_hint")
					color: DefaultStyle.main2_600
					wrapMode: TextEdit.Wrap
					font.pixelSize: Typography.p1.pixelSize
					font.weight: Typography.p1.weight
					Component.onCompleted: text = mainItem.conferenceInfoGui.core.description
					onEditingFinished: mainItem.conferenceInfoGui.core.description = text
					KeyNavigation.tab: addParticipantsButton
					Keys.onEscapePressed: event => {
						text = mainItem.conferenceInfoGui.core.description
						nextItemInFocusChain().forceActiveFocus()
						event.accepted = true
					}
				}
			}
		}
		Section {
			Layout.fillWidth: true
			spacing: formLayout.spacing
			content: [
				Button {
					id: addParticipantsButton
					objectName: "addParticipantsButton"
					Layout.fillWidth: true
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
					leftPadding: 0
					style: ButtonStyle.noBackground()
					icon.source: AppIcons.usersThreeFilled
					icon.width: Utils.getSizeWithScreenRatio(24)
					icon.height: Utils.getSizeWithScreenRatio(24)
					text: qsTr("meeting_schedule_add_participants_title")
					onClicked: mainItem.addParticipantsRequested()
				},
				ListView {
					id: participantList
					objectName: "participantList"
					Layout.fillWidth: true
					Layout.preferredHeight: Math.min(contentHeight, Utils.getSizeWithScreenRatio(250))
					clip: true
					model: mainItem.conferenceInfoGui.core.participants
					delegate: Item {
						width: participantList.width - participantScrollBar.width
						height: Utils.getSizeWithScreenRatio(56)
						property var nameObj: UtilsCpp.getDisplayName(modelData.address)
						RowLayout {
							anchors.fill: parent
							spacing: Utils.getSizeWithScreenRatio(16)
							Avatar {
								Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
								_address: modelData.address
								shadowEnabled: false
							}
							Text {
								Layout.fillWidth: true
								maximumLineCount: 1
								text: nameObj ? nameObj.value : ""
								font.pixelSize: Typography.p1.pixelSize
								font.capitalization: Font.Capitalize
							}
							Button {
								objectName: "removeParticipant"
								Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
								Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
								style: ButtonStyle.noBackground()
								icon.source: AppIcons.closeX
								icon.width: Utils.getSizeWithScreenRatio(24)
								icon.height: Utils.getSizeWithScreenRatio(24)
								Accessible.name: qsTr("remove_participant_accessible_name").arg(nameObj ? nameObj.value : "")
								onClicked: mainItem.conferenceInfoGui.core.removeParticipant(index)
							}
						}
					}
					ScrollBar {
						id: participantScrollBar
						anchors.right: participantList.right
						anchors.top: participantList.top
						anchors.bottom: participantList.bottom
						visible: participantList.height < participantList.contentHeight
					}
				}
			]
		}
		Switch {
			objectName: "inviteSwitch"
			leftPadding: 0
			text: qsTr("meeting_schedule_send_invitations_title")
			checked: mainItem.conferenceInfoGui.core.inviteEnabled
			onToggled: mainItem.conferenceInfoGui.core.inviteEnabled = checked
		}
		Item {
			Layout.fillHeight: true
			Layout.minimumHeight: Utils.getSizeWithScreenRatio(1)
		}
	}
}
