import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import CustomControls
import Tessaron
import UtilsCpp
import SettingsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// One account as a card of the account list: avatar, name and address, status pill (whether the account is
// registered, or its presence), unread count, voicemail and settings buttons. A click on the pill of an account that
// is not registered asks it to register again; the rest is reported to the list through signals.
Control.Control {
	id: mainItem

	property var account
	property var style
	property bool isSelected: false
	property bool keyboardFocus: FocusHelper.keyboardFocus
	readonly property var core: account ? account.core : null
	readonly property color defaultBackgroundColor: style && style.color && style.color.normal ? style.color.normal
		: DefaultStyle.grey_0
	readonly property color hoveredBackgroundColor: style && style.color && style.color.hovered ? style.color.hovered
		: defaultBackgroundColor
	readonly property color selectedBackgroundColor: style && style.color && style.color.selected
		? style.color.selected : defaultBackgroundColor
	readonly property color defaultBorderColor: style && style.borderColor && style.borderColor.normal
		? style.borderColor.normal : "transparent"
	readonly property color hoveredBorderColor: style && style.borderColor && style.borderColor.hovered
		? style.borderColor.hovered : defaultBorderColor
	readonly property color selectedBorderColor: style && style.borderColor && style.borderColor.selected
		? style.borderColor.selected : defaultBorderColor
	readonly property color keyboardFocusedBorderColor: style && style.borderColor
		&& style.borderColor.keybaordFocused ? style.borderColor.keybaordFocused : DefaultStyle.main2_900
	property real borderWidth: Utils.getSizeWithScreenRatio(1)
	property real keyboardFocusedBorderWidth: Utils.getSizeWithScreenRatio(3)

	signal avatarClicked
	signal backgroundClicked
	signal edit

	activeFocusOnTab: true
	topPadding: Utils.getSizeWithScreenRatio(10)
	bottomPadding: Utils.getSizeWithScreenRatio(10)
	leftPadding: Utils.getSizeWithScreenRatio(8)
	rightPadding: Utils.getSizeWithScreenRatio(8)

	background: Rectangle {
		radius: Utils.getSizeWithScreenRatio(10)
		color: mainItem.isSelected ? mainItem.selectedBackgroundColor : mainItem.hovered
			? mainItem.hoveredBackgroundColor : mainItem.defaultBackgroundColor
		border.color: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderColor : mainItem.isSelected
			? mainItem.selectedBorderColor : mainItem.hovered ? mainItem.hoveredBorderColor : mainItem.defaultBorderColor
		border.width: mainItem.keyboardFocus ? mainItem.keyboardFocusedBorderWidth : mainItem.borderWidth
		MouseArea {
			objectName: "cardBackground"
			anchors.fill: parent
			onClicked: mainItem.backgroundClicked()
		}
	}
	contentItem: RowLayout {
		spacing: 0
		RowLayout {
			spacing: Utils.getSizeWithScreenRatio(10)
			Button {
				id: avatarButton
				objectName: "avatarButton"
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(45)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(45)
				color: "transparent"
				padding: 0
				contentItem: Item {
					Avatar {
						anchors.fill: parent
						account: mainItem.account
					}
					Rectangle {
						anchors.fill: parent
						visible: avatarButton.keyboardFocus
						radius: width / 2
						color: "transparent"
						border.color: DefaultStyle.main2_900
						border.width: Utils.getSizeWithScreenRatio(3)
					}
				}
				onClicked: mainItem.avatarClicked()
			}
			Item {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(200)
				Layout.fillHeight: true
				Layout.rightMargin: Utils.getSizeWithScreenRatio(10)
				ContactDescription {
					anchors.fill: parent
					account: mainItem.account
				}
			}
		}
		Item {
			Layout.preferredWidth: Math.min(Math.max(statusPill.width, Utils.getSizeWithScreenRatio(86)),
				Utils.getSizeWithScreenRatio(150))
			Layout.preferredHeight: statusPill.height
			ContactStatusPopup {
				id: statusPill
				objectName: "statusPill"
				visible: !!mainItem.core
			}
			MouseArea {
				objectName: "registerArea"
				anchors.fill: parent
				enabled: statusPill.visible && !statusPill.isRegistered
				cursorShape: Qt.PointingHandCursor
				onClicked: mainItem.core.lSetRegisterEnabled(true)
			}
		}
		Item {
			objectName: "unreadSlot"
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(26)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(26)
			Layout.fillHeight: true
			Layout.leftMargin: Utils.getSizeWithScreenRatio(40)
			visible: !!mainItem.core && mainItem.core.unreadNotifications > 0
			Rectangle {
				id: unreadDisc
				anchors.verticalCenter: parent.verticalCenter
				width: Utils.getSizeWithScreenRatio(26)
				height: width
				radius: width / 2
				color: DefaultStyle.danger_500_main
				border.color: DefaultStyle.grey_0
				border.width: Utils.getSizeWithScreenRatio(2)
				Text {
					objectName: "unreadCount"
					anchors.fill: parent
					anchors.margins: Utils.getSizeWithScreenRatio(2)
					horizontalAlignment: Text.AlignHCenter
					verticalAlignment: Text.AlignVCenter
					fontSizeMode: Text.Fit
					minimumPixelSize: 5
					color: DefaultStyle.grey_0
					font.pixelSize: Utils.getSizeWithScreenRatio(11)
					font.weight: Utils.getSizeWithScreenRatio(700)
					text: !mainItem.core ? "" : mainItem.core.unreadNotifications >= 100 ? "99+"
						: mainItem.core.unreadNotifications
				}
			}
			RoundedShadow {
				source: unreadDisc
				strength: 0.15
			}
		}
		Voicemail {
			objectName: "accountVoicemail"
			Layout.leftMargin: Utils.getSizeWithScreenRatio(18)
			Layout.rightMargin: Utils.getSizeWithScreenRatio(20)
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(26)
			scaleFactor: 0.7
			showMwi: !!mainItem.core && mainItem.core.showMwi
			voicemailCount: mainItem.core ? mainItem.core.voicemailCount : 0
			visible: !!mainItem.core && (mainItem.core.voicemailAddress.length > 0 || mainItem.core.showMwi)
			onClicked: {
				if (mainItem.core.voicemailAddress.length > 0)
					UtilsCpp.createCall(mainItem.core.voicemailAddress)
				else
					UtilsCpp.showInformationPopup(qsTr("information_popup_error_title"),
						qsTr("information_popup_voicemail_address_undefined_message"), false)
			}
		}
		Item {
			Layout.fillWidth: true
		}
		Button {
			objectName: "accountSettingsButton"
			visible: !SettingsCpp.hideAccountSettings
			style: ButtonStyle.noBackground()
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(30)
			Layout.preferredHeight: Utils.getSizeWithScreenRatio(30)
			icon.source: AppIcons.manageProfile
			icon.width: Utils.getSizeWithScreenRatio(24)
			icon.height: Utils.getSizeWithScreenRatio(24)
			Accessible.name: qsTr("account_settings_name_accessible_name").arg(mainItem.core ? mainItem.core.displayName
				: "")
			onClicked: mainItem.edit()
		}
	}
}
