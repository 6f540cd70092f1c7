/*
 * Turns the XML text of a conference-info document into plain structs. parse() checks the root
 * element, then walks down through readUser() and readEndpoint(), which look up their elements
 * with child(). Everything is copied into strings, because the nodes die with the document when
 * parse() returns. Users and endpoints beyond the bounds are dropped without failing the parse.
 */
#include "conference/conference-info.hh"

#include <memory>

#include "util/xml.hh"

namespace tessaron {
namespace {
constexpr const char *kNs = "urn:ietf:params:xml:ns:conference-info";
// Bounds on what a focus may send.
constexpr size_t kMaxUsers = 1000;
constexpr size_t kMaxEndpoints = 20;

// Accepts a null parent, so lookups can be chained without a check at each level.
xmlNode *child(xmlNode *parent, const char *name) {
	for (xmlNode *node = parent ? parent->children : nullptr; node; node = node->next)
		if (xml::isElement(node, kNs, name)) return node;
	return nullptr;
}

ConferenceInfoDocument::Endpoint readEndpoint(xmlNode *node) {
	ConferenceInfoDocument::Endpoint endpoint;
	endpoint.entity = xml::attribute(node, "entity");
	endpoint.status = xml::content(child(node, "status"));
	// Without an audio media element the flag stays false; of several, the last one decides.
	for (xmlNode *media = node->children; media; media = media->next)
		if (xml::isElement(media, kNs, "media") && xml::content(child(media, "type")) == "audio")
			endpoint.audio = xml::content(child(media, "status")) != "inactive";
	return endpoint;
}

ConferenceInfoDocument::User readUser(xmlNode *node) {
	ConferenceInfoDocument::User user;
	user.entity = xml::attribute(node, "entity");
	user.state = xml::attribute(node, "state");
	user.displayText = xml::content(child(node, "display-text"));
	if (xmlNode *roles = child(node, "roles"))
		for (xmlNode *entry = roles->children; entry; entry = entry->next)
			if (xml::isElement(entry, kNs, "entry") && xml::content(entry) == "admin") user.admin = true;
	for (xmlNode *endpoint = node->children; endpoint; endpoint = endpoint->next)
		if (xml::isElement(endpoint, kNs, "endpoint") && user.endpoints.size() < kMaxEndpoints)
			user.endpoints.push_back(readEndpoint(endpoint));
	return user;
}
} // namespace

std::optional<ConferenceInfoDocument> ConferenceInfoDocument::parse(const std::string &text) {
	std::shared_ptr<xmlDoc> doc(xml::parse(text), xmlFreeDoc);
	xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
	if (!root || !xml::isElement(root, kNs, "conference-info")) return std::nullopt;
	ConferenceInfoDocument info;
	info.state = xml::attribute(root, "state");
	// A version that is missing, not a number or too large for an int makes stoi throw and counts
	// as 0.
	try {
		info.version = std::stoi(xml::attribute(root, "version"));
	} catch (...) {
		info.version = 0;
	}
	// The subject stays unset when the element is absent, which callers can tell from an empty
	// subject.
	if (xmlNode *description = child(root, "conference-description"))
		if (xmlNode *subject = child(description, "subject")) info.subject = xml::content(subject);
	if (xmlNode *users = child(root, "users"))
		for (xmlNode *user = users->children; user; user = user->next)
			if (xml::isElement(user, kNs, "user") && info.users.size() < kMaxUsers)
				info.users.push_back(readUser(user));
	return info;
}

} // namespace tessaron
