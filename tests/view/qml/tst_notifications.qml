import QtQuick
import QtTest
import Tessaron
import UtilsCpp
import ViewFakes

// The notification windows, loaded as the notifier loads them and given fake calls and conversations.
TestCase {
	id: testCase
	name: "Notifications"
	when: windowShown

	Component { id: baseComponent; Notification {} }
	Component { id: callWindowComponent; NotificationReceivedCall {} }
	Component { id: messageWindowComponent; NotificationReceivedMessage {} }
	Component {
		id: fakeCallComponent
		QtObject {
			property QtObject core: QtObject {
				property int state: TessaronEnums.CallState.IncomingReceived
				property int status: 0
				property bool isConference: false
				property string remoteAddress: "sip:alice@orvane.org"
				property var accepted: []
				property int declines: 0
				function lAccept(withVideo) { accepted = accepted.concat([withVideo]) }
				function lDecline() { ++declines }
			}
		}
	}
	Component {
		id: fakeChatComponent
		QtObject {
			property QtObject core: QtObject {
				signal messageOpen()
			}
		}
	}
	Component { id: spyComponent; SignalSpy {} }

	function init() {
		UtilsCpp.dtmfPlayed = []
		UtilsCpp.callsCreated = []
		UtilsCpp.richTextRequests = 0
		UtilsCpp.callsWindowsOpened = []
		UtilsCpp.chatsOpened = []
	}
	function showWindow(component, data) {
		var window = createTemporaryObject(component, null)
		findChild(window, "avatarLoader").source = Qt.resolvedUrl("FakeAvatar.qml")
		window.notificationData = data
		window.show()
		tryCompare(window, "visible", true)
		waitForRendering(window.contentItem)
		return window
	}

	// The base: its size and card before the notifier gives it anything, and its removal request.
	function test_base() {
		var window = createTemporaryObject(baseComponent, null)
		compare(window.width, Math.floor(window.overriddenWidth))
		compare(window.notificationData.timelineModel, null)
		compare(window.notificationData.displayName, undefined)
		var requests = createTemporaryObject(spyComponent, testCase, { target: window, signalName: "deleteNotification" })
		var order = []
		window._close(() => order.push("callback"))
		window._close()
		compare(order, ["callback"])
		compare(requests.count, 2)
		verify(requests.signalArguments[0][0] === window)
	}

	// The windows load cleanly before their data arrive: only the missing avatar of this build is reported.
	function test_placeholderData() {
		failOnWarning(/^(?!.*Avatar\.qml).*$/)
		var call = createTemporaryObject(callWindowComponent, null)
		var message = createTemporaryObject(messageWindowComponent, null)
		compare(call.call, null)
		compare(message.chatRoomName, "")
		verify(!message.isGroupChat)
	}

	function test_incomingCall() {
		var call = createTemporaryObject(fakeCallComponent, testCase)
		var window = showWindow(callWindowComponent, { displayName: "Alice Liddell", remoteAddress: "sip:alice@orvane.org", call: call })
		compare(findChild(window.contentItem, "displayName").text, "Alice Liddell")
		compare(findChild(window.contentItem, "avatarLoader").item.displayNameVal, "Alice Liddell")
		compare(window.width, Math.floor(window.overriddenWidth))
		mouseClick(findChild(window.contentItem, "acceptButton"))
		compare(UtilsCpp.callsWindowsOpened.length, 1)
		verify(UtilsCpp.callsWindowsOpened[0] === call)
		compare(call.core.accepted, [false])
		// Any state but ringing closes every copy of the window, whoever changed it.
		verify(window.visible)
		call.core.state = TessaronEnums.CallState.Connected
		tryCompare(window, "visible", false)

		var other = createTemporaryObject(fakeCallComponent, testCase)
		window = showWindow(callWindowComponent, { displayName: "Bob", call: other })
		mouseClick(findChild(window.contentItem, "declineButton"))
		compare(other.core.declines, 1)
		verify(window.visible)
		other.core.state = TessaronEnums.CallState.End
		tryCompare(window, "visible", false)
	}

	function test_message() {
		var chat = createTemporaryObject(fakeChatComponent, testCase)
		var data = { message: "<b>Hello</b> there", remoteAddress: "Bob", chatRoomName: "team lunch",
			chatRoomAddress: "sip:lunch@orvane.org", avatarUri: "team lunch", isGroupChat: true, chat: chat }
		var window = showWindow(messageWindowComponent, data)
		compare(findChild(window.contentItem, "message").text, "<b>Hello</b> there")
		compare(findChild(window.contentItem, "message").textFormat, Text.PlainText)
		verify(findChild(window.contentItem, "sender").visible)
		compare(findChild(window.contentItem, "sender").text, "Bob")

		// The cross closes on its press, without opening the conversation.
		mousePress(findChild(window.contentItem, "closeButton"))
		tryCompare(window, "visible", false)
		compare(UtilsCpp.chatsOpened.length, 0)

		// A click elsewhere opens the conversation; the copy on another screen closes on messageOpen.
		window = showWindow(messageWindowComponent, data)
		var copy = showWindow(messageWindowComponent, data)
		mouseClick(window.contentItem, 30, 30)
		compare(UtilsCpp.chatsOpened.length, 1)
		verify(UtilsCpp.chatsOpened[0] === chat)
		tryCompare(window, "visible", false)
		chat.core.messageOpen()
		tryCompare(copy, "visible", false)

		window = showWindow(messageWindowComponent, { message: "Hi", chatRoomName: "alice", isGroupChat: false, chat: chat })
		verify(!findChild(window.contentItem, "sender").visible)
	}
}
