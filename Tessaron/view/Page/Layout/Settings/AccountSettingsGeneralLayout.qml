import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import SettingsCpp
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The general settings of one account, each applied at once: picture, SIP address, display name, international
// code, registration, disconnection; and the devices the provider knows for the account.
AbstractSettingsLayout {
	id: mainItem
	objectName: "accountGeneralSettings"

	property alias account: mainItem.model

	width: parent ? parent.width : 0
	saveButtonVisible: false
	contentModel: [{
			"title": qsTr("manage_account_details_title"),
			"subTitle": qsTr("manage_account_details_subtitle"),
			"contentComponent": accountParametersComponent
		}, {
			"title": qsTr("manage_account_devices_title"),
			"subTitle": qsTr("manage_account_devices_subtitle"),
			// Only a provider with an account-manager service lists the devices of its accounts.
			"visible": SettingsCpp.showAccountDevices && !!mainItem.account && mainItem.account.core.hasDeviceService,
			"contentComponent": accountDevicesComponent
		}]

	PictureDialog {
		id: fileDialog
		onAccepted: {
			var avatar = UtilsCpp.createAvatar(selectedFile)
			if (avatar.length > 0)
				mainItem.account.core.pictureUri = avatar
		}
	}

	Component {
		id: accountParametersComponent
		ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(20)
			Avatar {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(100)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(100)
				Layout.alignment: Qt.AlignHCenter
				account: mainItem.account
				displayPresence: false
			}
			IconLabelButton {
				objectName: "addPictureButton"
				Layout.alignment: Qt.AlignHCenter
				visible: mainItem.account.core.pictureUri.length === 0
				icon.source: AppIcons.camera
				icon.width: Utils.getSizeWithScreenRatio(17)
				icon.height: Utils.getSizeWithScreenRatio(17)
				text: qsTr("manage_account_add_picture")
				style: ButtonStyle.noBackground()
				onClicked: Utils.openDialog(fileDialog)
			}
			RowLayout {
				Layout.alignment: Qt.AlignHCenter
				visible: mainItem.account.core.pictureUri.length > 0
				spacing: Utils.getSizeWithScreenRatio(5)
				IconLabelButton {
					objectName: "editPictureButton"
					icon.source: AppIcons.pencil
					icon.width: Utils.getSizeWithScreenRatio(17)
					icon.height: Utils.getSizeWithScreenRatio(17)
					text: qsTr("manage_account_edit_picture")
					style: ButtonStyle.noBackground()
					onClicked: Utils.openDialog(fileDialog)
				}
				IconLabelButton {
					objectName: "deletePictureButton"
					icon.source: AppIcons.trashCan
					icon.width: Utils.getSizeWithScreenRatio(17)
					icon.height: Utils.getSizeWithScreenRatio(17)
					text: qsTr("manage_account_remove_picture")
					style: ButtonStyle.noBackground()
					onClicked: mainItem.account.core.pictureUri = ""
				}
			}
			RowLayout {
				Layout.fillWidth: true
				spacing: Utils.getSizeWithScreenRatio(5)
				Text {
					text: "%1 :".arg(qsTr("sip_address"))
					font: Typography.p2l
					color: DefaultStyle.main2_600
				}
				Text {
					objectName: "sipAddress"
					Layout.fillWidth: true
					text: mainItem.account.core.identityAddress
					font: Typography.p1
					color: DefaultStyle.main2_600
					elide: Text.ElideRight
				}
				IconLabelButton {
					objectName: "copySipAddressButton"
					Layout.alignment: Qt.AlignRight
					icon.source: AppIcons.copy
					style: ButtonStyle.noBackground()
					Accessible.name: qsTr("sip_address")
					onClicked: {
						if (UtilsCpp.copyToClipboard(mainItem.account.core.identityAddress))
							UtilsCpp.showInformationPopup(qsTr("copied"),
								qsTr("account_settings_sip_address_copied_message"), true)
						else
							UtilsCpp.showInformationPopup(qsTr("error"),
								qsTr("account_settings_sip_address_copied_error_message"), false)
					}
				}
			}
			ColumnLayout {
				Layout.alignment: Qt.AlignLeft
				spacing: Utils.getSizeWithScreenRatio(5)
				Text {
					text: qsTr("sip_address_display_name")
					font: Typography.p2l
					color: DefaultStyle.main2_600
				}
				Text {
					text: qsTr("sip_address_display_name_explaination")
					font: Typography.p1
					color: DefaultStyle.main2_600
				}
			}
			TextField {
				objectName: "displayNameField"
				Layout.alignment: Qt.AlignLeft
				Layout.fillWidth: true
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(49)
				backgroundColor: DefaultStyle.grey_100
				initialText: mainItem.account.core.displayName
				toValidate: true
				Accessible.name: qsTr("sip_address_display_name")
				onEditingFinished: {
					if (text.length > 0)
						mainItem.account.core.displayName = text
				}
			}
			Text {
				text: qsTr("manage_account_international_prefix")
				font: Typography.p2l
				color: DefaultStyle.main2_600
			}
			ComboSetting {
				objectName: "dialPlanChoice"
				Layout.fillWidth: true
				Layout.topMargin: Utils.getSizeWithScreenRatio(15)
				entries: mainItem.account.core.dialPlans
				propertyName: "dialPlan"
				propertyOwnerGui: mainItem.account
				textRole: "text"
				flagRole: "flag"
				Accessible.name: qsTr("manage_account_international_prefix")
			}
			SwitchSetting {
				objectName: "registerSwitch"
				Layout.fillWidth: true
				titleText: mainItem.account.core.humaneReadableRegistrationState
				subTitleText: mainItem.account.core.humaneReadableRegistrationStateExplained
				propertyName: "registerEnabled"
				propertyOwnerGui: mainItem.account
			}
			RowLayout {
				Layout.fillWidth: true
				spacing: Utils.getSizeWithScreenRatio(20)
				ColumnLayout {
					Layout.fillWidth: true
					spacing: Utils.getSizeWithScreenRatio(5)
					Text {
						Layout.fillWidth: true
						text: qsTr("manage_account_delete")
						font: Typography.p2l
						wrapMode: Text.WordWrap
						color: DefaultStyle.danger_500_main
					}
					Text {
						Layout.fillWidth: true
						text: qsTr("manage_account_delete_message").arg(applicationName)
						font: Typography.p1
						wrapMode: Text.WordWrap
						color: DefaultStyle.main2_500_main
					}
				}
				Item {
					Layout.fillWidth: true
				}
				BigButton {
					objectName: "removeAccountButton"
					Layout.alignment: Qt.AlignRight
					Layout.rightMargin: Utils.getSizeWithScreenRatio(5)
					icon.source: AppIcons.trashCan
					style: ButtonStyle.noBackgroundRed()
					Accessible.name: qsTr("manage_account_delete")
					onClicked: UtilsCpp.getMainWindow().showConfirmationLambdaPopup("",
						qsTr("manage_account_dialog_remove_account_title"),
						// The service's web site deletes only the service's own accounts.
						mainItem.account.core.hasDeviceService ? qsTr("manage_account_dialog_remove_account_message") : "",
						function (confirmed) {
							if (confirmed)
								mainItem.account.core.removeAccount()
						})
				}
			}
		}
	}

	Component {
		id: accountDevicesComponent
		RoundedPane {
			id: devicesPane

			property bool loading: false

			Layout.rightMargin: Utils.getSizeWithScreenRatio(30)
			Layout.topMargin: Utils.getSizeWithScreenRatio(20)
			Layout.bottomMargin: Utils.getSizeWithScreenRatio(4)
			Layout.leftMargin: Utils.getSizeWithScreenRatio(44)
			topPadding: Utils.getSizeWithScreenRatio(21)
			bottomPadding: Utils.getSizeWithScreenRatio(21)
			leftPadding: Utils.getSizeWithScreenRatio(17)
			rightPadding: Utils.getSizeWithScreenRatio(17)
			backgroundColor: DefaultStyle.grey_100

			AccountDeviceProxy {
				id: devices
				account: mainItem.account
				onDevicesSet: devicesPane.loading = false
				onRequestError: message => {
					devicesPane.loading = false
					UtilsCpp.getMainWindow().showInformationPopup(qsTr("error"), message, false)
				}
			}
			Component.onCompleted: loading = true

			contentItem: ColumnLayout {
				spacing: Utils.getSizeWithScreenRatio(15)
				BusyIndicator {
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(60)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(60)
					Layout.alignment: Qt.AlignHCenter
					visible: devicesPane.loading
				}
				Repeater {
					model: devices
					delegate: Control.Control {
						id: deviceCard
						required property var modelData
						readonly property var device: modelData.core
						readonly property string lastDate: UtilsCpp.formatDate(device.lastUpdateTimestamp, false)
						objectName: "deviceCard"
						Layout.fillWidth: true
						Layout.preferredHeight: Utils.getSizeWithScreenRatio(133)
						topPadding: Utils.getSizeWithScreenRatio(26)
						bottomPadding: Utils.getSizeWithScreenRatio(26)
						rightPadding: Utils.getSizeWithScreenRatio(36)
						leftPadding: Utils.getSizeWithScreenRatio(33)
						background: Rectangle {
							color: DefaultStyle.grey_0
							radius: Utils.getSizeWithScreenRatio(10)
						}
						contentItem: ColumnLayout {
							spacing: Utils.getSizeWithScreenRatio(20)
							RowLayout {
								spacing: Utils.getSizeWithScreenRatio(5)
								EffectImage {
									Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
									Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
									fillMode: Image.PreserveAspectFit
									colorizationColor: DefaultStyle.main2_600
									imageSource: /ios|android/.test(deviceCard.device.userAgent.toLowerCase())
										? AppIcons.mobile : AppIcons.desktop
								}
								Text {
									text: deviceCard.device.deviceName
									font: Typography.p2
									color: DefaultStyle.main2_600
								}
								Item {
									Layout.fillWidth: true
								}
								MediumButton {
									objectName: "deleteDeviceButton"
									Layout.alignment: Qt.AlignRight
									text: qsTr("manage_account_device_remove")
									icon.source: AppIcons.trashCan
									icon.width: Utils.getSizeWithScreenRatio(16)
									icon.height: Utils.getSizeWithScreenRatio(16)
									style: ButtonStyle.tertiary()
									onClicked: UtilsCpp.getMainWindow().showConfirmationLambdaPopup("",
										qsTr("manage_account_device_remove_confirm_dialog").arg(
											Utils.escapeHtml(deviceCard.device.deviceName)), "", function (confirmed) {
												if (confirmed)
													devices.deleteDevice(deviceCard.modelData)
											})
								}
							}
							RowLayout {
								spacing: Utils.getSizeWithScreenRatio(5)
								Text {
									text: qsTr("manage_account_device_last_connection")
									font: Typography.p2
									color: DefaultStyle.main2_600
								}
								EffectImage {
									Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
									Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
									fillMode: Image.PreserveAspectFit
									colorizationColor: DefaultStyle.main2_600
									imageSource: AppIcons.calendarBlank
									visible: deviceCard.lastDate.length > 0
								}
								Text {
									text: deviceCard.lastDate.length > 0 ? deviceCard.lastDate
										: qsTr("device_last_updated_time_no_info")
									font: Typography.p1
									color: DefaultStyle.main2_600
								}
								EffectImage {
									Layout.preferredWidth: Utils.getSizeWithScreenRatio(20)
									Layout.preferredHeight: Utils.getSizeWithScreenRatio(20)
									fillMode: Image.PreserveAspectFit
									colorizationColor: DefaultStyle.main2_600
									imageSource: AppIcons.clock
									visible: deviceCard.lastDate.length > 0
								}
								Text {
									text: UtilsCpp.formatTime(deviceCard.device.lastUpdateTimestamp)
									font: Typography.p1
									color: DefaultStyle.main2_600
									visible: deviceCard.lastDate.length > 0
								}
							}
						}
					}
				}
			}
		}
	}
}
