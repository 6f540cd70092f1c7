import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// A meeting invitation carried by a message: its status when updated or cancelled, the day, subject, date with the
// calendar export, the times, and under it the description, the number of participants (the organiser included)
// and Join (the meeting's waiting room in the call window; joining calls the meeting's address, so it needs no
// conference server of the user's own). The description comes from the peer: it is escaped before its links are
// made.
ColumnLayout {
	id: mainItem

	property var conferenceInfoGui: null
	property var conferenceInfo: conferenceInfoGui ? conferenceInfoGui.core : undefined
	property string timeRangeText: ""
	property bool linkHovered: false
	// Everyone the meeting gathers: the invitees, and the organiser unless listed among them.
	readonly property int peopleCount: {
		if (!conferenceInfo)
			return 0
		const organizer = conferenceInfo.organizerAddress
		const listed = conferenceInfo.participants.some(entry => entry.address === organizer)
		return conferenceInfo.participantCount + (organizer.length > 0 && !listed ? 1 : 0)
	}
	readonly property bool hasDetails: !!conferenceInfo
		&& (conferenceInfo.description.length > 0 || peopleCount > 0)
	readonly property var descriptionObj: conferenceInfo && conferenceInfo.description.length > 0
		? UtilsCpp.encodeTextToQmlRichFormat(conferenceInfo.description) : null

	signal mouseEvent(var event)

	// "+1", "-5", "+5.5", "0": the offset from UTC, in hours, of the local time the hours are shown in, at the
	// meeting's start (not today's, which differs across a daylight-saving change).
	function utcOffsetText(dateTime) {
		const hours = -new Date(dateTime).getTimezoneOffset() / 60
		return hours > 0 ? "+" + hours : String(hours)
	}
	function dateText(dateTime, format) {
		return UtilsCpp.toDateString(dateTime, format)
	}
	function activateLink(link) {
		const kind = Utils.linkKind(link)
		if (kind === "call")
			UtilsCpp.createCall(link)
		else if (kind === "open")
			Qt.openUrlExternally(link)
	}
	function join() {
		const window = UtilsCpp.getOrCreateCallsWindow()
		if (!window)
			return
		window.setupConference(conferenceInfoGui)
		UtilsCpp.smartShowWindow(window)
	}

	spacing: 0
	width: Utils.getSizeWithScreenRatio(490)

	Control.Control {
		id: infoControl
		objectName: "invitationInfo"
		Layout.fillWidth: true
		padding: Utils.getSizeWithScreenRatio(16)
		background: Rectangle {
			color: DefaultStyle.grey_100
			radius: Utils.getSizeWithScreenRatio(10)
		}
		contentItem: ColumnLayout {
			Text {
				objectName: "invitationStatus"
				readonly property int infoState: mainItem.conferenceInfo ? mainItem.conferenceInfo.state
					: TessaronEnums.ConferenceInfoState.New
				visible: infoState === TessaronEnums.ConferenceInfoState.Updated
					|| infoState === TessaronEnums.ConferenceInfoState.Cancelled
				text: infoState === TessaronEnums.ConferenceInfoState.Updated ? qsTr("ics_bubble_meeting_modified") + " :"
					: infoState === TessaronEnums.ConferenceInfoState.Cancelled
					? qsTr("ics_bubble_meeting_cancelled") + " :" : ""
				color: infoState === TessaronEnums.ConferenceInfoState.Updated ? DefaultStyle.warning_600
					: DefaultStyle.danger_500_main
				font.pixelSize: Typography.p2.pixelSize
				font.weight: Typography.p2.weight
			}
			RowLayout {
				Layout.fillWidth: true
				spacing: Utils.getSizeWithScreenRatio(10)
				Control.Control {
					id: dayRect
					Layout.alignment: Qt.AlignTop
					topPadding: Utils.getSizeWithScreenRatio(4)
					bottomPadding: Utils.getSizeWithScreenRatio(6)
					leftPadding: Utils.getSizeWithScreenRatio(13)
					rightPadding: Utils.getSizeWithScreenRatio(13)
					background: Item {
						Rectangle {
							id: dayBackground
							anchors.fill: parent
							color: DefaultStyle.grey_0
							radius: Utils.getSizeWithScreenRatio(10)
							visible: false
						}
						GraphicEffect {
							anchors.fill: parent
							source: dayBackground
							shadowEnabled: true
							shadowColor: DefaultStyle.grey_1000
							shadowOpacity: 0.1
						}
					}
					contentItem: ColumnLayout {
						spacing: Utils.getSizeWithScreenRatio(2)
						Text {
							objectName: "invitationWeekday"
							Layout.fillWidth: true
							horizontalAlignment: Text.AlignHCenter
							text: mainItem.conferenceInfo
								? mainItem.dateText(mainItem.conferenceInfo.dateTime, "ddd") : ""
							color: DefaultStyle.main2_500_main
							font.pixelSize: Typography.p4.pixelSize
							font.weight: Typography.p4.weight
							font.capitalization: Font.Capitalize
						}
						Rectangle {
							Layout.alignment: Qt.AlignHCenter
							width: Utils.getSizeWithScreenRatio(23)
							height: width
							Layout.preferredWidth: width
							Layout.preferredHeight: height
							radius: width / 2
							color: DefaultStyle.main1_500_main
							Text {
								objectName: "invitationDay"
								anchors.centerIn: parent
								text: mainItem.conferenceInfo ? mainItem.dateText(mainItem.conferenceInfo.dateTime, "d") : ""
								color: DefaultStyle.grey_0
								font.pixelSize: Typography.h4.pixelSize
								font.weight: Typography.h4.weight
							}
						}
					}
				}
				ColumnLayout {
					Layout.fillWidth: true
					spacing: Utils.getSizeWithScreenRatio(-2)
					RowLayout {
						Layout.fillWidth: true
						spacing: Utils.getSizeWithScreenRatio(8)
						EffectImage {
							imageSource: AppIcons.videoconference
							colorizationColor: DefaultStyle.main2_600
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
						}
						Text {
							objectName: "invitationSubject"
							Layout.fillWidth: true
							text: mainItem.conferenceInfo ? mainItem.conferenceInfo.subject : ""
							textFormat: Text.PlainText
							wrapMode: Text.WordWrap
							maximumLineCount: 2
							elide: Text.ElideRight
							color: DefaultStyle.main2_600
							font.pixelSize: Typography.p2.pixelSize
							font.weight: Typography.p2.weight
						}
					}
					RowLayout {
						spacing: Utils.getSizeWithScreenRatio(8)
						Text {
							objectName: "invitationDate"
							text: mainItem.conferenceInfo
								? mainItem.dateText(mainItem.conferenceInfo.dateTime, "dddd d MMMM yyyy") : ""
							color: DefaultStyle.main2_500_main
							font.pixelSize: Typography.p4.pixelSize
							font.weight: Typography.p4.weight
						}
						RoundButton {
							id: calendarPlusButton
							objectName: "calendarPlusButton"
							style: ButtonStyle.noBackground()
							icon.source: AppIcons.calendarPlus
							onClicked: if (mainItem.conferenceInfo) mainItem.conferenceInfo.exportConferenceToICS()
						}
					}
					Text {
						objectName: "invitationTimes"
						text: mainItem.conferenceInfo ? qsTr("ics_bubble_time_range")
							.arg(mainItem.dateText(mainItem.conferenceInfo.dateTime, "hh:mm"))
							.arg(mainItem.dateText(mainItem.conferenceInfo.endDateTime, "hh:mm"))
							.arg(mainItem.utcOffsetText(mainItem.conferenceInfo.dateTime)) : ""
						color: DefaultStyle.main2_500_main
						font.pixelSize: Typography.p4.pixelSize
						font.weight: Typography.p4.weight
					}
					Text {
						text: mainItem.timeRangeText
						color: DefaultStyle.main2_500_main
						font.pixelSize: Typography.p4.pixelSize
						font.weight: Typography.p4.weight
					}
				}
			}
		}
	}
	// The two cards meet as one block, rounded only at its outer corners.
	Rectangle {
		visible: detailsControl.visible
		z: infoControl.z + 1
		Layout.fillWidth: true
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(10)
		Layout.topMargin: Utils.getSizeWithScreenRatio(-10)
		color: DefaultStyle.grey_100
	}
	Rectangle {
		visible: detailsControl.visible
		z: infoControl.z + 1
		Layout.fillWidth: true
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(10)
		Layout.bottomMargin: Utils.getSizeWithScreenRatio(-10)
		color: DefaultStyle.grey_0
	}
	Control.Control {
		id: detailsControl
		objectName: "invitationDetails"
		Layout.fillWidth: true
		visible: mainItem.hasDetails
		padding: Utils.getSizeWithScreenRatio(16)
		background: Rectangle {
			color: DefaultStyle.grey_0
			radius: Utils.getSizeWithScreenRatio(10)
			MouseArea {
				anchors.fill: parent
				acceptedButtons: Qt.AllButtons
				cursorShape: mainItem.linkHovered ? Qt.PointingHandCursor : Qt.ArrowCursor
				onClicked: mouse => mainItem.mouseEvent(mouse)
			}
		}
		contentItem: ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(10)
			ColumnLayout {
				spacing: 0
				Text {
					visible: !!mainItem.descriptionObj
					text: qsTr("ics_bubble_description_title")
					color: DefaultStyle.main2_800
					font.pixelSize: Typography.p4.pixelSize
					font.weight: Typography.p4.weight
				}
				Text {
					objectName: "invitationDescription"
					Layout.fillWidth: true
					visible: !!mainItem.descriptionObj
					text: mainItem.descriptionObj && mainItem.descriptionObj.value ? mainItem.descriptionObj.value : ""
					textFormat: Text.RichText
					wrapMode: Text.WordWrap
					maximumLineCount: 3
					elide: Text.ElideRight
					color: DefaultStyle.main2_500_main
					font.pixelSize: Typography.p4.pixelSize
					font.weight: Typography.p4.weight
					onLinkHovered: link => mainItem.linkHovered = link.length > 0
					onLinkActivated: link => mainItem.activateLink(link)
				}
			}
			RowLayout {
				visible: mainItem.peopleCount > 0
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
				Layout.fillHeight: true
				spacing: Utils.getSizeWithScreenRatio(10)
				EffectImage {
					imageSource: AppIcons.usersTwo
					colorizationColor: DefaultStyle.main2_600
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(14)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(14)
				}
				Text {
					objectName: "invitationParticipants"
					text: qsTr("ics_bubble_participants", "", mainItem.peopleCount).arg(mainItem.peopleCount)
					color: DefaultStyle.main2_800
					font.pixelSize: Typography.p4.pixelSize
					font.weight: Typography.p4.weight
				}
				Item {
					Layout.fillWidth: true
				}
				MediumButton {
					objectName: "joinButton"
					visible: !!mainItem.conferenceInfo && mainItem.conferenceInfo.state !== TessaronEnums.ConferenceInfoState.Cancelled
					style: ButtonStyle.main()
					text: qsTr("ics_bubble_join")
					onClicked: mainItem.join()
				}
			}
			Item {
				Layout.fillHeight: true
			}
		}
	}
}
