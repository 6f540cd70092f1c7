import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import UtilsCpp
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The contact form of the contacts tab: picture, names, company, job, SIP addresses and phone numbers, written
// straight into the contact's object; the save button checks and saves, the close button undoes unsaved changes
// after a confirmation. The owner closes the form when it emits closeEdition (with the saved contact's address
// after a save).
MainRightPanel {
	id: mainItem

	property FriendGui contact
	property string title: qsTr("contact_editor_title")
	property string saveButtonText: qsTr("save")
	readonly property var core: contact ? contact.core : null
	readonly property bool hasPicture: !!core && core.pictureUri.length > 0

	signal closeEdition(var redirectAddress)
	signal ensureVisibleRequested(Item item)

	// Scrolls the form so that the item, placed in the form's content, is in view.
	function ensureVisible(item) {
		var top = item.mapToItem(editionLayout, 0, 0).y
		var bottom = top + item.height
		if (flickable.contentY >= top)
			flickable.contentY = top
		else if (flickable.contentY + flickable.height <= bottom)
			flickable.contentY = bottom - flickable.height
	}
	// Calls ensureVisible for the next request only.
	function connectOnce() {
		var once = function (item) {
			mainItem.ensureVisibleRequested.disconnect(once)
			mainItem.ensureVisible(item)
		}
		ensureVisibleRequested.connect(once)
	}
	function requestClose() {
		if (!core || core.isSaved) {
			closeEdition("")
			return
		}
		UtilsCpp.getMainWindow().showConfirmationLambdaPopup("", qsTr("contact_editor_dialog_cancel_change_message"),
			"", function (confirmed) {
				if (confirmed) {
					mainItem.core.undo()
					mainItem.closeEdition("")
				}
			})
	}
	function checkAndSave() {
		if (!core)
			return
		if (core.givenName.length === 0 && core.organization.length === 0)
			givenNameItem.errorMessage = qsTr("contact_editor_mandatory_first_name_or_company_not_filled")
		else if (addressesRepeater.count === 0 && phonesRepeater.count === 0)
			addressesErrorText.setText(qsTr("contact_editor_mandatory_address_or_number_not_filled"))
		else
			core.save()
	}
	// Focuses a row's field, or the item itself when it has none.
	function focusRow(item, reason) {
		if (item)
			(item.field ? item.field : item).forceActiveFocus(reason)
	}

	// Leaving the editor any other way (another tab, the page hidden) gives back what was not saved.
	Component.onDestruction: if (core && !core.isSaved) core.undo()

	Connections {
		target: mainItem.core
		enabled: !!mainItem.core
		function onIsSavedChanged() {
			if (mainItem.core.isSaved)
				mainItem.closeEdition(mainItem.core.defaultFullAddress)
		}
	}
	Timer {
		id: saveDelay
		interval: 200
		onTriggered: mainItem.checkAndSave()
	}
	PictureDialog {
		id: pictureDialog
		objectName: "pictureDialog"
		onAccepted: {
			var avatar = UtilsCpp.createAvatar(selectedFile)
			if (avatar.length > 0 && mainItem.core)
				mainItem.core.pictureUri = avatar
		}
	}

	headerContentItem: RowLayout {
		Text {
			objectName: "editionTitle"
			text: mainItem.title
			font.pixelSize: Utils.getSizeWithScreenRatio(20)
			font.weight: Typography.h4.weight
		}
		Item {
			Layout.fillWidth: true
		}
		Button {
			objectName: "closeEditionButton"
			style: ButtonStyle.noBackground()
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
			icon.source: AppIcons.closeX
			icon.width: Utils.getSizeWithScreenRatio(24)
			icon.height: Utils.getSizeWithScreenRatio(24)
			Accessible.name: qsTr("close_accessible_name").arg(mainItem.title)
			onClicked: mainItem.requestClose()
		}
	}

	content: ContactLayout {
		id: contactLayout
		contact: mainItem.contact
		button.text: mainItem.saveButtonText
		button.objectName: "saveContactButton"
		buttonUpItem: newPhoneItem.field

		component PictureButton: IconLabelButton {
			textSize: Typography.h4.pixelSize
			textWeight: Typography.h4.weight
			textColor: DefaultStyle.main2_700
			hoveredTextColor: DefaultStyle.main2_800
			pressedTextColor: DefaultStyle.main2_900
			icon.width: Utils.getSizeWithScreenRatio(24)
			icon.height: Utils.getSizeWithScreenRatio(24)
			Layout.preferredWidth: implicitWidth
		}
		// One labelled text field of the form.
		component EditionField: FormItemLayout {
			id: editionField
			property alias field: textField
			property alias initialText: textField.initialText
			property string accessibleName
			property Item upItem
			property Item downItem
			signal edited(string text)
			signal editEnded(string text)
			Layout.fillWidth: true
			contentItem: TextField {
				id: textField
				objectName: "textField"
				width: parent.width
				backgroundColor: DefaultStyle.grey_0
				Accessible.name: editionField.accessibleName
				KeyNavigation.up: editionField.upItem
				KeyNavigation.down: editionField.downItem
				onTextEdited: editionField.edited(text)
				onEditingFinished: editionField.editEnded(text)
			}
		}
		// One existing SIP address or phone number: its field and its remove button.
		component EntryRow: FormItemLayout {
			id: entryRow
			required property int index
			required property var modelData
			property alias field: entryField
			property alias initialText: entryField.initialText
			property Repeater repeater
			property Item before
			property Item after
			property string fieldAccessibleName
			property string removeAccessibleName
			signal edited(string text)
			signal removeRequested
			function focusRow(item, reason) {
				if (item)
					(item.field ? item.field : item).forceActiveFocus(reason)
			}
			Layout.fillWidth: true
			label: modelData.label
			Keys.onUpPressed: event => {
				focusRow(index > 0 ? repeater.itemAt(index - 1) : before, Qt.BacktabFocusReason)
				event.accepted = true
			}
			Keys.onDownPressed: event => {
				focusRow(index < repeater.count - 1 ? repeater.itemAt(index + 1) : after, Qt.TabFocusReason)
				event.accepted = true
			}
			contentItem: RowLayout {
				width: parent.width
				spacing: Utils.getSizeWithScreenRatio(10)
				TextField {
					id: entryField
					objectName: "entryField"
					Layout.fillWidth: true
					backgroundColor: DefaultStyle.grey_0
					Accessible.name: entryRow.fieldAccessibleName
					KeyNavigation.right: removeEntryButton
					// A mere focus change leaves the entry as it is.
					onEditingFinished: if (text.length > 0 && text !== initialText) entryRow.edited(text)
				}
				Button {
					id: removeEntryButton
					objectName: "removeEntryButton"
					style: ButtonStyle.noBackground()
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
					Layout.alignment: Qt.AlignVCenter
					icon.source: AppIcons.closeX
					icon.width: Utils.getSizeWithScreenRatio(24)
					icon.height: Utils.getSizeWithScreenRatio(24)
					Accessible.name: entryRow.removeAccessibleName.arg(entryField.text)
					KeyNavigation.left: entryField
					onClicked: entryRow.removeRequested()
				}
			}
		}

		bannerContent: [
			PictureButton {
				id: addImageButton
				objectName: "addImageButton"
				visible: !mainItem.hasPicture
				icon.source: AppIcons.camera
				text: qsTr("contact_editor_add_image_label")
				KeyNavigation.down: givenNameItem.field
				onClicked: Utils.openDialog(pictureDialog)
			},
			RowLayout {
				Layout.alignment: Qt.AlignHCenter
				visible: mainItem.hasPicture
				spacing: Utils.getSizeWithScreenRatio(32)
				PictureButton {
					id: editImageButton
					objectName: "editImageButton"
					icon.source: AppIcons.pencil
					text: qsTr("contact_details_edit")
					Accessible.name: qsTr("edit_contact_image_accessible_name")
					KeyNavigation.right: removeImageButton
					onClicked: Utils.openDialog(pictureDialog)
				}
				PictureButton {
					id: removeImageButton
					objectName: "removeImageButton"
					icon.source: AppIcons.trashCan
					text: qsTr("contact_details_delete")
					Accessible.name: qsTr("delete_contact_image_accessible_name")
					KeyNavigation.left: editImageButton
					onClicked: mainItem.core.pictureUri = ""
				}
			},
			Item {
				Layout.fillWidth: true
			}
		]

		content: Flickable {
			id: flickable
			objectName: "editionFlickable"
			contentWidth: width
			contentHeight: editionLayout.implicitHeight
			clip: true
			flickableDirection: Flickable.VerticalFlick
			boundsBehavior: Flickable.StopAtBounds
			Control.ScrollBar.vertical: ScrollBar {
				visible: flickable.contentHeight > flickable.height
			}
			Control.ScrollBar.horizontal: ScrollBar {}

			// A click on an empty spot ends the edit of the field that had the focus.
			MouseArea {
				width: flickable.width
				height: Math.max(flickable.height, flickable.contentHeight)
				onClicked: flickable.forceActiveFocus()
			}

			ColumnLayout {
				id: editionLayout
				width: Math.min(flickable.width, Utils.getSizeWithScreenRatio(421))
				spacing: Utils.getSizeWithScreenRatio(20)

				EditionField {
					id: givenNameItem
					objectName: "givenNameItem"
					label: qsTr("contact_editor_first_name")
					accessibleName: label
					initialText: mainItem.core ? mainItem.core.givenName : ""
					field.backgroundBorderColor: errorTextVisible ? DefaultStyle.danger_500_main : DefaultStyle.grey_200
					upItem: mainItem.hasPicture ? editImageButton : addImageButton
					downItem: familyNameItem.field
					onEdited: text => mainItem.core.givenName = text
				}
				EditionField {
					id: familyNameItem
					objectName: "familyNameItem"
					label: qsTr("contact_editor_last_name")
					accessibleName: label
					initialText: mainItem.core ? mainItem.core.familyName : ""
					upItem: givenNameItem.field
					downItem: companyItem.field
					onEdited: text => mainItem.core.familyName = text
				}
				EditionField {
					id: companyItem
					objectName: "companyItem"
					label: qsTr("contact_editor_company")
					accessibleName: label
					initialText: mainItem.core ? mainItem.core.organization : ""
					upItem: familyNameItem.field
					downItem: jobItem.field
					onEdited: text => mainItem.core.organization = text
				}
				EditionField {
					id: jobItem
					objectName: "jobItem"
					label: qsTr("contact_editor_job_title")
					accessibleName: label
					initialText: mainItem.core ? mainItem.core.job : ""
					upItem: companyItem.field
					onEdited: text => mainItem.core.job = text
					Keys.onDownPressed: event => {
						mainItem.focusRow(addressesRepeater.count > 0 ? addressesRepeater.itemAt(0) : newAddressItem,
							Qt.TabFocusReason)
						event.accepted = true
					}
				}
				Repeater {
					id: addressesRepeater
					model: VariantList {
						model: mainItem.core ? mainItem.core.addresses : []
					}
					delegate: EntryRow {
						objectName: "addressRow" + index
						repeater: addressesRepeater
						before: jobItem
						after: newAddressItem
						initialText: SettingsCpp.hideSipAddresses ? UtilsCpp.getUsername(modelData.address)
							: modelData.address
						fieldAccessibleName: qsTr("sip_address_number_accessible_name").arg(index + 1)
						removeAccessibleName: qsTr("remove_sip_address_accessible_name")
						onEdited: text => mainItem.core.setAddressAt(index, qsTr("sip_address"), text)
						onRemoveRequested: mainItem.core.removeAddress(index)
					}
				}
				EditionField {
					id: newAddressItem
					objectName: "newAddressItem"
					label: qsTr("sip_address")
					accessibleName: qsTr("new_sip_address_accessible_name")
					onYChanged: mainItem.ensureVisibleRequested(newAddressItem)
					onEditEnded: text => {
						field.clear()
						if (text.length > 0)
							mainItem.core.appendAddress(text)
						mainItem.connectOnce()
					}
					Keys.onUpPressed: event => {
						mainItem.focusRow(addressesRepeater.count > 0
							? addressesRepeater.itemAt(addressesRepeater.count - 1) : jobItem, Qt.BacktabFocusReason)
						event.accepted = true
					}
					Keys.onDownPressed: event => {
						mainItem.focusRow(phonesRepeater.count > 0 ? phonesRepeater.itemAt(0) : newPhoneItem,
							Qt.TabFocusReason)
						event.accepted = true
					}
				}
				Repeater {
					id: phonesRepeater
					model: VariantList {
						model: mainItem.core ? mainItem.core.phoneNumbers : []
					}
					delegate: EntryRow {
						objectName: "phoneRow" + index
						repeater: phonesRepeater
						before: newAddressItem
						after: newPhoneItem
						initialText: modelData.address
						fieldAccessibleName: qsTr("phone_number_number_accessible_name").arg(index + 1)
						removeAccessibleName: qsTr("remove_phone_number_accessible_name")
						onEdited: text => mainItem.core.setPhoneNumberAt(index, qsTr("phone"), text)
						onRemoveRequested: mainItem.core.removePhoneNumber(index)
					}
				}
				EditionField {
					id: newPhoneItem
					objectName: "newPhoneItem"
					label: qsTr("phone")
					accessibleName: qsTr("new_phone_number_accessible_name")
					onYChanged: mainItem.ensureVisibleRequested(newPhoneItem)
					onEditEnded: text => {
						field.clear()
						if (text.length > 0)
							mainItem.core.appendPhoneNumber(label, text)
						mainItem.connectOnce()
					}
					Keys.onUpPressed: event => {
						mainItem.focusRow(phonesRepeater.count > 0
							? phonesRepeater.itemAt(phonesRepeater.count - 1) : newAddressItem, Qt.BacktabFocusReason)
						event.accepted = true
					}
					Keys.onDownPressed: event => {
						if (contactLayout.button.enabled)
							contactLayout.button.forceActiveFocus(Qt.TabFocusReason)
						else
							givenNameItem.field.forceActiveFocus(Qt.TabFocusReason)
						event.accepted = true
					}
				}
				TemporaryText {
					id: addressesErrorText
					objectName: "addressesErrorText"
					Layout.fillWidth: true
					wrapMode: Text.WordWrap
					elide: Text.ElideRight
					onTextChanged: if (text.length > 0) mainItem.ensureVisible(addressesErrorText)
				}
				Item {
					Layout.fillHeight: true
				}
			}
		}
	}
	Connections {
		target: contactLayout.button
		function onClicked() {
			contactLayout.button.forceActiveFocus()
			saveDelay.restart()
		}
	}
}
