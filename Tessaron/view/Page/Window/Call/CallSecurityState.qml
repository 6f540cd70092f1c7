import QtQuick
import QtQuick.Layouts
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// How well the call's media is protected, as the engine measured it: a lock or a warning and its words. A click
// asks for the encryption details.
RowLayout {
	id: securityStateLayout
	objectName: "securityStateLayout"
	spacing: Utils.getSizeWithScreenRatio(5)
	property var core: null
	property bool inConference: false
	readonly property bool verified: !!core && core.tokenVerified && !core.isMismatch

	signal detailsRequested

	readonly property int encryption: core ? core.encryption : TessaronEnums.MediaEncryption.None
	// A conference as its calls are: a mix of calls in the clear is in the clear.
	readonly property bool conferenceEncrypted: inConference && !!core
		&& core.conferenceSecurityLevel !== TessaronEnums.ConferenceSecurityLevel.None
	readonly property bool waiting: encryptionStatusText.text === qsTr("call_waiting_for_encryption_info")
	// SRTP keys that crossed the signalling in the clear protect nothing from whoever read
	// it: such a call is told as unencrypted, with a warning that leads to the details.
	readonly property bool keysInClear: !!core && core.keysSentInClear
		&& encryption === TessaronEnums.MediaEncryption.Srtp
	readonly property bool pointToPoint: !keysInClear
		&& (encryption === TessaronEnums.MediaEncryption.Srtp
		|| encryption === TessaronEnums.MediaEncryption.Dtls)
	readonly property bool informed: !!core && (inConference ? conferenceEncrypted : pointToPoint
		|| encryption === TessaronEnums.MediaEncryption.Zrtp && securityStateLayout.verified)
	readonly property bool warned: !!core && !inConference && (keysInClear || encryption
		=== TessaronEnums.MediaEncryption.Zrtp && !securityStateLayout.verified)
	BusyIndicator {
		visible: securityStateLayout.waiting
		Layout.preferredWidth: Utils.getSizeWithScreenRatio(15)
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(15)
		indicatorColor: DefaultStyle.dashboardTextPrimary
	}
	EffectImage {
		visible: !!securityStateLayout.core
		Layout.preferredWidth: Utils.getSizeWithScreenRatio(15)
		Layout.preferredHeight: Utils.getSizeWithScreenRatio(15)
		imageSource: !securityStateLayout.core ? "" : securityStateLayout.inConference
			? (securityStateLayout.conferenceEncrypted ? AppIcons.lockKey : AppIcons.lockSimpleOpen)
			: securityStateLayout.encryption === TessaronEnums.MediaEncryption.Zrtp
			&& securityStateLayout.verified ? AppIcons.lockKey : securityStateLayout.pointToPoint
			? AppIcons.lockSimple : securityStateLayout.warned
			? AppIcons.warningCircle : AppIcons.lockSimpleOpen
		colorizationColor: securityStateLayout.informed ? DefaultStyle.info_500_main
			: securityStateLayout.warned ? DefaultStyle.warning_600 : DefaultStyle.dashboardTextPrimary
	}
	Text {
		id: encryptionStatusText
		objectName: "encryptionStatusText"
		color: securityStateLayout.informed ? DefaultStyle.info_500_main : securityStateLayout.warned
			? DefaultStyle.warning_600 : DefaultStyle.dashboardTextPrimary
		font.pixelSize: Utils.getSizeWithScreenRatio(12)
		font.weight: Utils.getSizeWithScreenRatio(400)
		text: {
			var core = securityStateLayout.core
			if (!core)
				return ""
			if (securityStateLayout.inConference)
				return core.conferenceSecurityLevel === TessaronEnums.ConferenceSecurityLevel.EndToEnd
					? qsTr("conference_end_to_end_encrypted")
					: securityStateLayout.conferenceEncrypted
					? qsTr("conference_srtp_point_to_point_encrypted")
					: qsTr("conference_not_encrypted")
			switch (securityStateLayout.encryption) {
			case TessaronEnums.MediaEncryption.Srtp:
				return securityStateLayout.keysInClear ? qsTr("call_not_encrypted")
					: qsTr("call_srtp_point_to_point_encrypted")
			case TessaronEnums.MediaEncryption.Dtls:
				return qsTr("call_dtls_srtp_encrypted")
			case TessaronEnums.MediaEncryption.Zrtp:
				return securityStateLayout.verified ? qsTr("call_zrtp_end_to_end_encrypted")
					: qsTr("call_zrtp_sas_validation_required")
			case TessaronEnums.MediaEncryption.None:
				return qsTr("call_not_encrypted")
			default:
				return qsTr("call_waiting_for_encryption_info")
			}
		}
		MouseArea {
			anchors.fill: parent
			hoverEnabled: true
			cursorShape: Qt.PointingHandCursor
			onClicked: securityStateLayout.detailsRequested()
		}
	}
	Item {
		Layout.fillWidth: true
	}
}
