import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// One call with the selected peer in the calls tab's detail: its direction and outcome, its date and its duration.
Item {
	id: detailRow
	required property var modelData
	required property int index
	readonly property var entry: modelData && modelData.core ? modelData.core : null
	readonly property bool refused: !!entry && [TessaronEnums.CallStatus.Declined,
		TessaronEnums.CallStatus.DeclinedElsewhere, TessaronEnums.CallStatus.Aborted,
		TessaronEnums.CallStatus.EarlyAborted].indexOf(entry.status) >= 0
	readonly property bool missed: !!entry && entry.status === TessaronEnums.CallStatus.Missed
	readonly property bool outgoing: !!entry && entry.isOutgoing
	objectName: "detailRow" + index
	width: ListView.view ? ListView.view.width : 0
	height: Utils.getSizeWithScreenRatio(56)
	RowLayout {
		anchors.fill: parent
		anchors.leftMargin: Utils.getSizeWithScreenRatio(20)
		anchors.rightMargin: Utils.getSizeWithScreenRatio(20)
		ColumnLayout {
			RowLayout {
				EffectImage {
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(16)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(16)
					imageSource: detailRow.refused ? AppIcons.arrowElbow : detailRow.outgoing ? AppIcons.arrowUpRight
						: AppIcons.arrowDownLeft
					colorizationColor: detailRow.refused || detailRow.missed
						? DefaultStyle.danger_500_main : detailRow.outgoing
						? DefaultStyle.info_500_main : DefaultStyle.success_500_main
					rotation: detailRow.refused && detailRow.outgoing ? 180 : 0
				}
				Text {
					objectName: "detailKind"
					// The history list's own words for a call's kind.
					text: detailRow.missed ? qsTranslate("CallHistoryListView", "notification_missed_call_title")
						: detailRow.outgoing ? qsTranslate("CallHistoryListView", "call_outgoing")
						: qsTranslate("CallHistoryListView", "call_audio_incoming")
					font: Typography.p1
				}
			}
			Text {
				text: detailRow.entry ? UtilsCpp.formatDate(detailRow.entry.date) : ""
				color: detailRow.missed ? DefaultStyle.danger_500_main : DefaultStyle.main2_500_main
				font.pixelSize: Utils.getSizeWithScreenRatio(12)
				font.weight: Utils.getSizeWithScreenRatio(300)
			}
		}
		Item {
			Layout.fillWidth: true
		}
		Text {
			text: detailRow.entry ? UtilsCpp.formatElapsedTime(detailRow.entry.duration, false) : ""
			font.pixelSize: Utils.getSizeWithScreenRatio(12)
			font.weight: Utils.getSizeWithScreenRatio(300)
		}
	}
}
