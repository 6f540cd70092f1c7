import QtQuick
import Tessaron
import UtilsCpp
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// One person, account or call peer as a disc: the picture when one is known, else the initials, else an icon;
// the presence or registration dot at the bottom right, and the security ring with its badge when the identity is
// verified or known to be unsafe. A view passes the most specific handle it has, or only an address, and may
// replace any default binding with its own.
Loader {
	id: mainItem

	property var account: null
	property var contact: null
	property var call: null
	property bool isConference: false
	property bool shadowEnabled: true
	property bool displayPresence: true
	property var _address: account ? (account.core && account.core.identityAddress ? account.core.identityAddress : "")
		: call && call.core ? call.core.remoteAddress : contact && contact.core ? contact.core.defaultAddress : ""
	// The engine is asked only for what the account or contact given does not tell. A user that binds
	// displayNameVal to a name it holds sets _nameGiven; one that knows the address belongs to no contact (a call
	// log without one) clears _addressInContacts: the engine is then asked neither for the address's picture nor for
	// its security levels, which only a contact has.
	property bool _nameGiven: account && account.core ? account.core.displayName.length > 0
		: !!contact && !!contact.core && contact.core.fullName.length > 0
	property bool _addressInContacts: true
	readonly property var displayNameObj: _nameGiven ? null : UtilsCpp.getDisplayName(_address)
	property var displayNameVal: account && account.core && account.core.displayName.length > 0 ? account.core.displayName
		: contact && contact.core && contact.core.fullName.length > 0 ? contact.core.fullName
		: displayNameObj ? (displayNameObj.value || "") : ""
	property bool isSavedMessages: contact && contact.core ? contact.core.isSavedMessages : false
	readonly property var avatarObj: account || contact || !_addressInContacts ? null
		: UtilsCpp.findAvatarByAddress(_address)
	readonly property string computedAvatarUri: avatarObj ? (avatarObj.value || "") : ""
	readonly property string pictureSource: account ? (account.core ? account.core.pictureUri : "")
		: contact ? (contact.core ? contact.core.pictureUri : "") : computedAvatarUri
	readonly property bool haveAvatar: !isSavedMessages && pictureSource.length > 0
	readonly property var securityLevelObj: _addressInContacts ? UtilsCpp.getFriendAddressSecurityLevel(_address) : null
	readonly property var securityLevel: securityLevelObj ? securityLevelObj.value : TessaronEnums.SecurityLevel.None
	readonly property var friendSecurityLevelObj: _addressInContacts ? UtilsCpp.getFriendSecurityLevel(_address) : null
	readonly property var friendSecurityLevel: friendSecurityLevelObj ? friendSecurityLevelObj.value
		: TessaronEnums.SecurityLevel.None
	property bool secured: call && call.core && call.core.encryption === TessaronEnums.MediaEncryption.Zrtp
		? call.core.tokenVerified
		: contact && contact.core ? contact.core.devices.length > 0
			&& contact.core.verifiedDeviceCount === contact.core.devices.length : false
	property bool securityBreach: securityLevel === TessaronEnums.SecurityLevel.Unsafe
	readonly property url presenceSource: account && account.core
		? (account.core.registrationState !== TessaronEnums.RegistrationState.Ok ? account.core.registrationIcon
			: account.core.presenceIcon)
		: contact && contact.core ? contact.core.presenceIcon : ""

	asynchronous: true
	sourceComponent: Item {
		anchors.fill: parent

		// The shadow, the security ring and the presence dot are made only for an avatar that shows them. The shadow
		// is the disc's and the presence dot's.
		Loader {
			anchors.fill: parent
			z: -1
			active: mainItem.shadowEnabled
			sourceComponent: Item {
				RoundedShadow {
					anchors.fill: parent
					radius: width / 2
					strength: 0.1
				}
				// The dot's picture is a disc 13/16 of its width.
				Loader {
					active: presence.active
					x: presence.x + presence.width * 3 / 32
					y: presence.y + presence.height * 3 / 32
					width: presence.width * 13 / 16
					height: width
					sourceComponent: RoundedShadow {
						radius: width / 2
						strength: 0.1
					}
				}
			}
		}
		Item {
			id: stack
			anchors.fill: parent

			Loader {
				id: face
				objectName: "avatarFace"
				anchors.fill: parent
				// A picture that cannot be loaded gives way to the initials; another picture is tried again.
				property string brokenSource: ""
				sourceComponent: mainItem.haveAvatar && mainItem.pictureSource !== brokenSource ? pictureComponent
					: initialsComponent
			}
			Loader {
				anchors.fill: face
				active: !mainItem.isSavedMessages && (mainItem.secured || mainItem.securityBreach)
				sourceComponent: Rectangle {
					objectName: "securityRing"
					radius: stack.width / 2
					color: "transparent"
					border.width: Utils.getSizeWithScreenRatio(2)
					border.color: mainItem.secured ? DefaultStyle.info_500_main : DefaultStyle.danger_500_main
					EffectImage {
						x: parent.width / 7
						anchors.bottom: parent.bottom
						width: parent.width / 4.5
						height: width
						imageSource: mainItem.secured ? AppIcons.trusted : AppIcons.notTrusted
					}
				}
			}
			Loader {
				id: presence
				width: stack.width / 4.5
				height: width
				anchors.bottom: parent.bottom
				anchors.right: parent.right
				anchors.rightMargin: stack.width / 15
				active: mainItem.displayPresence && !mainItem.isSavedMessages
					&& mainItem.presenceSource.toString().length > 0
				sourceComponent: Image {
					objectName: "presenceDot"
					sourceSize.width: Math.floor(width)
					sourceSize.height: Math.floor(height)
					smooth: false
					source: mainItem.presenceSource
					RotationAnimator on rotation {
						running: !!mainItem.account && !!mainItem.account.core
							&& mainItem.account.core.registrationState === TessaronEnums.RegistrationState.Progress
						from: 0
						to: 360
						duration: 10000
						loops: Animation.Infinite
					}
				}
			}
		}
		Component {
			id: pictureComponent
			Item {
				objectName: "avatarPicture"
				width: stack.height
				height: width
				Image {
					id: picture
					anchors.fill: parent
					visible: false
					source: mainItem.pictureSource
					sourceSize.width: width
					sourceSize.height: height
					fillMode: Image.PreserveAspectCrop
					mipmap: true
					onStatusChanged: if (status === Image.Error) face.brokenSource = mainItem.pictureSource
				}
				Rectangle {
					id: disc
					anchors.fill: parent
					radius: width / 2
					visible: false
				}
				// The mask keeps the picture's own transparency: a transparent picture stays transparent.
				GraphicEffect {
					anchors.fill: parent
					source: picture
					maskSource: disc
				}
			}
		}
		Component {
			id: initialsComponent
			Rectangle {
				objectName: "avatarInitials"
				width: stack.height
				height: width
				radius: width / 2
				color: DefaultStyle.main2_200
				SizedText {
					id: initialsText
					objectName: "initialsText"
					anchors.fill: parent
					horizontalAlignment: Text.AlignHCenter
					verticalAlignment: Text.AlignVCenter
					// Names come from peers and directories: shown as plain text, never as markup.
					textFormat: Text.PlainText
					color: DefaultStyle.main2_600
					font.family: DefaultStyle.defaultFont
					font.weight: Typography.h4.weight
					font.pixelSize: Math.floor(parent.height * 36 / 120)
					font.capitalization: Font.AllUppercase
					// Set from the call's peer name once it changes: the initials follow that name from then on.
					property string peerInitials: ""
					text: peerInitials.length > 0 ? peerInitials : mainItem.isSavedMessages || mainItem.isConference
						|| String(mainItem.displayNameVal).charAt(0) === "+" ? ""
						: UtilsCpp.getInitials(mainItem.displayNameVal)
					Connections {
						target: mainItem.call ? mainItem.call.core : null
						function onRemoteNameChanged() {
							initialsText.peerInitials = UtilsCpp.getInitials(mainItem.call.core.remoteName)
						}
					}
				}
				// Made only for initials that leave the disc to it.
				Loader {
					anchors.centerIn: parent
					width: stack.width / 2
					height: width
					active: initialsText.text.length === 0 || initialsText.text.charAt(0) === "+"
					sourceComponent: EffectImage {
						objectName: "fallbackIcon"
						colorizationColor: DefaultStyle.main2_600
						imageSource: mainItem.isSavedMessages ? AppIcons.bookmark
							: mainItem.isConference ? AppIcons.videoconference : AppIcons.profile
					}
				}
			}
		}
	}
}
