import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The frame of a contact's detail and editor: a banner card with the avatar and the user's items, a right-hand
// button, the contact's presence note, and a content area under them. The banner is one row from a width of 756
// and one column below it, where a second line of items shows as well.
ColumnLayout {
	id: mainItem
	objectName: "contactLayout"

	property var contact
	property alias button: rightButton
	// Where Up and Backtab go from the right button.
	property Item buttonUpItem: null
	property alias bannerContent: bannerRow.data
	property alias secondLineContent: secondLine.data
	property alias content: contentStack.data
	property real minimumWidthForSwitchintToRowLayout: Utils.getSizeWithScreenRatio(756)
	property var useVerticalLayout: width < minimumWidthForSwitchintToRowLayout
	readonly property string presenceNote: contact && contact.core ? contact.core.presenceNote : ""

	spacing: Utils.getSizeWithScreenRatio(30)

	// The card, then the second line and the right button under it, centred, in the column arrangement; the card
	// and the button beside it, level with it, in the row one. Placed by bindings: a grid whose columns followed the
	// width kept its one-column arrangement after the width grew (a contact's detail shown right after its creation
	// had its button under the card).
	Item {
		id: banner

		readonly property real columnSpacing: Utils.getSizeWithScreenRatio(49)
		readonly property real rowSpacing: Utils.getSizeWithScreenRatio(27)

		Layout.fillWidth: true
		Layout.leftMargin: Utils.getSizeWithScreenRatio(64)
		Layout.rightMargin: Utils.getSizeWithScreenRatio(64)
		Layout.topMargin: Utils.getSizeWithScreenRatio(56)
		Layout.preferredHeight: mainItem.useVerticalLayout ? (rightButton.visible ? rightButton.y + rightButton.height
			: secondLine.y + secondLine.height) : Math.max(bannerColumn.height, rightButton.visible
			? rightButton.height : 0)

		ColumnLayout {
			id: bannerColumn
			width: mainItem.useVerticalLayout || !rightButton.visible ? parent.width : parent.width - rightButton.width
				- banner.columnSpacing
			height: implicitHeight
			spacing: Utils.getSizeWithScreenRatio(16)
			RowLayout {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(341)
				Control.Control {
					id: bannerCard
					objectName: "bannerCard"
					Layout.fillWidth: true
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(100)
					padding: 0
					rightPadding: Utils.getSizeWithScreenRatio(21)
					background: GradientRectangle {
						anchors.fill: parent
						anchors.leftMargin: avatar.width / 2
						radius: Utils.getSizeWithScreenRatio(15)
						borderGradient: Gradient {
							orientation: Gradient.Horizontal
							GradientStop { position: 0.0; color: DefaultStyle.grey_100 }
							GradientStop { position: 1.0; color: DefaultStyle.main2_200 }
						}
						gradient: Gradient {
							orientation: Gradient.Horizontal
							GradientStop { position: 0.0; color: DefaultStyle.grey_0 }
							GradientStop { position: 1.0; color: DefaultStyle.grey_100 }
						}
					}
					contentItem: RowLayout {
						id: bannerRow
						spacing: Utils.getSizeWithScreenRatio(32)
						Avatar {
							id: avatar
							objectName: "bannerAvatar"
							contact: mainItem.contact
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(100)
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(100)
						}
					}
				}
			}
			PresenceNoteLayout {
				objectName: "columnPresenceNote"
				visible: mainItem.useVerticalLayout && mainItem.presenceNote.length > 0
				friendGui: mainItem.contact
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(412)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(85)
			}
		}
		Item {
			id: secondLine
			objectName: "secondLine"
			visible: mainItem.useVerticalLayout
			x: (parent.width - width) / 2
			y: bannerColumn.height + banner.rowSpacing
			width: childrenRect.width
			height: childrenRect.height
		}
		MediumButton {
			id: rightButton
			objectName: "contactLayoutButton"
			x: mainItem.useVerticalLayout ? (parent.width - width) / 2 : parent.width - width
			y: mainItem.useVerticalLayout ? secondLine.y + secondLine.height + banner.rowSpacing : (bannerColumn.height
				- height) / 2
			style: ButtonStyle.main()
			KeyNavigation.up: mainItem.buttonUpItem
			KeyNavigation.backtab: mainItem.buttonUpItem
		}
	}
	Item {
		objectName: "presenceNoteBand"
		Layout.fillWidth: true
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(79)
		visible: !mainItem.useVerticalLayout && !!mainItem.contact && mainItem.presenceNote.length > 0
		PresenceNoteLayout {
			anchors.centerIn: parent
			width: Utils.getSizeWithScreenRatio(412)
			height: Utils.getSizeWithScreenRatio(85)
			friendGui: mainItem.contact
		}
	}
	StackLayout {
		id: contentStack
		Layout.fillWidth: true
		Layout.fillHeight: true
		Layout.leftMargin: Utils.getSizeWithScreenRatio(64)
		Layout.rightMargin: Utils.getSizeWithScreenRatio(64)
		Layout.bottomMargin: Utils.getSizeWithScreenRatio(53)
		Layout.topMargin: mainItem.useVerticalLayout ? 0 : Utils.getSizeWithScreenRatio(30)
	}
}
