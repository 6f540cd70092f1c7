import QtQuick
import QtQuick.Layouts
import CustomControls 1.0
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The default account's call history, a page at a time: avatar, name, the direction and outcome of the call,
// its date and a call-back button per row. Filtered by the search bar's text (or by one peer's exact address),
// one row kept current, walked with the arrow keys; a busy indicator while the history is rebuilt.
ListView {
	id: mainItem

	property SearchBar searchBar: null
	property bool loading: false
	property string searchText: searchBar ? searchBar.text : ""
	// The list shows one peer's entries: `searchText` is that peer's address, matched whole.
	property bool searchExactAddress: false
	property real busyIndicatorSize: Utils.getSizeWithScreenRatio(60)
	property bool lastFocusByNavigationKeyboard: false
	property int lastMouseContainsIndex: -1
	property var _currentItemY: currentItem ? currentItem.y : undefined

	signal resultsReceived

	function moveToCurrentItem() {
		if (currentIndex >= 0) Utils.updatePosition(mainItem, mainItem)
	}

	clip: true
	// A row scrolled out is kept for the next one scrolled in.
	reuseItems: true
	keyNavigationEnabled: false
	activeFocusOnTab: true
	flickDeceleration: 10000
	spacing: Utils.getSizeWithScreenRatio(10)

	Component.onCompleted: cacheBuffer = Math.max(height, 0)
	onResultsReceived: loading = false
	onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
	onCountChanged: {
		if (currentIndex < 0 && count > 0) currentIndex = 0
		if (atYBeginning) positionViewAtBeginning()
	}
	onCurrentIndexChanged: moveToCurrentItem()
	on_CurrentItemYChanged: if (_currentItemY !== undefined && _currentItemY !== 0 && moveAnimation.running)
		moveToCurrentItem()
	onAtYEndChanged: if (atYEnd && count > 0) callHistoryProxy.displayMore()
	// Back at the top: the rows read while scrolling down go, and come back as it scrolls down again.
	onAtYBeginningChanged: if (atYBeginning && !moving) callHistoryProxy.maxDisplayItems = callHistoryProxy.initialDisplayItems
	onMovementEnded: if (atYBeginning) callHistoryProxy.maxDisplayItems = callHistoryProxy.initialDisplayItems

	Behavior on contentY {
		NumberAnimation {
			id: moveAnimation
			duration: 500
			easing.type: Easing.OutExpo
			alwaysRunToEnd: true
		}
	}

	Keys.onPressed: event => {
		if (event.key === Qt.Key_Escape) {
			console.log("Back")
			if (searchBar) searchBar.forceActiveFocus(Qt.BacktabFocusReason)
			event.accepted = true
		} else if (event.key === Qt.Key_Up) {
			if (currentIndex === 0) {
				if (searchBar) searchBar.forceActiveFocus(Qt.BacktabFocusReason)
				lastFocusByNavigationKeyboard = false
			} else if (currentIndex > 0) {
				decrementCurrentIndex()
				currentItem.forceActiveFocus(Qt.BacktabFocusReason)
				lastFocusByNavigationKeyboard = true
			}
			event.accepted = true
		} else if (event.key === Qt.Key_Down) {
			if (count > 0) {
				if (currentIndex < 0) currentIndex = 0
				else incrementCurrentIndex()
				currentItem.forceActiveFocus(Qt.TabFocusReason)
				lastFocusByNavigationKeyboard = true
			}
			event.accepted = true
		}
	}

	model: CallHistoryProxy {
		id: callHistoryProxy
		filterType: mainItem.searchExactAddress ? CallHistoryProxy.Address : CallHistoryProxy.Text
		filterText: mainItem.searchText
		initialDisplayItems: Math.max(20, Math.round(2 * mainItem.height / Utils.getSizeWithScreenRatio(56)))
		displayItemsStep: 3 * initialDisplayItems / 2
		onFilterTextChanged: maxDisplayItems = initialDisplayItems
		onListAboutToBeReset: mainItem.loading = true
		onModelAboutToBeReset: mainItem.loading = true
		onModelReset: mainItem.resultsReceived()
	}

	BusyIndicator {
		objectName: "historyBusyIndicator"
		anchors.horizontalCenter: parent.horizontalCenter
		visible: mainItem.loading
		width: mainItem.busyIndicatorSize
		height: visible ? mainItem.busyIndicatorSize : 0
		indicatorWidth: mainItem.busyIndicatorSize
		indicatorHeight: mainItem.busyIndicatorSize
		indicatorColor: DefaultStyle.main1_500_main
	}

	delegate: FocusScope {
		id: historyRow
		objectName: "historyRow" + index
		required property var modelData
		required property int index
		readonly property var entry: modelData && modelData.core ? modelData.core : null
		readonly property bool refused: !!entry && [TessaronEnums.CallStatus.Declined,
			TessaronEnums.CallStatus.DeclinedElsewhere, TessaronEnums.CallStatus.Aborted,
			TessaronEnums.CallStatus.EarlyAborted].indexOf(entry.status) >= 0
		readonly property bool outgoing: !!entry && entry.isOutgoing
		// Shown and told to accessibility: formatted once.
		readonly property string dateText: entry ? UtilsCpp.formatDate(entry.date) : ""

		width: mainItem.width
		height: Utils.getSizeWithScreenRatio(56)
		Accessible.role: Accessible.ListItem

		RowLayout {
			z: 1
			anchors.fill: parent
			anchors.leftMargin: Utils.getSizeWithScreenRatio(10)
			spacing: Utils.getSizeWithScreenRatio(10)

			Avatar {
				id: historyAvatar
				// The entry tells whether its peer is a contact: the engine is asked only for a contact it has.
				readonly property var contactObj: historyRow.entry && historyRow.entry.hasContact
					? UtilsCpp.findFriendByAddress(historyRow.entry.remoteAddress) : null
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
				asynchronous: false
				shadowEnabled: false
				_address: historyRow.entry ? historyRow.entry.remoteAddress : ""
				contact: contactObj && contactObj.value ? contactObj.value : null
				displayNameVal: historyRow.entry ? historyRow.entry.displayName : ""
				_nameGiven: true
				_addressInContacts: !!historyRow.entry && historyRow.entry.hasContact
				isConference: !!historyRow.entry && historyRow.entry.isConference
				secured: securityLevel === TessaronEnums.SecurityLevel.EndToEndEncryptedAndVerified
			}
			ColumnLayout {
				Layout.fillWidth: true
				Layout.fillHeight: true
				spacing: Utils.getSizeWithScreenRatio(5)

				SizedText {
					objectName: "historyName"
					Layout.fillWidth: true
					text: historyRow.entry ? historyRow.entry.displayName : ""
					textFormat: Text.PlainText
					maximumLineCount: 1
					elide: Text.ElideRight
					font.pixelSize: Typography.p1.pixelSize
					font.weight: Typography.p1.weight
				}
				RowLayout {
					spacing: Utils.getSizeWithScreenRatio(6)
					// The arrow painted in its colour by the image provider: the rows of one kind share one picture,
					// and no row makes an effect of its own.
					TintedImage {
						id: statusIcon
						objectName: "statusIcon"
						imageSource: historyRow.refused ? AppIcons.arrowElbow
							: historyRow.outgoing ? AppIcons.arrowUpRight : AppIcons.arrowDownLeft
						colorizationColor: historyRow.refused
							|| (!!historyRow.entry && historyRow.entry.status === TessaronEnums.CallStatus.Missed)
							? DefaultStyle.danger_500_main
							: historyRow.outgoing ? DefaultStyle.info_500_main : DefaultStyle.success_500_main
						Layout.preferredWidth: Utils.getSizeWithScreenRatio(12)
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(12)
						rotation: historyRow.outgoing && historyRow.refused ? 180 : 0
					}
					SizedText {
						objectName: "historyDate"
						text: historyRow.dateText
						font.pixelSize: Utils.getSizeWithScreenRatio(12)
						font.weight: Utils.getSizeWithScreenRatio(300)
					}
				}
			}
			BigButton {
				id: callButton
				objectName: "callBackButton"
				style: ButtonStyle.noBackground()
				icon.source: AppIcons.phone
				asynchronous: false
				// The phone painted in the button's colour of the moment by the image provider, drawn at the icon's
				// size over the button's empty content area as the base's icon is: the rows share its pictures and
				// none makes a colourising effect.
				contentItem: Item {
					TintedImage {
						anchors.centerIn: parent
						width: callButton.icon.width
						height: callButton.icon.height
						imageSource: callButton.icon.source
						colorizationColor: callButton.colorizationColor
					}
				}
				focus: false
				activeFocusOnTab: false
				Accessible.name: qsTr("call_name_accessible_button").arg(historyAvatar.displayNameVal)
				Keys.onPressed: event => {
					if (event.key === Qt.Key_Left) {
						backgroundMouseArea.forceActiveFocus(Qt.BacktabFocusReason)
						mainItem.lastFocusByNavigationKeyboard = true
						event.accepted = true
					}
				}
				onActiveFocusChanged: if (!activeFocus) {
					console.log("Unfocus button")
					callButton.focus = false
					backgroundMouseArea.focus = true
				}
				onClicked: {
					if (historyRow.entry.isConference) {
						var callsWindow = UtilsCpp.getOrCreateCallsWindow()
						callsWindow.setupConference(historyRow.entry.conferenceInfo)
						UtilsCpp.smartShowWindow(callsWindow)
					} else {
						UtilsCpp.createCall(historyRow.entry.remoteAddress)
					}
				}
			}
		}
		MouseArea {
			id: backgroundMouseArea
			objectName: "historyRowArea"
			property bool keyboardFocus: FocusHelper.keyboardFocus
				|| (activeFocus && mainItem.lastFocusByNavigationKeyboard)
			anchors.fill: parent
			hoverEnabled: true
			focus: true
			Accessible.name: {
				if (!historyRow.entry) return ""
				var kind = historyRow.entry.status === TessaronEnums.CallStatus.Missed
					? qsTr("notification_missed_call_title")
					: historyRow.outgoing ? qsTr("call_outgoing")
					: qsTr("call_audio_incoming")
				return qsTr("call_history_entry_accessible_name").arg(kind).arg(historyAvatar.displayNameVal)
					.arg(historyRow.dateText)
			}
			onContainsMouseChanged: {
				if (containsMouse) mainItem.lastMouseContainsIndex = historyRow.index
				else if (mainItem.lastMouseContainsIndex === historyRow.index) mainItem.lastMouseContainsIndex = -1
			}
			onPressed: {
				mainItem.currentIndex = historyRow.index
				mainItem.forceActiveFocus()
				mainItem.lastFocusByNavigationKeyboard = false
			}
			Keys.onPressed: event => {
				if (event.key === Qt.Key_Right) {
					callButton.forceActiveFocus(Qt.TabFocusReason)
					event.accepted = true
				}
			}

			Rectangle {
				anchors.fill: parent
				opacity: 0.7
				radius: Utils.getSizeWithScreenRatio(8)
				color: mainItem.currentIndex === historyRow.index ? DefaultStyle.main2_200 : DefaultStyle.main2_100
				border.color: DefaultStyle.main2_900
				border.width: backgroundMouseArea.keyboardFocus ? Utils.getSizeWithScreenRatio(3) : 0
				visible: mainItem.lastMouseContainsIndex === historyRow.index || mainItem.currentIndex === historyRow.index
			}
		}
	}
}
