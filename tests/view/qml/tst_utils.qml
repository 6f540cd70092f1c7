import QtQuick
import QtTest
import Tessaron
import "qrc:/qt/qml/Tessaron/view/Control/Tool/Helper/utils.js" as Utils

// The script library: texts, paths, list look-ups, comparisons, hit tests, scrolling, focus walks and the codec
// installation dialog.
TestCase {
	id: testCase
	name: "Utils"
	when: windowShown
	visible: true
	width: 400
	height: 400

	function test_formatSize_data() {
		return [
			{ tag: "absent", size: undefined, text: "0B" },
			{ tag: "0", size: 0, text: "0B" },
			{ tag: "1023", size: 1023, text: "1023B" },
			{ tag: "1024", size: 1024, text: "1KB" },
			{ tag: "1536", size: 1536, text: "1.5KB" },
			{ tag: "1234567", size: 1234567, text: "1.18MB" },
			{ tag: "unit chosen before rounding", size: 1048575, text: "1024KB" },
			{ tag: "2048 TB", size: 2048 * Math.pow(1024, 4), text: "2048TB" },
			{ tag: "negative", size: -5, text: "-5B" }
		]
	}
	function test_formatSize(data) {
		compare(Utils.formatSize(data.size), data.text)
	}

	function test_paths_data() {
		return [
			{ tag: "plain", uri: "file:///tmp/a b.wav", path: "/tmp/a b.wav" },
			{ tag: "escaped", uri: "file:///tmp/a%20b%23c%3F.wav", path: "/tmp/a b#c?.wav" },
			{ tag: "lone percent", uri: "file:///tmp/100%.wav", path: "/tmp/100%.wav" },
			{ tag: "not a file url", uri: "qrc:/x", path: "qrc:/x" },
			{ tag: "one slash", uri: "file:/home/a", path: "file:/home/a" }
		]
	}
	function test_paths(data) {
		compare(Utils.getSystemPathFromUri(data.uri), data.path)
	}

	function test_pathRoundTrip() {
		compare(Utils.getUriFromSystemPath("/tmp/x"), "file:///tmp/x")
		compare(Utils.getUriFromSystemPath("file:///tmp/x"), "file:///tmp/x")
		var names = ["/tmp/a b.wav", "/tmp/100%.mkv", "/tmp/r#1?.mkv", "/tmp/été.wav"]
		for (var name of names)
			compare(Utils.getSystemPathFromUri(Utils.getUriFromSystemPath(name)), name)
	}

	function test_texts() {
		compare(Utils.capitalizeFirstLetter("opus"), "Opus")
		compare(Utils.capitalizeFirstLetter("H264"), "H264")
		compare(Utils.capitalizeFirstLetter(""), "")
		compare(Utils.codepointFromFilename("1f600.svg"), "\u{1F600}")
		var text = Utils.codepointFromFilename("1f469-200d-1f4bb.svg")
		compare(text.codePointAt(0), 0x1F469)
		compare(text.codePointAt(2), 0x200D)
		compare(text.codePointAt(3), 0x1F4BB)
		compare(text, "\u{1F469}\u200D\u{1F4BB}")
		compare(Utils.codepointFromFilename("1f469_200d_1f4bb.svg"), text)
	}

	// Links in a peer's text act only for calls, mentions, the web and mail; anything else is only shown.
	function test_linkKind_data() {
		return [
			{tag: "sip", link: "sip:bob@example.org", kind: "call"},
			{tag: "sips", link: "SIPS:bob@example.org", kind: "call"},
			{tag: "tel", link: "tel:+33123456789", kind: "call"},
			{tag: "domain starting with sip", link: "sipfoo.com", kind: ""},
			{tag: "mention", link: "mention:sip:bob@example.org", kind: "mention"},
			{tag: "https", link: "https://example.org/a", kind: "open"},
			{tag: "mailto", link: "mailto:bob@example.org", kind: "open"},
			{tag: "file", link: "file:///etc/passwd", kind: ""},
			{tag: "smb", link: "smb://server/share", kind: ""},
			{tag: "javascript", link: "javascript:alert(1)", kind: ""},
			{tag: "own scheme", link: "orvane-config:https://x", kind: ""}
		]
	}
	function test_linkKind(data) {
		compare(Utils.linkKind(data.link), data.kind)
	}

	function test_equalObject_data() {
		return [
			{ tag: "same members", a: { a: 1, b: 2 }, b: { b: 2, a: 1 }, equal: true },
			{ tag: "extra member", a: { a: 1 }, b: { a: 1, c: 3 }, equal: false },
			{ tag: "empty maps", a: {}, b: {}, equal: false },
			{ tag: "number and text", a: 1, b: "1", equal: true },
			{ tag: "two numbers", a: 1, b: 2, equal: false },
			{ tag: "two texts", a: "x", b: "y", equal: false }
		]
	}
	function test_equalObject(data) {
		compare(Utils.equalObject(data.a, data.b), data.equal)
	}

	function test_findIndex() {
		compare(Utils.findIndex([], function () { return true }), -1)
		compare(Utils.findIndex(undefined, function () { return true }), -1)
		compare(Utils.findIndex({}, function () { return true }), -1)
		compare(Utils.findIndex(["a", "b", "b"], function (entry) { return entry === "b" }), 1)
		var model = {
			count: 3,
			getAt: function (i) { return ["udp", "tcp", "tls"][i] }
		}
		compare(Utils.findIndex(model, function (entry) { return entry === "tls" }), 2)
		var context = { wanted: "tcp" }
		compare(Utils.findIndex(model, function (entry) { return entry === this.wanted }, context), 1)
	}

	Item {
		id: tree
		width: 100
		height: 100
		Item {
			id: child
			x: 10
			y: 20
			width: 30
			height: 40
			Item { id: grandChild }
		}
	}

	function test_hitTestAndDescendants() {
		verify(Utils.isDescendant(grandChild, tree))
		verify(!Utils.isDescendant(tree, tree))
		verify(!Utils.isDescendant(tree, child))
		verify(Utils.pointIsInItem(tree, child, Qt.point(10, 20)))
		verify(!Utils.pointIsInItem(tree, child, Qt.point(40, 20)))
		verify(Utils.pointIsInItem(tree, child, Qt.point(39, 59)))
		verify(!Utils.pointIsInItem(tree, child, Qt.point(39, 60)))
	}

	Flickable {
		id: flickable
		y: 150
		width: 100
		height: 100
		contentHeight: 500
		Rectangle { id: row; y: 180; width: 100; height: 40 }
	}

	function test_ensureVisibleY() {
		flickable.contentY = 0
		Utils.ensureVisibleY(row, flickable)
		compare(flickable.contentY, 120)
		Utils.ensureVisibleY(row, flickable)
		compare(flickable.contentY, 120)
		flickable.contentY = 300
		Utils.ensureVisibleY(row, flickable)
		compare(flickable.contentY, 180)
	}

	Component {
		id: focusRing
		Item {
			property alias outside: outside
			property alias container: container
			width: 100
			height: 100
			Rectangle { id: outside; width: 5; height: 5; activeFocusOnTab: true }
			Item {
				id: container
				property alias first: first
				property alias third: third
				Rectangle { id: first; width: 5; height: 5; activeFocusOnTab: true }
				Rectangle { width: 5; height: 5; activeFocusOnTab: true }
				Rectangle { id: third; width: 5; height: 5; activeFocusOnTab: true }
			}
		}
	}

	function test_focusWalks() {
		var ring = createTemporaryObject(focusRing, testCase)
		compare(Utils.getFirstFocusableItemInItem(ring.container), ring.container.first)
		compare(Utils.getLastFocusableItemInItem(ring.container), ring.container.third)
		compare(Utils.getFirstFocusableItemInItem(undefined), undefined)
		compare(Utils.getLastFocusableItemInItem(null), undefined)
		compare(Utils.getFirstFocusableItemInItem(ring.container.first), undefined)
		// A container holding the whole Tab chain of the window: the walk ends instead of going round for ever.
		verify(Utils.getLastFocusableItemInItem(testCase) !== undefined)
	}

	QtObject {
		id: fakeWindow
		property var answer
		property var toasts: []
		property int loadingShown: 0
		property int loadingClosed: 0
		// The question the window shows: a new one for each request, closed by the test.
		property Component question: Component {
			QtObject {
				property bool answered: false
				signal closed()
			}
		}
		function showConfirmationLambdaPopup(title, text, details, callback) {
			answer = callback
			return question.createObject(fakeWindow)
		}
		function showLoadingPopup(text) { ++loadingShown }
		function closeLoadingPopup() { ++loadingClosed }
		function showInformationPopup(title, text, success) { toasts.push({ title: title, text: text, success: success }) }
	}
	QtObject {
		id: fakeCodec
		property string mimeType: "h264"
		property string encoderDescription: "Cisco"
		property int downloads: 0
		signal loaded(bool success)
		signal extractError()
		signal downloadError()
		function downloadAndExtract() { ++downloads }
	}

	function test_codecInstallation() {
		var calls = []
		var request = function () {
			Utils.openCodecOnlineInstallerDialog(fakeWindow, fakeCodec, function () { calls.push("cancel") },
				function () { calls.push("success") }, function () { calls.push("error") })
		}
		request()
		fakeWindow.answer(false)
		compare(calls, ["cancel"])
		compare(fakeCodec.downloads, 0)

		request()
		fakeWindow.answer(true)
		fakeCodec.downloadError()
		fakeCodec.loaded(true)
		compare(calls, ["cancel", "error"])
		compare(fakeWindow.toasts.length, 1)
		verify(!fakeWindow.toasts[0].success)

		// A second request after the failure reports its own outcome once.
		request()
		fakeWindow.answer(true)
		fakeCodec.loaded(true)
		fakeCodec.extractError()
		compare(calls, ["cancel", "error", "success"])
		compare(fakeWindow.toasts.length, 2)
		verify(fakeWindow.toasts[1].success)
		compare(fakeWindow.loadingShown, 2)
		compare(fakeWindow.loadingClosed, 2)
	}
}
