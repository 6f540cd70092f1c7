import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The list of one kind of directory in the contact settings: a row per entry with its edit button (and its on/off
// switch when the kind has one), then the add button. The forms open on the owner's page stack.
RowLayout {
	id: mainItem

	property string title: ""
	property string addText: ""
	property string addTextDescription: ""
	property string editText: ""
	property string accessibleEditButtonText: ""
	property string accessibleUseButtonText: ""
	property var newItemGui
	property string settingsLayout: ""
	property var proxyModel
	property var owner
	property string titleProperty: ""
	property bool supportsEnableDisable: false
	property bool showAddButton: false

	signal save
	// The add button handed newItemGui to a form.
	signal newItemOpened

	function openForm(gui, title, isNew) {
		owner.container.push(settingsLayout, {
				"titleText": title,
				"model": gui,
				"container": owner.container,
				"isNew": isNew
			}, Control.StackView.Immediate)
		if (isNew)
			newItemOpened()
	}

	spacing: Utils.getSizeWithScreenRatio(5)

	ColumnLayout {
		Layout.fillWidth: true
		Layout.fillHeight: true
		spacing: Utils.getSizeWithScreenRatio(16)

		Repeater {
			id: rows
			model: mainItem.proxyModel
			// Rebuilt from the engine when made and each time the section shows again (back from a form).
			Component.onCompleted: mainItem.proxyModel.updateView()
			onVisibleChanged: {
				if (visible)
					mainItem.proxyModel.updateView()
			}
			delegate: RowLayout {
				id: row
				required property var modelData
				readonly property string rowTitle: modelData && modelData.core ? modelData.core[mainItem.titleProperty] : ""
				readonly property string rowProblem: modelData && modelData.core && modelData.core.serverProblem
					? modelData.core.serverProblem : ""
				objectName: "providerRow"
				Layout.fillWidth: true
				Layout.alignment: Qt.AlignLeft | Qt.AlignHCenter
				// As tall as its lines of text (a server's problem takes several): the entries below and the "Add"
				// follow.
				Layout.minimumHeight: Utils.getSizeWithScreenRatio(74)
				spacing: Utils.getSizeWithScreenRatio(20)
				ColumnLayout {
					Layout.fillWidth: true
					Layout.alignment: Qt.AlignHCenter
					spacing: Utils.getSizeWithScreenRatio(2)
					Text {
						objectName: "providerTitle"
						Layout.fillWidth: true
						text: row.rowTitle
						font: Typography.p2l
						wrapMode: Text.WordWrap
						color: DefaultStyle.main2_600
					}
					// Why the entry's server failed, as the engine tells it (a kind without it shows nothing).
					Text {
						objectName: "providerProblem"
						Layout.fillWidth: true
						visible: row.rowProblem.length > 0
						text: qsTr("settings_contacts_server_problem").arg(row.rowProblem)
						textFormat: Text.PlainText
						font: Typography.p1s
						wrapMode: Text.WordWrap
						color: DefaultStyle.danger_500_main
					}
				}
				Item {
					Layout.fillWidth: true
				}
				Button {
					objectName: "providerEditButton"
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
					style: ButtonStyle.noBackground()
					icon.source: AppIcons.pencil
					icon.width: Utils.getSizeWithScreenRatio(24)
					icon.height: Utils.getSizeWithScreenRatio(24)
					Accessible.name: mainItem.accessibleEditButtonText.arg(row.rowTitle)
					onClicked: mainItem.openForm(row.modelData, mainItem.editText, false)
				}
				Switch {
					id: useSwitch
					objectName: "providerSwitch"
					Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
					visible: mainItem.supportsEnableDisable
					checked: mainItem.supportsEnableDisable && !!row.modelData.core && row.modelData.core.enabled
					Accessible.name: mainItem.accessibleUseButtonText.arg(row.rowTitle)
					onToggled: enabledWriter.when = true
					Binding {
						id: enabledWriter
						target: row.modelData ? row.modelData.core : null
						property: "enabled"
						value: useSwitch.checked
						when: false
					}
				}
				Connections {
					target: mainItem
					function onSave() {
						row.modelData.core.save()
					}
				}
				Connections {
					target: mainItem.supportsEnableDisable && row.modelData ? row.modelData.core : null
					ignoreUnknownSignals: true
					function onSavedChanged() {
						if (row.modelData.core.saved)
							UtilsCpp.showInformationPopup(qsTr("information_popup_success_title"),
								qsTr("information_popup_changes_saved"), true, UtilsCpp.getMainWindow())
					}
				}
			}
		}
		RowLayout {
			Layout.fillWidth: true
			spacing: Utils.getSizeWithScreenRatio(5)
			Item {
				Layout.fillWidth: true
			}
			MediumButton {
				objectName: "providerAddButton"
				Layout.alignment: Qt.AlignRight
				visible: mainItem.showAddButton
				style: ButtonStyle.main()
				text: qsTr("add")
				Accessible.name: mainItem.addText
				onClicked: mainItem.openForm(mainItem.newItemGui, mainItem.addText, true)
			}
		}
	}
}
