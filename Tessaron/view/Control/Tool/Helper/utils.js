.pragma library
.import QtQml as QtQml
.import QtQuick as QtQuick
.import Tessaron as Tessaron
.import UtilsCpp as UtilsCpp

// The module's shared script library: screen-ratio scaling, file URLs, focus-chain walks, hit tests, scrolling,
// list look-ups, texts, the pages and dialogs made from their files, and the downloadable codec installation dialog.

// Scales a design size by the screen ratio: 0 stays 0, any other size keeps at least one pixel of its sign.
function getSizeWithScreenRatio(size) {
	return scaleSize(size, Tessaron.DefaultStyle.dp)
}

// The rounding of getSizeWithScreenRatio for a given ratio (halves go towards positive infinity).
function scaleSize(size, dp) {
	if (size === 0)
		return 0
	var scaled = Math.round(size * dp)
	return size > 0 ? Math.max(scaled, 1) : Math.min(scaled, -1)
}

// Local path of a file URL; other texts come back unchanged. Percent escapes are decoded, so names holding
// "%", "#" or "?" (escaped by dialogs and drag and drop) give their real path.
function getSystemPathFromUri(uri) {
	var text = uri.toString()
	if (!text.startsWith("file://"))
		return text
	var path = text.substring(7)
	try {
		return decodeURIComponent(path)
	} catch (e) {
		return path
	}
}

