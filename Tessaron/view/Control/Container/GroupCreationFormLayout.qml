import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The form in which a new group is named and its participants picked. It validates nothing: it reports the return
// and create requests and exposes its name field, the field's error line and the picker to its host.
FocusScope {
	id: mainItem

	property alias addParticipantsLayout: participantsPicker.item
	property alias groupNameItem: groupNameItem
	property alias groupName: groupName
	property string formTitle: ""
	property string createGroupButtonText: ""
	property int selectedParticipantsCount: 0

	signal returnRequested()
	signal groupCreationRequested()

	ColumnLayout {
		anchors.fill: parent
		spacing: 0

		RowLayout {
			spacing: Utils.getSizeWithScreenRatio(10)
			Button {
				id: returnButton
				objectName: "returnButton"
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
				style: ButtonStyle.noBackgroundOrange()
				icon.source: AppIcons.leftArrow
				icon.width: Utils.getSizeWithScreenRatio(24)
				icon.height: Utils.getSizeWithScreenRatio(24)
				Accessible.name: qsTr("return_accessible_name")
				KeyNavigation.down: groupName
				KeyNavigation.left: createButton
				KeyNavigation.right: createButton
				onClicked: mainItem.returnRequested()
			}
			Text {
				Layout.fillWidth: true
				text: mainItem.formTitle
				color: DefaultStyle.main1_500_main
				maximumLineCount: 1
				font.pixelSize: Utils.getSizeWithScreenRatio(18)
				font.weight: Typography.h4.weight
			}
			SmallButton {
				id: createButton
				objectName: "createButton"
				Layout.rightMargin: Utils.getSizeWithScreenRatio(21)
				text: mainItem.createGroupButtonText
				style: ButtonStyle.main()
				KeyNavigation.down: participantsPicker
				KeyNavigation.left: returnButton
				KeyNavigation.right: returnButton
				onClicked: mainItem.groupCreationRequested()
			}
		}
		FormItemLayout {
			id: groupNameItem
			Layout.fillWidth: true
			Layout.rightMargin: Utils.getSizeWithScreenRatio(38)
			Layout.topMargin: Utils.getSizeWithScreenRatio(18)
			label: qsTr("group_start_dialog_subject_hint")
			labelIndication: qsTr("required")
			enableErrorText: true
			contentItem: TextField {
				id: groupName
				objectName: "groupName"
				width: parent.width
				height: Utils.getSizeWithScreenRatio(49)
				focus: true
				isError: groupNameItem.errorMessage.length > 0
				Accessible.name: qsTr("group_start_dialog_subject_hint")
				KeyNavigation.down: participantsPicker
			}
		}
		// The participant picker belongs to the meetings interface, reached by its address.
		Loader {
			id: participantsPicker
			objectName: "participantsPicker"
			Layout.topMargin: Utils.getSizeWithScreenRatio(15)
			Layout.fillWidth: true
			Layout.fillHeight: true
			focus: true
			source: "qrc:/qt/qml/Tessaron/view/Page/Form/Meeting/AddParticipantsForm.qml"
			onLoaded: item.focus = true
		}
		Connections {
			target: participantsPicker.item
			ignoreUnknownSignals: true
			function onSelectedParticipantsCountChanged() {
				mainItem.selectedParticipantsCount = participantsPicker.item.selectedParticipantsCount
			}
		}
	}
}
