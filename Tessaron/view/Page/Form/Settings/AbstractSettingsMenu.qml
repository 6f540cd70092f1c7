import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// A settings page: the families in the left panel, the section of the chosen family on the right panel's stack.
// A section receives its title, the object it edits (`model`, or what a function given as the family's model
// returns when the family is shown) and the stack (`container`), on which it may push further sections. The page
// never closes itself: it asks its opener with goBack(), once the question on leaving was answered.
AbstractMainPage {
	id: mainItem

	property var layoutsPath
	property var titleText
	property var families
	property var defaultIndex: -1
	// What the page keeps unsaved until Save (isSaved, save(), undo()), asked about on leaving; null for nothing.
	property var edits: null

	signal goBack

	function layoutUrl(name) {
		return layoutsPath + "/" + name + ".qml"
	}
	function showFamily(index) {
		var entry = families[index]
		if (!entry)
			return
		rightPanelStackView.clear(Control.StackView.Immediate)
		rightPanelStackView.push(layoutUrl(entry.layout), {
				"titleText": entry.title,
				"model": typeof entry.model === "function" ? entry.model() : entry.model,
				"container": rightPanelStackView
			}, Control.StackView.Immediate)
	}
	// Asks to save or discard the pending edits, unless there are none, then goes on: back (by default), or
	// whatever leaves the page (the program quitting).
	function leave(next) {
		const then = next || mainItem.goBack
		if (!edits || edits.isSaved) {
			then()
			return
		}
		const owner = edits
		UtilsCpp.getMainWindow().showConfirmationLambdaPopup(qsTr("contact_editor_popup_abort_confirmation_title"),
			qsTr("contact_editor_popup_abort_confirmation_message"), "", function (confirmed) {
				if (confirmed)
					owner.save()
				else
					owner.undo()
				then()
			}, qsTr("contact_editor_dialog_abort_confirmation_do_not_save"),
			qsTr("contact_editor_dialog_abort_confirmation_save"))
	}

	showDefaultItem: false

	Control.StackView.onActivated: {
		familiesList.forceActiveFocus(FocusNavigator.doesLastFocusWasKeyboard() ? Qt.TabFocusReason
			: Qt.MouseFocusReason)
	}

	leftPanelContent: ColumnLayout {
		id: leftPanel
		Layout.fillWidth: true
		Layout.fillHeight: true
		spacing: Utils.getSizeWithScreenRatio(5)

		RowLayout {
			Layout.fillWidth: true
			Layout.leftMargin: Utils.getSizeWithScreenRatio(45)
			Layout.rightMargin: Utils.getSizeWithScreenRatio(45)
			spacing: Utils.getSizeWithScreenRatio(5)
			Button {
				objectName: "settingsPageBackButton"
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
				focus: true
				icon.source: AppIcons.leftArrow
				icon.width: Utils.getSizeWithScreenRatio(24)
				icon.height: Utils.getSizeWithScreenRatio(24)
				style: ButtonStyle.noBackground()
				Accessible.name: qsTr("back_previous_menu_accessible_name")
				onClicked: mainItem.leave()
			}
			Text {
				text: mainItem.titleText
				color: DefaultStyle.main2_700
				font: Typography.h3
			}
			Item {
				Layout.fillWidth: true
			}
		}
		ListView {
			id: familiesList
			objectName: "familiesList"

			property int selectedIndex: mainItem.defaultIndex !== -1 ? mainItem.defaultIndex : 0

			Layout.fillWidth: true
			Layout.fillHeight: true
			Layout.topMargin: Utils.getSizeWithScreenRatio(41)
			Layout.leftMargin: Utils.getSizeWithScreenRatio(45)
			spacing: Utils.getSizeWithScreenRatio(5)
			activeFocusOnTab: true
			model: mainItem.families
			Accessible.role: Accessible.List
			Accessible.name: qsTr("settings_page_selection_accessible_name")

			delegate: SettingsMenuItem {
				required property var modelData
				required property int index
				objectName: "family_" + modelData.layout
				titleText: modelData.title
				visible: modelData.visible !== false
				isSelected: index === familiesList.selectedIndex
				focus: index === 0
				onSelected: {
					familiesList.selectedIndex = index
					mainItem.showFamily(index)
				}
			}
			Component.onCompleted: {
				mainItem.showFamily(selectedIndex)
				currentIndex = selectedIndex
			}
		}
	}
}