// File URL of a local path; a text that already is a file URL is returned unchanged.
function getUriFromSystemPath(path) {
	if (path.startsWith("file://"))
		return path
	return "file://" + encodeURI(path).replace(/#/g, "%23").replace(/\?/g, "%3F")
}

function isDescendant(child, parent) {
	var item = child ? child.parent : null
	while (item) {
		if (item === parent)
			return true
		item = item.parent
	}
	return false
}

function getFirstFocusableItemInItem(item) {
	if (!item)
		return undefined
	var next = item.nextItemInFocusChain(true)
	return next && isDescendant(next, item) ? next : undefined
}

// The last item of the unbroken run of visible descendants that the Tab order visits after entering item.
// The walk stops when it comes back to an item it has seen: a container holding the whole Tab chain ends there.
function getLastFocusableItemInItem(item) {
	if (!item)
		return undefined
	var next = item.nextItemInFocusChain(true)
	if (!next || !isDescendant(next, item))
		return undefined
	var first = next
	var current
	do {
		current = next
		next = current.nextItemInFocusChain(true)
	} while (next && isDescendant(next, item) && next.visible && next !== current && next !== first)
	return current
}

function pointIsInItem(source, target, point) {
	var mapped = source.mapToItem(target.parent, point.x, point.y)
	return mapped.x >= target.x && mapped.x < target.x + target.width && mapped.y >= target.y
		&& mapped.y < target.y + target.height
}

function ensureVisibleY(item, view) {
	var y = item.mapToItem(view, 0, 0).y
	if (y < 0)
		view.contentY += y
	else if (y + item.height > view.height)
		view.contentY += y + item.height - view.height
}

function updatePosition(scrollItem, list) {
	if (scrollItem.height === 0)
		return
	var item = list.itemAtIndex(list.currentIndex)
	if (!item)
		item = list.currentItem
	if (!item)
		return
	var top = 0
	var bottom = 0
	if (list.expanded === undefined || list.expanded) {
		top = item.y
		if (list !== scrollItem)
			top += list.y
		if (list.headerHeight)
			top += list.headerHeight
		bottom = top + item.height
	}
	if (top < scrollItem.contentY)
		scrollItem.contentY = top
	else if (bottom > scrollItem.contentY + scrollItem.height)
		scrollItem.contentY = bottom - scrollItem.height
}

// A text from outside the application made safe to show inside rich text: its markup shows as typed.
function escapeHtml(text) {
	return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;")
}

// A text from outside the application (a peer's file name) shown among ours with its writing direction kept to
// itself (first strong isolate ... pop directional isolate), so that it cannot reorder what surrounds it.
function isolateDirection(text) {
	return "\u2068" + text + "\u2069"
}

function capitalizeFirstLetter(str) {
	return str.length > 0 ? str.charAt(0).toUpperCase() + str.slice(1) : str
}

// Index of the first entry for which cb(entry, index, array) is true, or -1. Lists with getAt (the application's
// list proxies) are read through it, other arrays by index.
function findIndex(array, cb, thisArg) {
	if (!array)
		return -1
	var useGetAt = typeof array.getAt === "function"
	var length = useGetAt ? array.count : array.length
	if (length === undefined)
		return -1
	for (var i = 0; i < length; ++i) {
		if (cb.call(thisArg, useGetAt ? array.getAt(i) : array[i], i, array))
			return i
	}
	return -1
}

function equalObject(a, b) {
	if (a == b)
		return true
	var countA = 0
	for (var key in a) {
		if (a[key] != b[key])
			return false
		++countA
	}
	var countB = 0
	for (var keyB in b)
		++countB
	return countA === countB && countA > 0
}

function formatSize(size) {
	var value = size ? size : 0
	var units = ["B", "KB", "MB", "GB", "TB"]
	var unit = 0
	while (value >= 1024 && unit < 4) {
		value /= 1024
		++unit
	}
	return parseFloat(value.toFixed(2)).toString() + units[unit]
}

// What a link in a text from a peer does: "call" for SIP and telephone addresses, "mention" for a participant,
// "open" for web and mail links, "" for anything else (local files, other programs' schemes), which is only shown.
function linkKind(link) {
	var text = String(link)
	if (/^(sips?|tel):/i.test(text))
		return "call"
	if (text.startsWith("mention:"))
		return "mention"
	if (/^(https?|mailto):/i.test(text))
		return "open"
	return ""
}

// An animation is decoded frame by frame at its natural size (Qt 6.4 cannot decode it smaller): one whose frames
// (`size`, from UtilsCpp.getImageSize) are larger than this, or unknown, is shown still instead.
var maxAnimatedImagePixels = 2048 * 2048
function animationFitsDecodeCap(size) {
	return size.width > 0 && size.height > 0 && size.width * size.height <= maxAnimatedImagePixels
}

function codepointFromFilename(filename) {
	var parts = filename.split(".")[0].replace(/_/g, "-").split("-")
	var codepoints = parts.map(function (part) {
		return parseInt(part, 16)
	})
	return String.fromCodePoint.apply(null, codepoints)
}

// The component of the page or dialog file `url`, or null once the user has been told which QML module it lacks (a
// module missing from the machine): the rest of the program, a call included, goes on.
function loadComponent(url) {
	var component = Qt.createComponent(url, QtQml.Component.PreferSynchronous)
	if (component.status === QtQml.Component.Ready)
		return component
	UtilsCpp.UtilsCpp.reportUnloadable(url, component.errorString())
	return null
}

// An object of the page or dialog file `url` made in `parent` with `properties`, or null as loadComponent says.
function createFromUrl(url, parent, properties) {
	var component = loadComponent(url)
	return component ? component.createObject(parent, properties || {}) : null
}

// Opens the file or folder dialog of QtQuick.Dialogs, unless a QML module Qt draws such dialogs with is missing
// (checked at start): Qt would crash then, and the user is told which instead.
function openDialog(dialog) {
	if (UtilsCpp.UtilsCpp.dialogsLoadable())
		dialog.open()
}

// Confirm, download and install a downloadable codec; exactly one toast (and one caller function) per request.
function openCodecOnlineInstallerDialog(mainWindow, coreObject, cancelCallBack, successCallBack, errorCallBack) {
	var details = qsTranslate("utils", "download_codec").replace("%1", capitalizeFirstLetter(coreObject.mimeType))
		.replace("%2", coreObject.encoderDescription)
	var onAnswer = function (confirmed) {
		if (!confirmed) {
			if (cancelCallBack)
				cancelCallBack()
			return
		}
		var handlers = {}
		var finish = function (success, text) {
			coreObject.loaded.disconnect(handlers.loaded)
			coreObject.extractError.disconnect(handlers.extractError)
			coreObject.downloadError.disconnect(handlers.downloadError)
			mainWindow.closeLoadingPopup()
			mainWindow.showInformationPopup(success ? qsTranslate("utils", "information_popup_success_title")
				: qsTranslate("utils", "information_popup_error_title"), text, success)
			var callBack = success ? successCallBack : errorCallBack
			if (callBack)
				callBack()
		}
		handlers.loaded = function (success) {
			finish(success, success ? qsTranslate("utils", "information_popup_codec_install_success_text")
				: qsTranslate("utils", "information_popup_codec_install_error_text"))
		}
		handlers.extractError = function () {
			finish(false, qsTranslate("utils", "information_popup_codec_save_error_text"))
		}
		handlers.downloadError = function () {
			finish(false, qsTranslate("utils", "information_popup_codec_download_error_text"))
		}
		coreObject.loaded.connect(handlers.loaded)
		coreObject.extractError.connect(handlers.extractError)
		coreObject.downloadError.connect(handlers.downloadError)
		mainWindow.showLoadingPopup(qsTranslate("utils", "loading_popup_codec_install_progress"))
		coreObject.downloadAndExtract()
	}
	var question = mainWindow.showConfirmationLambdaPopup("", qsTranslate("utils", "codec_install"), details, onAnswer)
	// Left without an answer (Escape), the question is refused.
	question.closed.connect(function () {
		if (!question.answered && cancelCallBack)
			cancelCallBack()
	})
}
