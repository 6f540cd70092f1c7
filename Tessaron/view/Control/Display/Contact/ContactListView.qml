import QtQuick
import QtQuick.Layouts
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// One section of the sectioned contact list: a titled, collapsible list of contact rows over one filtered view of
// the shared search. It keeps the current row and the highlight, walks its rows with Up and Down, and hands clicks
// to the enclosing view as selection signals. It does not scroll: the enclosing view does.
ListView {
	id: mainItem

	property string title: ""
	property bool expanded: true
	property bool showInitials: true
	property bool showDefaultAddress: true
	property bool showDisplayName: true
	property bool showActions: false
	property bool showContactMenu: true
	property string highlightText: ""
	property bool displayNameCapitalization: true
	property bool selectionEnabled: true
	property bool multiSelectionEnabled: false
	property var selectedContacts: []
	property var highlightedContact: null
	property real sectionsPixelSize: Typography.h4.pixelSize
	property real sectionsWeight: Typography.h4.weight
	property real itemsRightMargin: Utils.getSizeWithScreenRatio(39)
	property real headerHeight: headerItem ? headerItem.height : 0
	property int lastMouseContainsIndex: -1
	// The search of the sectioned list, run again after an address book was synchronised.
	property var mainProxy: null
	property bool _moveToIndex: false
	// Tries left for a selection waiting for its row: a row that never comes does not keep the timer running.
	property int _moveRetries: 0

	signal contactSelected(FriendGui contact)
	signal contactDeletionRequested(FriendGui contact)
	signal addContactToSelection(var address)
	signal removeContactFromSelection(var indexInSelection)
	signal updatePosition

	clip: true
	// The rows of one search are kept for the next one.
	reuseItems: true
	highlightFollowsCurrentItem: false
	keyNavigationEnabled: false
	cacheBuffer: 400
	implicitHeight: contentHeight
	spacing: expanded ? Utils.getSizeWithScreenRatio(4) : 0
	interactive: false
	Accessible.role: Accessible.List
	Accessible.name: title

	function selectIndex(index, focusReason) {
		if (focusReason === undefined)
			focusReason = Qt.OtherFocusReason
		if (expanded && index >= 0) {
			currentIndex = index
			// The current row is made even where the view does not show it.
			var row = itemAtIndex(index) || (index < count ? currentItem : null)
			if (row) {
				highlightedContact = row.searchResultItem
				row.forceActiveFocus(focusReason)
				updatePosition()
				_moveToIndex = false
			} else {
				_moveRetries = 50
				_moveToIndex = visible
			}
		} else {
			currentIndex = -1
			highlightedContact = null
			if (headerItem)
				headerItem.forceActiveFocus(focusReason)
			_moveToIndex = false
		}
	}

	onContentYChanged: updatePosition()
	onExpandedChanged: if (!expanded) updatePosition()
	onVisibleChanged: if (visible && !expanded) expanded = true
	onCountChanged: if (_moveToIndex && count <= currentIndex) _moveRetries = Math.min(_moveRetries, 10)

	Timer {
		objectName: "waitForRowTimer"
		interval: 100
		running: mainItem._moveToIndex
		repeat: true
		onTriggered: {
			if (mainItem.count > mainItem.currentIndex) {
				mainItem._moveToIndex = false
				mainItem.selectIndex(mainItem.currentIndex)
			} else if (--mainItem._moveRetries <= 0) {
				mainItem._moveToIndex = false
			}
		}
	}
	// A new set of results ends any wait: the row it waited for belongs to the old set. A new search replaces the
	// rows in place.
	Connections {
		target: mainItem.model && mainItem.model.modelReset !== undefined ? mainItem.model : null
		ignoreUnknownSignals: true
		function onModelReset() {
			mainItem._moveToIndex = false
		}
	}
	Connections {
		target: mainItem.mainProxy
		ignoreUnknownSignals: true
		function onSearchTextChanged() {
			mainItem._moveToIndex = false
		}
	}
	Connections {
		target: SettingsCpp
		ignoreUnknownSignals: true
		function onCardDAVAddressBookSynchronized() {
			console.debug("card dav synchro update")
			if (mainProxy)
				mainProxy.forceUpdate()
		}
	}

	Keys.onPressed: event => {
		if (event.key === Qt.Key_Up && !(headerItem && headerItem.activeFocus) && currentIndex >= 0) {
			selectIndex(currentIndex - 1, Qt.BacktabFocusReason)
			event.accepted = true
		} else if (event.key === Qt.Key_Down && expanded && currentIndex < count - 1) {
			selectIndex(currentIndex + 1, Qt.TabFocusReason)
			event.accepted = true
		}
	}

	header: FocusScope {
		width: mainItem.width
		height: headerColumn.implicitHeight
		ColumnLayout {
			id: headerColumn
			width: parent.width
			spacing: 0
			Item {
				Layout.fillWidth: true
				Layout.preferredHeight: mainItem.count > 0 ? titleRow.implicitHeight : 0
				Layout.bottomMargin: Utils.getSizeWithScreenRatio(4)
				RowLayout {
					id: titleRow
					anchors.fill: parent
					visible: mainItem.count > 0
					spacing: 0
					Text {
						objectName: "sectionTitle"
						text: mainItem.title
						font.pixelSize: mainItem.sectionsPixelSize
						font.weight: mainItem.sectionsWeight
					}
					Item {
						Layout.fillWidth: true
					}
					RoundButton {
						id: expandButton
						objectName: "expandButton"
						focus: true
						Layout.rightMargin: mainItem.itemsRightMargin
						style: ButtonStyle.noBackground()
						icon.source: mainItem.expanded ? AppIcons.upArrow : AppIcons.downArrow
						Accessible.name: (mainItem.expanded ? qsTr("shrink_accessible_name")
							: qsTr("expand_accessible_name")).arg(mainItem.title)
						onClicked: mainItem.expanded = !mainItem.expanded
						Rectangle {
							anchors.fill: parent
							radius: width / 2
							color: DefaultStyle.main2_200
							opacity: 0.5
							visible: expandButton.activeFocus
						}
					}
				}
			}
		}
	}

	// The rows read the model's roles "$modelData" (the contact) and "isStored".
	delegate: ContactListItem {
		id: row
		width: mainItem.width
		focus: true
		visible: mainItem.expanded
		searchResultItem: $modelData
		showInitials: mainItem.showInitials && isStored
		showContactMenu: mainItem.showContactMenu && core !== null && core.isStored
		showDefaultAddress: mainItem.showDefaultAddress
		showDisplayName: mainItem.showDisplayName
		showActions: mainItem.showActions
		highlightText: mainItem.highlightText
		displayNameCapitalization: mainItem.displayNameCapitalization
		selectionEnabled: mainItem.selectionEnabled
		multiSelectionEnabled: mainItem.multiSelectionEnabled
		selectedContacts: mainItem.selectedContacts
		itemsRightMargin: mainItem.itemsRightMargin
		isSelected: mainItem.highlightedContact !== null && core !== null
			&& mainItem.highlightedContact.core === core
		isLastHovered: mainItem.lastMouseContainsIndex === index
		// The group letter of the contact above, read from the model: the row above need not be made.
		previousInitial: index > 0 ? row.initialOf(mainItem.model.getAt(index - 1)) : undefined

		onIsSelectedChanged: if (isSelected) mainItem.currentIndex = index
		onContactDeletionRequested: contact => mainItem.contactDeletionRequested(contact)
		onContainsMouseChanged: containsMouse => {
			if (containsMouse)
				mainItem.lastMouseContainsIndex = index
			else if (mainItem.lastMouseContainsIndex === index)
				mainItem.lastMouseContainsIndex = -1
		}
		// The contact is the one pressed, which new results may have replaced in this row before the release.
		onClicked: (mouse, contact) => {
			if (mouse && mouse.button === Qt.RightButton)
				return
			row.forceActiveFocus()
			mainItem.highlightedContact = contact
			if (mainItem.multiSelectionEnabled) {
				// The address shown is the one selected, so the check mark and the selection agree; a contact
				// without any address adds nothing.
				var address = row.addressShownOf(contact)
				var indexInSelection = mainItem.selectedContacts.indexOf(address)
				if (indexInSelection === -1) {
					if (address.length > 0)
						mainItem.addContactToSelection(address)
				} else {
					mainItem.removeContactFromSelection(indexInSelection)
				}
			}
			mainItem.contactSelected(contact)
			mainItem.updatePosition()
		}
	}
}
