import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The body of the new-call and new-conversation forms: the host's own items on top, a contact search bar (with an
// optional numeric pad), a button that starts a group, and the contact list the search filters. It reports the
// chosen contact and the group request; what follows is the host's business.
FocusScope {
	id: mainItem

	property color searchBarColor: DefaultStyle.grey_100
	property color searchBarBorderColor: "transparent"
	property alias searchBar: searchBar
	property string startGroupButtonText: ""
	property bool startGroupButtonVisible: true
	property NumericPadPopup numPadPopup: null
	property alias topContent: topLayout.data
	property bool topLayoutVisible: topLayout.children.length > 0
	property int searchBarRightMaring: Utils.getSizeWithScreenRatio(39)

	signal groupCreationRequested()
	signal contactClicked(var contact)

	clip: true

	ColumnLayout {
		anchors.fill: parent
		spacing: Utils.getSizeWithScreenRatio(22)

		ColumnLayout {
			id: topLayout
			spacing: Utils.getSizeWithScreenRatio(18)
			visible: mainItem.topLayoutVisible
		}
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(38)
			// A pad left open would float over whatever replaces the form.
			onVisibleChanged: {
				if (!visible && mainItem.numPadPopup)
					mainItem.numPadPopup.close()
			}

			SearchBar {
				id: searchBar
				Layout.alignment: Qt.AlignTop
				Layout.fillWidth: true
				Layout.rightMargin: mainItem.searchBarRightMaring
				focus: true
				color: mainItem.searchBarColor
				borderColor: mainItem.searchBarBorderColor
				placeholderText: qsTr("search_bar_look_for_contact_text")
				numericPadPopup: mainItem.numPadPopup
				KeyNavigation.down: groupButton
			}
			ColumnLayout {
				spacing: Utils.getSizeWithScreenRatio(32)
				Button {
					id: groupButton
					objectName: "groupButton"
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(320)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(44)
					padding: 0
					visible: mainItem.startGroupButtonVisible
					Accessible.name: mainItem.startGroupButtonText
					KeyNavigation.up: searchBar
					KeyNavigation.down: contactList
					onClicked: mainItem.groupCreationRequested()
					background: Rectangle {
						radius: height / 2
						gradient: Gradient {
							orientation: Gradient.Horizontal
							GradientStop {
								position: 0.0
								color: DefaultStyle.main2_100
							}
							GradientStop {
								position: 1.0
								color: DefaultStyle.grey_0
							}
						}
						border.color: DefaultStyle.main2_900
						border.width: groupButton.keyboardFocus ? Utils.getSizeWithScreenRatio(3) : 0
					}
					contentItem: RowLayout {
						spacing: Utils.getSizeWithScreenRatio(16)
						Rectangle {
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(44)
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(44)
							Layout.alignment: Qt.AlignVCenter
							radius: width / 2
							color: DefaultStyle.main1_500_main
							EffectImage {
								anchors.centerIn: parent
								width: Utils.getSizeWithScreenRatio(24)
								height: Utils.getSizeWithScreenRatio(24)
								imageSource: AppIcons.usersThreeFilled
								fillMode: Image.PreserveAspectFit
								colorizationColor: DefaultStyle.grey_0
							}
						}
						Text {
							Layout.alignment: Qt.AlignVCenter
							text: mainItem.startGroupButtonText
							color: DefaultStyle.grey_1000
							font.pixelSize: Typography.h4.pixelSize
							font.weight: Typography.h4.weight
						}
						Item {
							Layout.fillWidth: true
						}
						EffectImage {
							Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
							Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
							Layout.alignment: Qt.AlignVCenter
							imageSource: AppIcons.rightArrow
							colorizationColor: DefaultStyle.main2_500_main
						}
					}
				}
				// The contact list belongs to the contacts interface, reached by its address.
				Loader {
					id: contactList
					objectName: "contactList"
					Layout.fillWidth: true
					Layout.fillHeight: true
					source: "qrc:/qt/qml/Tessaron/view/Control/Display/Contact/AllContactListView.qml"
					onLoaded: {
						item.focus = true
						item.showContactMenu = false
						item.searchBarText = Qt.binding(() => searchBar.text)
						item.contactSelected.connect(mainItem.contactClicked)
					}
				}
			}
		}
	}
}
