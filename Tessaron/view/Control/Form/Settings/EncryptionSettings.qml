import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// How the media of one call are encrypted and, for ZRTP, the algorithms the key exchange settled on; a one-to-one
// ZRTP call also offers the check of its security code. The panel only reads the call.
ColumnLayout {
	id: mainItem

	property var call
	readonly property var callCore: call && call.core ? call.core : null
	readonly property bool isZrtp: !!callCore && callCore.encryption === TessaronEnums.MediaEncryption.Zrtp

	signal encryptionValidationRequested

	RoundedPane {
		Layout.fillWidth: true
		leftPadding: Utils.getSizeWithScreenRatio(16)
		rightPadding: Utils.getSizeWithScreenRatio(16)
		topPadding: Utils.getSizeWithScreenRatio(13)
		bottomPadding: Utils.getSizeWithScreenRatio(13)
		contentItem: ColumnLayout {
			spacing: Utils.getSizeWithScreenRatio(12)
			Text {
				Layout.alignment: Qt.AlignHCenter
				text: qsTr("call_stats_media_encryption_title")
				font.pixelSize: Utils.getSizeWithScreenRatio(12)
				font.weight: Typography.p2.weight
			}
			ColumnLayout {
				Layout.alignment: Qt.AlignHCenter
				spacing: Utils.getSizeWithScreenRatio(7)
				Text {
					objectName: "mediaEncryptionLine"
					Layout.alignment: Qt.AlignHCenter
					text: mainItem.callCore ? qsTr("call_stats_media_encryption").arg(mainItem.callCore.encryptionString)
						.arg("") : ""
					font.pixelSize: Utils.getSizeWithScreenRatio(12)
					font.weight: Utils.getSizeWithScreenRatio(500)
				}
				Text {
					objectName: "keysSentInClearLine"
					Layout.alignment: Qt.AlignHCenter
					Layout.maximumWidth: mainItem.width - Utils.getSizeWithScreenRatio(32)
					visible: !!mainItem.callCore && mainItem.callCore.keysSentInClear === true
					text: qsTr("call_stats_srtp_keys_sent_in_clear")
					wrapMode: Text.WordWrap
					horizontalAlignment: Text.AlignHCenter
					color: DefaultStyle.warning_700
					font.pixelSize: Utils.getSizeWithScreenRatio(12)
					font.weight: Utils.getSizeWithScreenRatio(500)
				}
				ColumnLayout {
					objectName: "zrtpBlock"
					Layout.alignment: Qt.AlignHCenter
					visible: mainItem.isZrtp
					Repeater {
						model: mainItem.isZrtp ? [
							qsTr("call_stats_zrtp_cipher_algo").arg(mainItem.callCore.zrtpStats.cipherAlgo),
							qsTr("call_stats_zrtp_key_agreement_algo").arg(mainItem.callCore.zrtpStats.keyAgreementAlgo),
							qsTr("call_stats_zrtp_hash_algo").arg(mainItem.callCore.zrtpStats.hashAlgo),
							qsTr("call_stats_zrtp_auth_tag_algo").arg(mainItem.callCore.zrtpStats.authenticationAlgo),
							qsTr("call_stats_zrtp_sas_algo").arg(mainItem.callCore.zrtpStats.sasAlgo)
						] : []
						Text {
							required property string modelData
							Layout.alignment: Qt.AlignHCenter
							text: modelData
							textFormat: Text.PlainText
							font.pixelSize: Utils.getSizeWithScreenRatio(12)
							font.weight: Utils.getSizeWithScreenRatio(500)
						}
					}
				}
			}
		}
	}
	Item {
		Layout.fillHeight: true
	}
	Button {
		objectName: "encryptionValidationButton"
		Layout.fillWidth: true
		Layout.bottomMargin: Utils.getSizeWithScreenRatio(13)
		Layout.leftMargin: Utils.getSizeWithScreenRatio(16)
		Layout.rightMargin: Utils.getSizeWithScreenRatio(16)
		visible: mainItem.isZrtp && !mainItem.callCore.conference
		style: ButtonStyle.main()
		text: qsTr("call_zrtp_validation_button_label")
		onClicked: mainItem.encryptionValidationRequested()
	}
}
