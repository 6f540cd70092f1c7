import QtQuick
import QtQuick.Controls.Basic as Control
import QtQuick.Layouts
import CustomControls 1.0
import AccessibilityHelperCpp
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The drop-down selector: a pill showing the current entry (image, flag glyph, text) with a turning arrow, and the
// list of entries below it. Entries are strings, maps, or rows of the application's list models (read by getAt).
Control.ComboBox {
	id: mainItem

	property alias listView: listView
	property string constantImageSource: ""
	property real pixelSize: Typography.p1.pixelSize
	property real weight: Typography.p1.weight
	property real leftMargin: Utils.getSizeWithScreenRatio(10)
	property bool oneLine: false
	property bool shadowEnabled: activeFocus || hovered
	property string flagRole: ""
	property var indicatorColor: DefaultStyle.main2_600
	property int indicatorRightMargin: Utils.getSizeWithScreenRatio(20)
	property bool keyboardFocus: FocusHelper.keyboardFocus
	property color textColor: DefaultStyle.main2_600
	property color disabledTextColor: DefaultStyle.grey_400
	property color borderColor: DefaultStyle.grey_200
	property color disabledBorderColor: DefaultStyle.grey_400
	property color activeFocusedBorderColor: DefaultStyle.main1_500_main
	property color keyboardFocusedBorderColor: DefaultStyle.main2_900
	property real borderWidth: Utils.getSizeWithScreenRatio(1)
	property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)
	property color color: DefaultStyle.grey_100
	property color disabledColor: DefaultStyle.grey_200
	property string accessibleLabel: ""

	function generateAccessibleName() {
		return currentText.length > 0 ? qsTr("combobox_with_value_accessible_name").arg(accessibleLabel).arg(currentText)
			: accessibleLabel
	}

	// Shows the entry at currentIndex in the field; without an entry there the field keeps what it shows.
	function refreshSelectedItem() {
		var entry = model ? model[currentIndex] : undefined
		if (entry === undefined && model && typeof model.getAt === "function")
			entry = model.getAt(currentIndex)
		if (!entry || !selectedItemText)
			return
		selectedItemText.text = textRole.length > 0 ? entry[textRole] : entry.text ? entry.text : entry
		if (flagRole.length > 0)
			selectedItemFlag.text = entry[flagRole]
		selectedItemImg.imageSource = constantImageSource.length > 0 ? constantImageSource : entry.img ? entry.img : ""
	}

	leftPadding: Utils.getSizeWithScreenRatio(10)
	rightPadding: indicator.width + indicatorRightMargin
	Accessible.name: generateAccessibleName()

	Component.onCompleted: refreshSelectedItem()
	onCurrentIndexChanged: refreshSelectedItem()
	onConstantImageSourceChanged: {
		if (constantImageSource.length > 0 && selectedItemImg)
			selectedItemImg.imageSource = constantImageSource
	}
	// The replaced content item does not announce the value the way the base control's own field does.
	onCurrentTextChanged: AccessibilityHelperCpp.announceMessage(currentText, mainItem)

	Keys.onPressed: event => {
		if (contentItem.activeFocus)
			return
		if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
			mainItem.popup.open()
			event.accepted = true
		}
	}

	background: Item {
		Rectangle {
			id: field
			objectName: "field"
			anchors.fill: parent
			radius: Math.round(mainItem.height / 2)
			color: mainItem.enabled ? mainItem.color : mainItem.disabledColor
			border.color: !mainItem.enabled ? mainItem.disabledBorderColor : mainItem.keyboardFocus
				? mainItem.keyboardFocusedBorderColor : mainItem.activeFocus || mainItem.popup.visible
				? mainItem.activeFocusedBorderColor : mainItem.borderColor
			border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
		}
		RoundedShadow {
			source: field
			visible: mainItem.shadowEnabled
			strength: 0.1
			blur: 16
		}
	}

	contentItem: RowLayout {
		spacing: Utils.getSizeWithScreenRatio(5)
		EffectImage {
			id: selectedItemImg
			objectName: "selectedItemImg"
			visible: imageSource.toString().length > 0
			Layout.preferredWidth: visible ? Utils.getSizeWithScreenRatio(24) : 0
			Layout.preferredHeight: visible ? Utils.getSizeWithScreenRatio(24) : 0
			Layout.leftMargin: mainItem.leftMargin
			imageSource: mainItem.constantImageSource
			colorizationColor: mainItem.enabled ? mainItem.textColor : mainItem.disabledTextColor
		}
		Text {
			id: selectedItemFlag
			objectName: "selectedItemFlag"
			Layout.preferredWidth: implicitWidth
			Layout.leftMargin: selectedItemImg.visible ? 0 : Utils.getSizeWithScreenRatio(5)
			Layout.alignment: Qt.AlignCenter
			color: selectedItemText.color
			font.family: DefaultStyle.flagFont
			font.pixelSize: mainItem.pixelSize
			font.weight: mainItem.weight
		}
		Text {
			id: selectedItemText
			objectName: "selectedItemText"
			Layout.fillWidth: true
			Layout.leftMargin: selectedItemImg.visible ? 0 : Utils.getSizeWithScreenRatio(5)
			Layout.rightMargin: Utils.getSizeWithScreenRatio(20)
			Layout.alignment: Qt.AlignVCenter
			horizontalAlignment: Text.AlignLeft
			verticalAlignment: Text.AlignVCenter
			color: mainItem.enabled ? mainItem.textColor : mainItem.disabledTextColor
			font.family: DefaultStyle.defaultFont
			font.pixelSize: mainItem.pixelSize
			font.weight: mainItem.weight
			wrapMode: Text.WrapAtWordBoundaryOrAnywhere
			maximumLineCount: mainItem.oneLine ? 1 : 2
		}
	}

	indicator: EffectImage {
		id: indicImage
		objectName: "indicator"
		z: 1
		x: mainItem.width - width - mainItem.indicatorRightMargin
		y: (mainItem.height - height) / 2
		width: Utils.getSizeWithScreenRatio(15)
		height: Utils.getSizeWithScreenRatio(15)
		imageSource: AppIcons.downArrow
		colorizationColor: mainItem.indicatorColor
		rotation: mainItem.popup.visible ? 180 : 0
		Behavior on rotation {
			NumberAnimation {
				duration: 200
				easing.type: Easing.InOutQuad
			}
		}
	}

	popup: Control.Popup {
		id: listPopup

		// The height of the window that shows the combo box, whatever window that is.
		readonly property real windowHeight: mainItem.Window.height > 0 ? mainItem.Window.height
			: listView.implicitHeight + topPadding + bottomPadding

		y: mainItem.height - 1
		width: mainItem.width
		implicitHeight: Math.min(listView.implicitHeight + topPadding + bottomPadding, windowHeight)
		padding: Utils.getSizeWithScreenRatio(1)

		onOpened: {
			listView.positionViewAtIndex(listView.currentIndex, ListView.Center)
			listView.forceActiveFocus()
		}
		// The keyboard goes back to the field the list took it from.
		onAboutToHide: if (listView.activeFocus) mainItem.forceActiveFocus()

		// A surface colour of the theme, so that the rows' texts stay readable in dark mode too.
		background: Item {
			Rectangle {
				id: popupBackground
				objectName: "popupBackground"
				anchors.fill: parent
				radius: Utils.getSizeWithScreenRatio(15)
				color: DefaultStyle.grey_0
			}
			RoundedShadow {
				source: popupBackground
				strength: 0.1
			}
		}

		contentItem: ListView {
			id: listView
			clip: true
			implicitHeight: contentHeight
			height: listPopup.height
			model: visible ? mainItem.model : []
			currentIndex: mainItem.highlightedIndex >= 0 ? mainItem.highlightedIndex : 0
			highlightMoveDuration: -1
			highlightMoveVelocity: -1
			highlight: Rectangle {
				width: listView.width
				y: listView.currentItem ? listView.currentItem.y : 0
				color: DefaultStyle.main2_200
				radius: Utils.getSizeWithScreenRatio(15)
			}
			Control.ScrollIndicator.vertical: Control.ScrollIndicator {}

			Keys.onPressed: event => {
				if (event.key === Qt.Key_Space || event.key === Qt.Key_Enter || event.key === Qt.Key_Return) {
					event.accepted = true
					mainItem.currentIndex = listView.currentIndex
					listPopup.close()
				}
			}

			delegate: Item {
				id: row

				readonly property bool hasModelData: typeof modelData !== "undefined"
				readonly property var rowData: typeof $modelData !== "undefined" ? $modelData : undefined
				readonly property string imageSource: hasModelData && modelData && modelData.img ? modelData.img : ""

				width: mainItem.width
				height: mainItem.height
				Accessible.name: valueText.text

				RowLayout {
					anchors.fill: parent
					EffectImage {
						visible: row.imageSource.length > 0
						Layout.preferredWidth: visible ? Utils.getSizeWithScreenRatio(20) : 0
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
						Layout.leftMargin: Utils.getSizeWithScreenRatio(10)
						imageWidth: Utils.getSizeWithScreenRatio(20)
						imageSource: row.imageSource
					}
					Text {
						visible: mainItem.flagRole.length > 0
						Layout.preferredWidth: implicitWidth
						Layout.leftMargin: row.imageSource.length > 0 ? 0 : Utils.getSizeWithScreenRatio(5)
						Layout.alignment: Qt.AlignCenter
						text: mainItem.flagRole.length === 0 ? "" : row.hasModelData ? modelData[mainItem.flagRole]
							: row.rowData ? row.rowData[mainItem.flagRole] : ""
						font.family: DefaultStyle.flagFont
						font.pixelSize: mainItem.pixelSize
						font.weight: mainItem.weight
					}
					Text {
						id: valueText
						objectName: "valueText"
						Layout.fillWidth: true
						Layout.leftMargin: row.imageSource.length > 0 ? 0 : mainItem.flagRole.length > 0
							? Utils.getSizeWithScreenRatio(5) : Utils.getSizeWithScreenRatio(25)
						Layout.rightMargin: Utils.getSizeWithScreenRatio(20)
						Layout.alignment: Qt.AlignVCenter
						horizontalAlignment: Text.AlignLeft
						verticalAlignment: Text.AlignVCenter
						maximumLineCount: 1
						wrapMode: Text.WrapAnywhere
						font.family: DefaultStyle.defaultFont
						font.pixelSize: Utils.getSizeWithScreenRatio(15)
						font.weight: Font.Normal
						text: {
							if (row.hasModelData) {
								if (mainItem.textRole.length > 0)
									return modelData[mainItem.textRole]
								return modelData && modelData.text ? modelData.text : modelData
							}
							if (row.rowData !== undefined)
								return mainItem.textRole.length > 0 ? row.rowData[mainItem.textRole] : row.rowData
							return ""
						}
					}
				}
				MouseArea {
					id: rowArea
					anchors.fill: parent
					hoverEnabled: true
					cursorShape: containsMouse ? Qt.PointingHandCursor : Qt.ArrowCursor
					onClicked: {
						mainItem.currentIndex = index
						listPopup.close()
					}
					Rectangle {
						anchors.fill: parent
						visible: rowArea.containsMouse
						color: DefaultStyle.main2_500_main
						opacity: 0.1
						radius: Utils.getSizeWithScreenRatio(15)
					}
				}
			}
		}
	}
}
