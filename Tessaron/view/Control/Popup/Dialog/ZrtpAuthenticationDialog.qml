import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Control
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils
import "qrc:/qt/qml/Tessaron/view/Style/buttonStyle.js" as ButtonStyle

// The check of the short authentication string of a ZRTP call: the user's own code to read out, the peer's
// candidate codes to pick from, "No match" and "Skip". The engine compares, through the call; the dialog only sends
// the choice and shows the state that comes back. After a failed check its owner sets securityError and the dialog
// becomes an alert whose only action is to hang up, until a new verification starts (another call, or new codes
// from a new key exchange).
Dialog {
	id: mainItem

	property var call
	property bool isTokenVerified: !!call && !!call.core && call.core.tokenVerified
	// The secrets kept from earlier calls with this peer do not match: the codes must be compared again.
	property bool isCaseMismatch: !!call && !!call.core && call.core.isMismatch
	property bool securityError: false
	// The call whose verification the dialog shows: its failure alert does not carry over to another call.
	property var verifiedCall: null
	readonly property color headerColor: securityError ? DefaultStyle.danger_500_main : isCaseMismatch
		? DefaultStyle.warning_600 : DefaultStyle.info_500_main

	// A choice has been sent and its answer has not come back yet: further clicks send nothing, so that a quick
	// second click cannot fail a check that the first one passed.
	property bool checkPending: false

	function checkToken(token) {
		if (!call || checkPending)
			return
		checkPending = true
		call.core.lCheckAuthenticationTokenSelected(token)
	}

	width: Utils.getSizeWithScreenRatio(436)
	leftPadding: 0
	rightPadding: 0
	topPadding: Utils.getSizeWithScreenRatio(85 + 24)
	bottomPadding: Utils.getSizeWithScreenRatio(24)
	modal: true
	closePolicy: Control.Popup.NoAutoClose

	onCallChanged: {
		checkPending = false
		if (call !== verifiedCall) {
			securityError = false
			verifiedCall = call
		}
		if (!call)
			close()
	}
	// Every answer changes one of these flags, or makes the owner set the alert or close the dialog.
	onIsTokenVerifiedChanged: checkPending = false
	onIsCaseMismatchChanged: checkPending = false
	onSecurityErrorChanged: checkPending = false
	onAboutToShow: checkPending = false
	Connections {
		target: mainItem.call && mainItem.call.core ? mainItem.call.core : null
		ignoreUnknownSignals: true
		function onLocalTokenChanged() {
			mainItem.securityError = false
			mainItem.checkPending = false
		}
	}

	background: Item {
		GraphicEffect {
			anchors.fill: header
			source: header
			shadowEnabled: true
			shadowColor: DefaultStyle.grey_900
			shadowBlur: 0.1
			shadowOpacity: 0.1
		}
		Rectangle {
			id: header
			objectName: "header"
			anchors.fill: parent
			radius: mainItem.radius
			color: mainItem.headerColor

			ColumnLayout {
				anchors.top: parent.top
				anchors.topMargin: Utils.getSizeWithScreenRatio(18)
				anchors.horizontalCenter: parent.horizontalCenter
				Item {
					Layout.alignment: Qt.AlignHCenter
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(24)
					Layout.preferredHeight: Utils.getSizeWithScreenRatio(24)
					Image {
						id: shield
						anchors.fill: parent
						source: AppIcons.trustedWhite
						sourceSize.width: Utils.getSizeWithScreenRatio(24)
						sourceSize.height: Utils.getSizeWithScreenRatio(24)
					}
					EffectImage {
						objectName: "warningIcon"
						visible: mainItem.securityError
						anchors.left: shield.right
						anchors.leftMargin: Utils.getSizeWithScreenRatio(14)
						width: Utils.getSizeWithScreenRatio(24)
						height: Utils.getSizeWithScreenRatio(24)
						imageSource: AppIcons.shieldWarning
						colorizationColor: DefaultStyle.main2_700
					}
				}
				Text {
					Layout.alignment: Qt.AlignHCenter
					text: qsTr("call_dialog_zrtp_validate_trust_title")
					color: DefaultStyle.grey_0
					font.pixelSize: Typography.p2l.pixelSize
					font.weight: Typography.p2l.weight
				}
				Item {}
			}
		}
		Rectangle {
			z: 1
			y: Math.round(Utils.getSizeWithScreenRatio(85))
			width: parent.width
			height: Math.round(parent.height - y)
			radius: mainItem.radius
			color: DefaultStyle.grey_0
		}
	}

	// Over the coloured header, but a child of the content: a modal popup takes the presses on its background.
	SmallButton {
		objectName: "skipButton"
		x: mainItem.availableWidth - width - Utils.getSizeWithScreenRatio(17)
		y: Utils.getSizeWithScreenRatio(10) - mainItem.topPadding
		visible: !mainItem.securityError
		text: qsTr("call_zrtp_sas_validation_skip")
		style: ButtonStyle.noBackground()
		textColor: DefaultStyle.grey_0
		hoveredTextColor: DefaultStyle.grey_100
		pressedTextColor: DefaultStyle.grey_200
		underline: true
		onClicked: {
			mainItem.call.core.lSkipZrtpAuthentication()
			mainItem.close()
		}
	}

	content: [
		ColumnLayout {
			objectName: "comparison"
			visible: !mainItem.securityError
			Layout.fillWidth: true
			Layout.alignment: Qt.AlignHCenter
			spacing: Utils.getSizeWithScreenRatio(20)
			ColumnLayout {
				Layout.alignment: Qt.AlignHCenter
				spacing: Utils.getSizeWithScreenRatio(10)
				Text {
					objectName: "comparisonMessage"
					Layout.preferredWidth: Utils.getSizeWithScreenRatio(343)
					Layout.alignment: Qt.AlignHCenter
					horizontalAlignment: Text.AlignHCenter
					wrapMode: Text.WordWrap
					font.pixelSize: Utils.getSizeWithScreenRatio(14)
					text: !mainItem.isTokenVerified && mainItem.isCaseMismatch
						? qsTr("call_dialog_zrtp_validate_trust_warning_message")
						: qsTr("call_dialog_zrtp_validate_trust_message")
				}
				ColumnLayout {
					Layout.alignment: Qt.AlignHCenter
					spacing: 0
					Text {
						Layout.alignment: Qt.AlignHCenter
						text: qsTr("call_dialog_zrtp_validate_trust_local_code_label")
						font.pixelSize: Utils.getSizeWithScreenRatio(14)
					}
					Text {
						objectName: "localToken"
						Layout.alignment: Qt.AlignHCenter
						text: mainItem.call && mainItem.call.core ? mainItem.call.core.localToken : ""
						font.pixelSize: Typography.b1.pixelSize
						font.weight: Typography.b1.weight
					}
				}
			}
			Rectangle {
				Layout.preferredWidth: Utils.getSizeWithScreenRatio(292)
				Layout.preferredHeight: Utils.getSizeWithScreenRatio(233)
				Layout.alignment: Qt.AlignHCenter
				color: "transparent"
				border.color: DefaultStyle.main2_200
				border.width: Utils.getSizeWithScreenRatio(1)
				radius: Utils.getSizeWithScreenRatio(15)
				ColumnLayout {
					anchors.fill: parent
					anchors.topMargin: Utils.getSizeWithScreenRatio(10)
					Text {
						Layout.alignment: Qt.AlignHCenter
						text: qsTr("call_dialog_zrtp_validate_trust_remote_code_label")
						font.pixelSize: Utils.getSizeWithScreenRatio(14)
					}
					GridLayout {
						Layout.alignment: Qt.AlignHCenter
						columns: 2
						rows: 2
						rowSpacing: Utils.getSizeWithScreenRatio(32)
						columnSpacing: Utils.getSizeWithScreenRatio(32)
						Repeater {
							objectName: "remoteTokens"
							model: mainItem.call && mainItem.call.core ? mainItem.call.core.remoteTokens : []
							Button {
								required property string modelData
								width: Utils.getSizeWithScreenRatio(70)
								height: Utils.getSizeWithScreenRatio(70)
								Layout.preferredWidth: width
								Layout.preferredHeight: height
								color: DefaultStyle.grey_0
								text: modelData
								textFormat: Text.PlainText
								textSize: Utils.getSizeWithScreenRatio(32)
								textWeight: Utils.getSizeWithScreenRatio(400)
								textColor: DefaultStyle.main2_600
								radius: Utils.getSizeWithScreenRatio(71)
								shadowEnabled: true
								onClicked: {
									console.debug("CHECK TOKEN " + modelData)
									mainItem.checkToken(modelData)
								}
							}
						}
					}
				}
			}
		},
		ColumnLayout {
			objectName: "alert"
			visible: mainItem.securityError
			spacing: 0
			Repeater {
				model: [qsTr("call_dialog_zrtp_validate_trust_letters_do_not_match_text"),
					qsTr("call_dialog_zrtp_security_alert_message")]
				Text {
					required property string modelData
					width: Utils.getSizeWithScreenRatio(303)
					Layout.preferredWidth: width
					Layout.fillWidth: true
					Layout.alignment: Qt.AlignHCenter
					horizontalAlignment: Text.AlignHCenter
					wrapMode: Text.WordWrap
					font.pixelSize: Utils.getSizeWithScreenRatio(14)
					text: modelData
				}
			}
		}
	]
	buttons: ColumnLayout {
		Layout.alignment: Qt.AlignHCenter
		MediumButton {
			objectName: "noMatchButton"
			visible: !mainItem.securityError
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(247)
			Layout.alignment: Qt.AlignHCenter
			text: qsTr("call_dialog_zrtp_validate_trust_letters_do_not_match")
			color: DefaultStyle.grey_0
			borderColor: DefaultStyle.danger_500_main
			textColor: DefaultStyle.danger_500_main
			// A text that is none of the candidates, which the engine answers as a failed check.
			onClicked: mainItem.checkToken(" ")
		}
		MediumButton {
			objectName: "hangUpButton"
			visible: mainItem.securityError
			Layout.preferredWidth: Utils.getSizeWithScreenRatio(247)
			Layout.alignment: Qt.AlignHCenter
			style: ButtonStyle.phoneRed()
			spacing: Utils.getSizeWithScreenRatio(15)
			text: qsTr("call_action_hang_up")
			onClicked: mainItem.call.core.lTerminate()
		}
	}
}
