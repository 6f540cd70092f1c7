import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The searchable contact list and contact picker: one contact search shown in three sections (favourites,
// contacts, suggestions), each a filtered and paged view of the shared results. It owns the search text, the
// loading state, the contact highlighted in every section, the multiple selection of addresses, the keyboard walk
// from one section to the next and the paging as the user scrolls down.
Flickable {
	id: mainItem

	property string searchBarText: ""
	property string searchText: ""
	property string highlightText: searchText
	property bool searchOnEmpty: true
	property bool pauseSearch: false
	property bool loading: false
	property var sourceFlags: TessaronEnums.MagicSearchSource.All
	property string filterAccountAddress: ""
	property bool showFavorites: true
	property bool hideSuggestions: false
	property bool showMe: true
	property bool showInitials: true
	property bool showActions: false
	property bool showContactMenu: true
	property bool selectionEnabled: true
	property bool multiSelectionEnabled: false
	property var selectedContacts: []
	property var highlightedContact: null
	property var confInfoGui: null
	property int count: favoritesList.count + contactsList.count + suggestionsList.count
	property bool haveContacts: count > 0
	property real sectionsPixelSize: Typography.h4.pixelSize
	property real sectionsWeight: Typography.h4.weight
	property real sectionsSpacing: Utils.getSizeWithScreenRatio(18)
	property real busyIndicatorSize: Utils.getSizeWithScreenRatio(60)
	property real itemsRightMargin: Utils.getSizeWithScreenRatio(39)
	property alias mainModel: mainProxy
	readonly property int _pageSize: Math.max(20, Math.round(2 * height / Utils.getSizeWithScreenRatio(63)))
	property bool _busyShown: false

	signal contactSelected(FriendGui contact)
	signal contactDeletionRequested(FriendGui contact)
	signal contactAddedToSelection(string address)
	signal contactRemovedFromSelection(string address)

	flickableDirection: Flickable.VerticalFlick
	contentHeight: sections.implicitHeight
	rightMargin: itemsRightMargin
	clip: true

	function applySearchBarText() {
		if (!pauseSearch && (searchOnEmpty || searchBarText.length > 0))
			searchText = searchBarText.length === 0 ? "*" : searchBarText
	}
	function selectContact(address) {
		var row = contactsProxy.loadUntil(address)
		if (row !== -1)
			contactsList.selectIndex(row)
		return row
	}
	function addContactToSelection(address) {
		if (!multiSelectionEnabled || selectedContacts.indexOf(address) !== -1)
			return
		selectedContacts = selectedContacts.concat([address])
		contactAddedToSelection(address)
	}
	function removeContactFromSelection(indexInSelection) {
		if (indexInSelection === -1 || indexInSelection >= selectedContacts.length)
			return
		var address = selectedContacts[indexInSelection]
		var kept = selectedContacts.slice()
		kept.splice(indexInSelection, 1)
		selectedContacts = kept
		contactRemovedFromSelection(address)
	}
	function removeSelectedContactByAddress(address) {
		removeContactFromSelection(selectedContacts.indexOf(address))
	}
	// The contact of the first row the sections show, null when they show none; read from the sections' models, as
	// a row scrolled out of the view may not be made.
	function getFirstContact() {
		const shown = [showFavorites ? favoritesList : null, contactsList, hideSuggestions ? null : suggestionsList]
		const section = shown.find(list => list && list.count > 0)
		return section ? section.model.getAt(0) : null
	}
	function resetSelections() {
		highlightedContact = null
		favoritesList.currentIndex = -1
		contactsList.currentIndex = -1
		suggestionsList.currentIndex = -1
	}
	function scrollTo(y) {
		scrollAnimation.to = Math.max(0, Math.min(y, contentHeight - height))
		scrollAnimation.restart()
	}
	// Brings a section's current row into view. A scroll still under way (back to the top after new results) would
	// take the view away from the row again at its next step: the row's place wins.
	function showCurrentRowOf(section) {
		scrollAnimation.stop()
		Utils.updatePosition(mainItem, section)
	}
	// Up or Down that no section took: the next section with rows, entered at its header going down and at its
	// last row going up.
	function walkSections(direction) {
		var order = [favoritesList, contactsList, suggestionsList]
		var start = suggestionsList.activeFocus ? 2 : contactsList.activeFocus ? 1 : favoritesList.activeFocus ? 0 : 2
		var index = start
		for (var step = 0; step < 3; ++step) {
			index = (index + direction + 3) % 3
			var section = order[index]
			if (section.count > 0) {
				if (direction > 0)
					section.selectIndex(-1, Qt.BacktabFocusReason)
				else
					section.selectIndex(section.count - 1, Qt.TabFocusReason)
				return true
			}
		}
		return false
	}

	onSearchBarTextChanged: applySearchBarText()
	onPauseSearchChanged: if (!pauseSearch) applySearchBarText()
	onSearchTextChanged: {
		loading = true
		resetSelections()
	}
	onHighlightedContactChanged: {
		for (const section of [favoritesList, contactsList, suggestionsList]) {
			if (section.highlightedContact !== highlightedContact)
				section.highlightedContact = highlightedContact
		}
	}
	onAtYEndChanged: {
		if (!atYEnd || contentHeight <= height)
			return
		if (favoritesProxy.haveMore && favoritesList.expanded && showFavorites)
			favoritesProxy.displayMore()
		else if (contactsProxy.haveMore && contactsList.expanded)
			contactsProxy.displayMore()
		else
			suggestionsProxy.displayMore()
	}
	Keys.onPressed: event => {
		if (event.key === Qt.Key_Up || event.key === Qt.Key_Down)
			event.accepted = walkSections(event.key === Qt.Key_Up ? -1 : 1)
	}
	Component.onCompleted: {
		if (confInfoGui) {
			var selected = selectedContacts.slice()
			for (var i = 0; i < confInfoGui.core.participants.length; ++i)
				selected.push(confInfoGui.core.getParticipantAddressAt(i))
			selectedContacts = selected
		}
	}

	// The busy indicator shows only over no rows (the rows of the previous search stay until they are replaced, and
	// do not move down for it) and for a search that lasts: a quick one draws no spinning frame.
	onLoadingChanged: if (!loading) _busyShown = false
	Timer {
		interval: 400
		running: mainItem.loading
		onTriggered: mainItem._busyShown = true
	}

	NumberAnimation {
		id: scrollAnimation
		target: mainItem
		property: "contentY"
		duration: 500
		easing.type: Easing.OutExpo
	}
	Connections {
		target: SettingsCpp
		ignoreUnknownSignals: true
		function onLdapConfigChanged() {
			if (SettingsCpp.syncLdapContacts)
				mainProxy.forceUpdate()
		}
	}

	MagicSearchProxy {
		id: mainProxy
		searchText: mainItem.searchText
		aggregationFlag: TessaronEnums.MagicSearchAggregation.Friend
		sourceFlags: mainItem.sourceFlags
		showMe: mainItem.showMe
		onInitialized: {
			if (mainItem.searchOnEmpty || searchText.length > 0) {
				mainItem.loading = true
				forceUpdate()
			}
		}
		// New results replace the rows in place: the selections and the pages shown start again as after a reset.
		onResultsProcessed: {
			mainItem.loading = false
			mainItem.resetSelections()
			suggestionsProxy.maxDisplayItems = suggestionsProxy.initialDisplayItems
			mainItem.scrollTo(0)
		}
		onModelReset: mainItem.resetSelections()
	}
	MagicSearchProxy {
		id: favoritesProxy
		parentProxy: mainProxy
		showMe: mainItem.showMe
		filterType: MagicSearchProxy.FilteringTypes.Favorites
		filterAccountAddress: mainItem.filterAccountAddress
	}
	MagicSearchProxy {
		id: contactsProxy
		parentProxy: mainProxy
		filterAccountAddress: mainItem.filterAccountAddress
		filterType: (mainItem.searchText !== "*" && mainItem.searchText.length > 0) || SettingsCpp.syncLdapContacts
			? MagicSearchProxy.FilteringTypes.App | MagicSearchProxy.FilteringTypes.Ldap
				| MagicSearchProxy.FilteringTypes.CardDAV : MagicSearchProxy.FilteringTypes.App
		initialDisplayItems: mainItem._pageSize
		displayItemsStep: Math.floor(3 * initialDisplayItems / 2)
		onLocalFriendCreated: index => contactsList.selectIndex(index)
	}
	MagicSearchProxy {
		id: suggestionsProxy
		parentProxy: mainProxy
		filterAccountAddress: mainItem.filterAccountAddress
		filterType: mainItem.hideSuggestions ? MagicSearchProxy.FilteringTypes.None
			: MagicSearchProxy.FilteringTypes.Other
		initialDisplayItems: contactsProxy.haveMore && contactsList.expanded ? 0 : mainItem._pageSize
		displayItemsStep: Math.floor(3 * initialDisplayItems / 2)
		onInitialDisplayItemsChanged: maxDisplayItems = initialDisplayItems
		onModelReset: maxDisplayItems = initialDisplayItems
	}

	Control.ScrollBar.vertical: ScrollBar {
		z: 1
		topPadding: Utils.getSizeWithScreenRatio(24)
		active: true
		interactive: true
		policy: Control.ScrollBar.AsNeeded
		visible: mainItem.contentHeight > mainItem.height
	}

	ColumnLayout {
		id: sections
		width: mainItem.width - mainItem.rightMargin
		spacing: 0

		BusyIndicator {
			objectName: "contactsBusyIndicator"
			Layout.alignment: Qt.AlignHCenter
			Layout.preferredWidth: mainItem.busyIndicatorSize
			Layout.preferredHeight: mainItem.busyIndicatorSize
			visible: mainItem._busyShown && !mainItem.haveContacts
		}
		// The directories this search could not ask (their server refused the connection, the certificate, the
		// bind...), as the engine tells it: a directory that answers nothing is never silent.
		Text {
			objectName: "directoryProblems"
			Layout.fillWidth: true
			visible: mainProxy.directoryProblems.length > 0
			text: mainProxy.directoryProblems.join("\n")
			textFormat: Text.PlainText
			wrapMode: Text.Wrap
			font: Typography.p1s
			color: DefaultStyle.danger_500_main
		}

		// One section as the view configures it; `view` is the sectioned list itself.
		component Section: ContactListView {
			required property var view
			Layout.fillWidth: true
			Layout.preferredHeight: implicitHeight
			visible: contentHeight > 0
			// A section is as high as all its rows, which the view scrolls: its rows are made for the part the view
			// shows (and its cache), one at least, whose height gives the others'.
			displayMarginBeginning: -Math.max(0, Math.min(view.contentY - y, height - 1))
			displayMarginEnd: -Math.max(0, Math.min(y + height - view.contentY - view.height, height - 1))
			highlightText: view.highlightText
			showActions: view.showActions
			showContactMenu: view.showContactMenu
			selectionEnabled: view.selectionEnabled
			multiSelectionEnabled: view.multiSelectionEnabled
			selectedContacts: view.selectedContacts
			itemsRightMargin: view.itemsRightMargin
			sectionsPixelSize: view.sectionsPixelSize
			sectionsWeight: view.sectionsWeight
			mainProxy: view.mainModel
			onHighlightedContactChanged: if (view.highlightedContact !== highlightedContact)
				view.highlightedContact = highlightedContact
			onContactSelected: contact => view.contactSelected(contact)
			onContactDeletionRequested: contact => view.contactDeletionRequested(contact)
			onAddContactToSelection: address => view.addContactToSelection(address)
			onRemoveContactFromSelection: index => view.removeContactFromSelection(index)
			onUpdatePosition: view.showCurrentRowOf(this)
		}
		Section {
			id: favoritesList
			view: mainItem
			objectName: "favoritesList"
			title: qsTr("car_favorites_contacts_title")
			showInitials: mainItem.showInitials
			showDefaultAddress: false
			model: mainItem.showFavorites && (mainItem.searchBarText.length === 0 || mainItem.searchBarText === "*")
				? favoritesProxy : []
		}
		Section {
			id: contactsList
			view: mainItem
			objectName: "contactsList"
			Layout.topMargin: favoritesList.height > 0 ? Utils.getSizeWithScreenRatio(4) : 0
			title: qsTr("generic_address_picker_contacts_list_title")
			showInitials: mainItem.showInitials
			showDefaultAddress: false
			model: contactsProxy
		}
		Section {
			id: suggestionsList
			view: mainItem
			objectName: "suggestionsList"
			Layout.topMargin: contactsList.height + favoritesList.height > 0 ? Utils.getSizeWithScreenRatio(4) : 0
			title: qsTr("generic_address_picker_suggestions_list_title")
			showInitials: false
			showDefaultAddress: true
			model: suggestionsProxy
		}
	}
}
