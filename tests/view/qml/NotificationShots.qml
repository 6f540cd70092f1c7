import QtQuick
import Tessaron

// The two notification windows as the notifier shows them, with a ringing call and a group message, for the
// screenshot check.
QtObject {
	property var callWindow: NotificationReceivedCall {
		notificationData: ({
				"displayName": "Alice Liddell",
				"remoteAddress": "sip:alice@orvane.org",
				"call": sampleCall
			})
	}
	property var messageWindow: NotificationReceivedMessage {
		notificationData: ({
				"message": "Lunch at noon? The usual place, unless someone has a better idea for today.",
				"remoteAddress": "Bob Kane",
				"chatRoomName": "team lunch",
				"chatRoomAddress": "sip:lunch@conference.orvane.org",
				"avatarUri": "team lunch",
				"isGroupChat": true,
				"chat": sampleChat
			})
	}
	property QtObject sampleCall: QtObject {
		property QtObject core: QtObject {
			property int state: TessaronEnums.CallState.IncomingReceived
			property int status: 0
			property bool isConference: false
			property string remoteAddress: "sip:alice@orvane.org"
			property string remoteName: "Alice Liddell"
		}
	}
	property QtObject sampleChat: QtObject {
		property QtObject core: QtObject {
			signal messageOpen()
		}
	}
}
