import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The side-panel content that lists the calls; its header offers to merge them into one conference.
ColumnLayout {
	id: callListContent
	objectName: "callListPanel"
	property CallSettingsPanel panel: null
	property int callCount: 0
	width: panel ? panel.contentLoader.width : 0

	signal mergeRequested

	spacing: 0
	Keys.onEscapePressed: event => {
		if (callListContent.panel)
			callListContent.panel.visible = false
		event.accepted = true
	}
	Component.onCompleted: callListContent.panel.customHeaderButtons = mergeButtonComponent.createObject(
		callListContent)
	RoundedPane {
		Layout.fillWidth: true
		Layout.maximumHeight: callListContent.panel ? callListContent.panel.height : 0
		Layout.topMargin: Utils.getSizeWithScreenRatio(15)
		Layout.bottomMargin: Utils.getSizeWithScreenRatio(16)
		Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
		Layout.rightMargin: Utils.getSizeWithScreenRatio(16)
		leftPadding: Utils.getSizeWithScreenRatio(16)
		rightPadding: Utils.getSizeWithScreenRatio(6)
		topPadding: Utils.getSizeWithScreenRatio(15)
		bottomPadding: Utils.getSizeWithScreenRatio(16)
		visible: panelCallList.contentHeight > 0
		contentItem: CallListView {
			id: panelCallList
			objectName: "panelCallList"
		}
	}
	Item {
		Layout.fillHeight: true
	}

	Component {
		id: mergeButtonComponent
		PopupButton {
			id: mergeButton
			objectName: "mergeCallsButton"
			visible: callListContent.callCount >= 2
			popup.contentItem: IconLabelButton {
				id: mergeButtonContent
				objectName: "mergeCallsEntry"
				icon.source: AppIcons.arrowsMerge
				icon.width: Utils.getSizeWithScreenRatio(32)
				icon.height: Utils.getSizeWithScreenRatio(32)
				textSize: Utils.getSizeWithScreenRatio(14)
				text: qsTr("call_action_merge_calls")
				onClicked: {
					callListContent.mergeRequested()
					mergeButton.close()
				}
			}
		}
	}
}
