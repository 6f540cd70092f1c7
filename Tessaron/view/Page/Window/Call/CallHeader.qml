import QtQuick
import QtQuick.Layouts
import Tessaron
import EnumsToStringCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The call window's header: who (or which meeting), in which state, for how long and how well protected, the
// call's quality that opens its statistics, and a banner while the call is recorded or the screen shared.
Item {
	id: headerItem
	objectName: "headerItem"
	Layout.fillWidth: true
	Layout.leftMargin: Utils.getSizeWithScreenRatio(20)
	Layout.rightMargin: Utils.getSizeWithScreenRatio(10)
	Layout.minimumHeight: Utils.getSizeWithScreenRatio(25)
	Layout.preferredHeight: headerRow.implicitHeight

	property var callCore: null
	property var callState
	property bool callEstablished: false
	property bool inWaitingRoom: false
	// The meeting whose waiting room is shown.
	property var waitingInfo: null
	property var conference: null
	property bool panelVisible: false
	// Set while the window draws something over the header's left part.
	property bool overlaid: false
	// Where Tab and Back-Tab lead from the statistics button: the control bar's first and last buttons.
	property Item tabTarget: null
	property Item backtabTarget: null
	readonly property Item statisticsButton: openStatisticPanelButton

	signal encryptionDetailsRequested
	signal statisticsRequested

	// The header names the call and its duration: the duration's own text may be drawn apart (below), out of
	// the window's accessibility tree.
	Accessible.role: Accessible.Pane
	Accessible.name: callStatusText.text + (callDurationPatch.visible ? ", " + callDuration.text : "")

	// The peer's name once the call is answered, the call's direction before; also for a window given a
	// call that is already established. A binding: a handler of the window's call or state could run
	// before callCore and callEstablished had followed them, and read the call that was.
	readonly property string remoteName: !callCore ? "" : headerItem.callEstablished ? callCore.remoteName
		: qsTr("call_dir").arg(EnumsToStringCpp.dirToString(callCore.dir))
	readonly property bool ended: headerItem.callState === TessaronEnums.CallState.End
		|| headerItem.callState === TessaronEnums.CallState.Released
	readonly property bool paused: !!callCore && (callCore.paused || headerItem.callState
		=== TessaronEnums.CallState.Paused || headerItem.callState === TessaronEnums.CallState.PausedByRemote)
	readonly property bool running: !!callCore && (headerItem.callState === TessaronEnums.CallState.Connected
		|| headerItem.callState === TessaronEnums.CallState.StreamsRunning)

	RowLayout {
		id: headerRow
		anchors.fill: parent
		spacing: Utils.getSizeWithScreenRatio(10)
		Rectangle {
			id: remoteNameChip
			objectName: "remoteNameChip"
			Layout.alignment: Qt.AlignVCenter
			Layout.preferredWidth: chipRow.implicitWidth + Utils.getSizeWithScreenRatio(28)
			Layout.preferredHeight: chipRow.implicitHeight + Utils.getSizeWithScreenRatio(12)
			radius: height / 2
			color: DefaultStyle.grey_0
			border.color: DefaultStyle.dashboardBorder
			border.width: Utils.getSizeWithScreenRatio(1)
			RowLayout {
				id: chipRow
				anchors.centerIn: parent
				spacing: Utils.getSizeWithScreenRatio(10)
				EffectImage {
					id: callStatusIcon
					objectName: "callStatusIcon"
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
					imageSource: headerItem.inWaitingRoom ? AppIcons.videoconference : !headerItem.callCore ? ""
						: headerItem.ended ? AppIcons.endCall : headerItem.paused ? AppIcons.pause
						: headerItem.conference ? AppIcons.videoconference : headerItem.callCore.dir
						=== TessaronEnums.CallDir.Outgoing ? AppIcons.arrowUpRight : AppIcons.arrowDownLeft
					colorizationColor: !headerItem.callCore || headerItem.ended || headerItem.paused
						|| headerItem.conference ? DefaultStyle.danger_500_main : headerItem.callCore.dir
						=== TessaronEnums.CallDir.Outgoing ? DefaultStyle.info_500_main
						: DefaultStyle.success_500_main
				}
				ColumnLayout {
					spacing: Utils.getSizeWithScreenRatio(6)
					RowLayout {
						spacing: Utils.getSizeWithScreenRatio(10)
						Text {
							id: callStatusText
							objectName: "callStatusText"
							textFormat: Text.PlainText
							color: DefaultStyle.dashboardTextPrimary
							font.pixelSize: Typography.h3.pixelSize
							font.weight: Typography.h3.weight
							text: headerItem.inWaitingRoom ? (headerItem.waitingInfo && headerItem.waitingInfo.core
								? headerItem.waitingInfo.core.subject : "") : headerItem.ended
								? qsTr("call_ended") : headerItem.callCore && headerItem.callCore.paused
								? (headerItem.conference ? qsTr("conference_paused") : headerItem.callState
								=== TessaronEnums.CallState.PausedByRemote ? qsTr("call_paused_by_remote")
								: qsTr("call_paused")) : headerItem.conference && headerItem.conference.core
								? headerItem.conference.core.subject : headerItem.remoteName
						}
						Rectangle {
							visible: headerItem.running
							Layout.fillHeight: true
							Layout.topMargin: Utils.getSizeWithScreenRatio(10)
							Layout.bottomMargin: Utils.getSizeWithScreenRatio(2)
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(2)
							color: DefaultStyle.grey_300
						}
						// Under a software rasteriser the duration is drawn by a window of its own laid over its
						// place: its tick redraws it alone, where it redrew the whole call window every second. It
						// goes back into the window while something may be drawn over it (a popup, the toast, the
						// banner).
						WindowPatch {
							id: callDurationPatch
							objectName: "callDurationPatch"
							visible: headerItem.running
							implicitWidth: callDuration.implicitWidth
							implicitHeight: callDuration.implicitHeight
							color: remoteNameChip.color
							apart: !headerItem.overlaid && !recordBanner.visible
							ElapsedTimeText {
								id: callDuration
								objectName: "callDurationText"
								width: callDurationPatch.width
								height: callDurationPatch.height
								color: DefaultStyle.dashboardTextPrimary
								font.pixelSize: Typography.h3.pixelSize
								font.weight: Typography.h3.weight
								seconds: headerItem.callCore ? headerItem.callCore.duration : 0
							}
						}
						Text {
							id: conferenceDate
							objectName: "conferenceDate"
							Layout.leftMargin: Utils.getSizeWithScreenRatio(14)
							textFormat: Text.PlainText
							color: DefaultStyle.dashboardTextPrimary
							font.pixelSize: Typography.p1.pixelSize
							font.weight: Typography.p1.weight
							font.capitalization: Font.Capitalize
							text: headerItem.inWaitingRoom && headerItem.waitingInfo && headerItem.waitingInfo.core
								? headerItem.waitingInfo.core.startEndDateString : ""
						}
					}
					CallSecurityState {
						visible: headerItem.callEstablished && !headerItem.ended
						core: headerItem.callCore
						inConference: !!headerItem.conference
						onDetailsRequested: headerItem.encryptionDetailsRequested()
					}
				}
			}
		}
		Item {
			Layout.fillWidth: true
		}
		Button {
			id: openStatisticPanelButton
			objectName: "openStatisticPanelButton"
			property int quality: headerItem.callCore ? Math.floor(headerItem.callCore.quality) : 0
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(40)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(40)
			Layout.rightMargin: Utils.getSizeWithScreenRatio(30)
			style: ButtonStyle.noBackgroundLightBorder()
			icon.width: Utils.getSizeWithScreenRatio(32)
			icon.height: Utils.getSizeWithScreenRatio(32)
			icon.source: quality >= 4 ? AppIcons.cellSignalFull : quality >= 3 ? AppIcons.cellSignalMedium
				: quality >= 2 ? AppIcons.cellSignalLow : AppIcons.cellSignalNone
			contentImageColor: quality >= 2 ? DefaultStyle.dashboardTextSecondary : DefaultStyle.danger_500_main
			Accessible.name: qsTr("open_statistic_panel_accessible_name")
			KeyNavigation.tab: headerItem.panelVisible ? nextItemInFocusChain() : headerItem.tabTarget
			KeyNavigation.backtab: headerItem.backtabTarget
			onClicked: headerItem.statisticsRequested()
		}
	}
	CallRecordBanner {
		id: recordBanner
		anchors.centerIn: parent
		callCore: headerItem.callCore
		conference: headerItem.conference
	}
}
