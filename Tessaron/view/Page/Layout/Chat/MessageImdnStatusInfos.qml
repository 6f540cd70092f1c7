import QtQuick
import QtQuick.Layouts
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The delivery states of one message: a tab per state with its count, and under the chosen tab who reached it
// and when.
MessageInfosLayout {
	id: mainItem
	objectName: "messageImdnStatusInfos"

	readonly property var messageCore: chatMessageGui && chatMessageGui.core ? chatMessageGui.core : null

	title: qsTr("message_details_status_title")
	tabbarModel: messageCore ? messageCore.imdnStatusListAsString : []
	listModel: ImdnStatusProxy {
		imdnStatusList: mainItem.messageCore ? mainItem.messageCore.imdnStatusList : []
		filter: {
			const entries = mainItem.messageCore ? mainItem.messageCore.imdnStatusAsSingletons : []
			const entry = entries[mainItem.tabbar.currentIndex]
			return entry && entry.state ? entry.state : TessaronEnums.ChatMessageState.StateIdle
		}
	}
	listView.delegate: RowLayout {
		id: statusRow
		required property var modelData
		width: mainItem.listView.width
		spacing: Utils.getSizeWithScreenRatio(16)
		property var contactObj: UtilsCpp.findFriendByAddress(modelData.address)
		property var contact: contactObj && contactObj.value ? contactObj.value : null
		property var nameObj: UtilsCpp.getDisplayName(modelData.address)
		Avatar {
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
			contact: statusRow.contact
			_address: statusRow.modelData.address
		}
		ColumnLayout {
			spacing: 0
			Text {
				text: statusRow.nameObj ? statusRow.nameObj.value : ""
				textFormat: Text.PlainText
				font: Typography.p1
			}
			Text {
				visible: !!statusRow.contact
				text: statusRow.contact ? statusRow.contact.core.presenceStatus : ""
				color: statusRow.contact ? statusRow.contact.core.presenceColor : "transparent"
				font: Typography.p3
			}
		}
		Item {
			Layout.fillWidth: true
		}
		Text {
			objectName: "imdnTime"
			text: UtilsCpp.isCurrentDay(statusRow.modelData.lastUpdatedTime)
				? UtilsCpp.toTimeString(statusRow.modelData.lastUpdatedTime, "hh:mm")
				: UtilsCpp.formatDate(statusRow.modelData.lastUpdatedTime, true)
			font: Typography.p3
		}
	}
}
