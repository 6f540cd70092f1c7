/*
 * Writes and reads the XML bodies of delivery and display notifications, typing notifications and
 * file descriptions. The encoders join strings and escape the free text they insert. The parsers
 * check the root's namespace and name, then pick the children they know and ignore the others.
 * They fill the caller's struct as they go, so after a false return it may be partly written and
 * should not be used.
 */
#include "chat/chat-documents.hh"

#include <libxml/tree.h>

#include <cstdlib>
#include <memory>

#include "util/strings.hh"
#include "util/timestamps.hh"
#include "util/xml.hh"

namespace tessaron {
namespace chatdoc {

namespace {
constexpr const char *kImdnNs = "urn:ietf:params:xml:ns:imdn";
constexpr const char *kIsComposingNs = "urn:ietf:params:xml:ns:im-iscomposing";
constexpr const char *kFileTransferNs = "urn:tessaron:file-transfer:1";
const char *const kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

using Document = std::unique_ptr<xmlDoc, void (*)(xmlDoc *)>;

// The root element when the text parses and the root has that name in that namespace, else null.
xmlNode *rootOf(const Document &doc, const char *ns, const char *name) {
	if (!doc) return nullptr;
	xmlNode *root = xmlDocGetRootElement(doc.get());
	return root && xml::isElement(root, ns, name) ? root : nullptr;
}

// The nodes found later belong to this document, so the caller keeps it in a local for as long as
// it uses them.
Document parseDocument(const std::string &text) {
	return Document(xml::parse(text), xmlFreeDoc);
}

// Looks at direct children only. The parent is dereferenced at once, so callers check it for null
// first.
xmlNode *child(xmlNode *parent, const char *ns, const char *name) {
	for (xmlNode *node = parent->children; node; node = node->next)
		if (xml::isElement(node, ns, name)) return node;
	return nullptr;
}

// A missing element and an empty one both give "", so callers cannot tell them apart.
std::string childText(xmlNode *parent, const char *ns, const char *name) {
	xmlNode *node = child(parent, ns, name);
	return node ? strings::trim(xml::content(node)) : "";
}
} // namespace

std::string encode(const Imdn &imdn) {
	const bool delivery = imdn.kind == Imdn::Kind::Delivery;
	const char *notification = delivery ? "delivery-notification" : "display-notification";
	// An error reads the same for both kinds; otherwise the word follows the kind, so a Display
	// with Ok becomes a displayed element inside display-notification.
	const char *status = imdn.status == Imdn::Status::Error ? "error" : delivery ? "delivered" : "displayed";
	return std::string(kXmlDeclaration) + "<imdn xmlns=\"" + kImdnNs + "\"><message-id>" + xml::escape(imdn.messageId) +
	       "</message-id><datetime>" + timestamps::format(imdn.dateTime) + "</datetime>" +
	       (imdn.recipient.empty() ? "" : "<recipient-uri>" + xml::escape(imdn.recipient) + "</recipient-uri>") + "<" +
	       notification + "><status><" + status + "/></status></" + notification + "></imdn>";
}

bool parse(const std::string &text, Imdn &imdn) {
	const auto doc = parseDocument(text);
	xmlNode *root = rootOf(doc, kImdnNs, "imdn");
	if (!root) return false;
	imdn.messageId = childText(root, kImdnNs, "message-id");
	// The outcome is not checked: an unreadable date does not reject the notification.
	timestamps::parse(childText(root, kImdnNs, "datetime"), imdn.dateTime);
	imdn.recipient = childText(root, kImdnNs, "recipient-uri");
	// Delivery is tried first, so it wins should a document carry both notifications.
	xmlNode *notification = child(root, kImdnNs, "delivery-notification");
	imdn.kind = Imdn::Kind::Delivery;
	if (!notification) {
		notification = child(root, kImdnNs, "display-notification");
		imdn.kind = Imdn::Kind::Display;
	}
	if (!notification || imdn.messageId.empty()) return false;
	xmlNode *status = child(notification, kImdnNs, "status");
	// Error is the starting point and only delivered or displayed turns it into Ok. A missing
	// status element or any other word in it therefore counts as an error. Either word is accepted
	// for either kind.
	imdn.status = Imdn::Status::Error;
	if (status)
		for (xmlNode *node = status->children; node; node = node->next)
			if (xml::isElement(node, kImdnNs, "delivered") || xml::isElement(node, kImdnNs, "displayed"))
				imdn.status = Imdn::Status::Ok;
	return true;
}

// The refresh interval is written only for an active state with a positive value; idle with a
// refresh of 60 leaves it out.
std::string encode(const IsComposing &state) {
	return std::string(kXmlDeclaration) + "<isComposing xmlns=\"" + kIsComposingNs + "\"><state>" +
	       (state.active ? "active" : "idle") + "</state><contenttype>text/plain</contenttype>" +
	       (state.active && state.refresh > 0 ? "<refresh>" + std::to_string(state.refresh) + "</refresh>" : "") +
	       "</isComposing>";
}

bool parse(const std::string &text, IsComposing &state) {
	const auto doc = parseDocument(text);
	xmlNode *root = rootOf(doc, kIsComposingNs, "isComposing");
	if (!root) return false;
	// The state is compared in lower case. Any other word returns false before the caller's struct
	// is touched.
	const std::string value = strings::lower(childText(root, kIsComposingNs, "state"));
	if (value != "active" && value != "idle") return false;
	state.active = value == "active";
	// A missing or unreadable refresh gives 0, the value that stands for absent.
	state.refresh = std::atoi(childText(root, kIsComposingNs, "refresh").c_str());
	return true;
}

std::string encode(const FileInfo &info) {
	std::string text = std::string(kXmlDeclaration) + "<file xmlns=\"" + kFileTransferNs +
	                   "\"><file-info type=\"file\"><file-size>" + std::to_string(info.size) +
	                   "</file-size><file-name>" + xml::escape(info.name) + "</file-name><content-type>" +
	                   xml::escape(info.contentType) + "</content-type><data url=\"" + xml::escape(info.url) + "\"";
	// Optional parts are left out rather than written empty; parse reads their absence back as "",
	// 0 or false.
	if (!info.until.empty()) text += " until=\"" + xml::escape(info.until) + "\"";
	text += "/>";
	if (info.durationMs > 0) text += "<duration>" + std::to_string(info.durationMs) + "</duration>";
	if (info.voiceRecording) text += "<voice-recording/>";
	return text + "</file-info></file>";
}

bool parse(const std::string &text, FileInfo &info) {
	const auto doc = parseDocument(text);
	xmlNode *root = rootOf(doc, kFileTransferNs, "file");
	xmlNode *fileInfo = root ? child(root, kFileTransferNs, "file-info") : nullptr;
	if (!fileInfo) return false;
	// Text that does not start with a number gives 0, and the next line raises a negative size to
	// 0 as well.
	info.size = std::strtoll(childText(fileInfo, kFileTransferNs, "file-size").c_str(), nullptr, 10);
	if (info.size < 0) info.size = 0;
	info.name = childText(fileInfo, kFileTransferNs, "file-name");
	info.contentType = childText(fileInfo, kFileTransferNs, "content-type");
	xmlNode *data = child(fileInfo, kFileTransferNs, "data");
	info.url = data ? xml::attribute(data, "url") : "";
	info.until = data ? xml::attribute(data, "until") : "";
	info.durationMs = std::atoi(childText(fileInfo, kFileTransferNs, "duration").c_str());
	info.voiceRecording = child(fileInfo, kFileTransferNs, "voice-recording") != nullptr;
	// The URL is the one field a file description cannot do without; a missing name, type or size
	// still passes.
	return !info.url.empty();
}

} // namespace chatdoc
} // namespace tessaron
