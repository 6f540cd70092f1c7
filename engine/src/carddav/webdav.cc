/*
 * Builds the XML bodies of the address-book requests as strings and reads the multistatus answers
 * through libxml2 into plain structs. In an answer, parseMultistatus walks the root's children,
 * readResponse settles the status of one response, and readProps copies the properties of its
 * successful propstats. Elements are looked up by namespace and name, so the prefixes a server
 * chooses do not matter. Nothing is kept between calls, and the URL helpers need libcurl to be
 * available.
 */
#include "carddav/webdav.hh"

#include <libxml/tree.h>

#include <cstdlib>
#include <memory>

#include "net/curl-library.hh"
#include "util/strings.hh"
#include "util/xml.hh"

namespace tessaron {
namespace webdav {

namespace {
const char *const kDav = "DAV:";
const char *const kCard = "urn:ietf:params:xml:ns:carddav";
const char *const kCalendarServer = "http://calendarserver.org/ns/";

const char *const kHeader = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

int statusOf(const std::string &line) {
	// "HTTP/1.1 404 Not Found"
	const auto space = line.find(' ');
	// "HTTP/1.1 404 Not Found" gives 404. A line without a space or without a number after it
	// gives 0, which readResponse takes as no status.
	return space == std::string::npos ? 0 : std::atoi(line.c_str() + space + 1);
}

xmlNode *child(xmlNode *node, const char *ns, const char *name) {
	for (xmlNode *c = node ? node->children : nullptr; c; c = c->next)
		if (xml::isElement(c, ns, name)) return c;
	return nullptr;
}

// Depth-first search at any level: supported-report-set wraps each report's name in further
// elements, which child(), looking one level down, would not reach.
bool hasDescendant(xmlNode *node, const char *ns, const char *name) {
	for (xmlNode *c = node ? node->children : nullptr; c; c = c->next)
		if (xml::isElement(c, ns, name) || hasDescendant(c, ns, name)) return true;
	return false;
}

std::string hrefIn(xmlNode *node) {
	xmlNode *href = child(node, kDav, "href");
	return href ? strings::trim(xml::content(href)) : "";
}

// Sets only the fields whose properties are present, so several successful propstats of one
// response add up. The vCard in address-data is the one text kept untrimmed.
void readProps(xmlNode *prop, Resource &resource) {
	for (xmlNode *p = prop->children; p; p = p->next) {
		if (p->type != XML_ELEMENT_NODE) continue;
		if (xml::isElement(p, kDav, "getetag"))
			resource.etag = strings::trim(xml::content(p));
		else if (xml::isElement(p, kDav, "resourcetype"))
			resource.addressBook = child(p, kCard, "addressbook") != nullptr;
		else if (xml::isElement(p, kDav, "displayname"))
			resource.displayName = strings::trim(xml::content(p));
		else if (xml::isElement(p, kCalendarServer, "getctag"))
			resource.ctag = strings::trim(xml::content(p));
		else if (xml::isElement(p, kDav, "sync-token"))
			resource.syncToken = strings::trim(xml::content(p));
		else if (xml::isElement(p, kDav, "supported-report-set"))
			resource.syncCollection = hasDescendant(p, kDav, "sync-collection");
		else if (xml::isElement(p, kDav, "current-user-principal"))
			resource.principal = hrefIn(p);
		else if (xml::isElement(p, kCard, "addressbook-home-set"))
			resource.addressBookHome = hrefIn(p);
		else if (xml::isElement(p, kCard, "address-data"))
			resource.addressData = xml::content(p);
	}
}

Resource readResponse(xmlNode *response) {
	Resource resource;
	resource.href = hrefIn(response);
	int direct = 0, firstPropstat = 0;
	bool found = false;
	for (xmlNode *c = response->children; c; c = c->next) {
		if (xml::isElement(c, kDav, "status")) {
			direct = statusOf(strings::trim(xml::content(c)));
		} else if (xml::isElement(c, kDav, "propstat")) {
			// A propstat without a status counts as successful.
			xmlNode *status = child(c, kDav, "status");
			const int code = status ? statusOf(strings::trim(xml::content(status))) : 200;
			if (!firstPropstat) firstPropstat = code;
			// A failed propstat lists the properties the server could not give; reading them would
			// overwrite good values with empty ones.
			if (code < 200 || code >= 300) continue;
			found = true;
			if (xmlNode *prop = child(c, kDav, "prop")) readProps(prop, resource);
		}
	}
	// The response's own status wins, then 200 if one propstat succeeded, then the first
	// propstat's code. Propstats of 404 and 200 give 200, a single 404 gives 404, and a response
	// with no status at all gives 200.
	resource.status = direct ? direct : (found ? 200 : (firstPropstat ? firstPropstat : 200));
	return resource;
}

// Declares the prefixes d, card and cs that root and content may use. The content goes in as it
// is, so callers escape the values they put there.
std::string request(const std::string &root, const std::string &content) {
	return kHeader + ("<" + root +
	                  " xmlns:d=\"DAV:\" xmlns:card=\"urn:ietf:params:xml:ns:carddav\" "
	                  "xmlns:cs=\"http://calendarserver.org/ns/\">" +
	                  content + "</" + root + ">");
}

} // namespace

std::optional<Multistatus> parseMultistatus(const std::string &text) {
	// The document owns its nodes and is freed on return; the result holds strings of its own.
	std::unique_ptr<xmlDoc, void (*)(xmlDoc *)> doc(xml::parse(text), xmlFreeDoc);
	xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
	if (!root || !xml::isElement(root, kDav, "multistatus")) return std::nullopt;
	Multistatus result;
	for (xmlNode *c = root->children; c; c = c->next) {
		if (xml::isElement(c, kDav, "response"))
			result.resources.push_back(readResponse(c));
		else if (xml::isElement(c, kDav, "sync-token"))
			result.syncToken = strings::trim(xml::content(c));
	}
	return result;
}

std::string discoveryRequest() {
	return request("d:propfind", "<d:prop><d:resourcetype/><d:displayname/><cs:getctag/><d:sync-token/>"
	                             "<d:supported-report-set/><d:current-user-principal/><card:addressbook-home-set/>"
	                             "</d:prop>");
}

std::string etagsRequest() {
	return request("d:propfind", "<d:prop><d:resourcetype/><d:getetag/></d:prop>");
}

// Sync level 1 limits the report to the direct members of the collection.
std::string syncCollectionRequest(const std::string &syncToken) {
	return request("d:sync-collection", "<d:sync-token>" + xml::escape(syncToken) +
	                                        "</d:sync-token><d:sync-level>1</d:sync-level>"
	                                        "<d:prop><d:getetag/></d:prop>");
}

std::string multigetRequest(const std::vector<std::string> &hrefs) {
	std::string content = "<d:prop><d:getetag/><card:address-data/></d:prop>";
	for (const auto &href : hrefs)
		content += "<d:href>" + xml::escape(href) + "</d:href>";
	return request("card:addressbook-multiget", content);
}

std::string queryRequest(const std::string &text, int limit) {
	// With anyof, a card matches as soon as one of the four property filters below does.
	std::string content = "<d:prop><d:getetag/><card:address-data/></d:prop><card:filter test=\"anyof\">";
	for (const char *property : {"FN", "EMAIL", "TEL", "IMPP"})
		content += std::string("<card:prop-filter name=\"") + property +
		           "\"><card:text-match collation=\"i;unicode-casemap\" match-type=\"contains\">" + xml::escape(text) +
		           "</card:text-match></card:prop-filter>";
	content += "</card:filter>";
	if (limit > 0) content += "<card:limit><card:nresults>" + std::to_string(limit) + "</card:nresults></card:limit>";
	return request("card:addressbook-query", content);
}

std::string resolve(const std::string &base, const std::string &href) {
	const CurlLibrary *curl = curlLibrary();
	if (!curl) return "";
	CurlUrl url(*curl);
	// Setting a second URL on the same handle resolves it against the first: base path /dav/book/
	// with href a.vcf gives /dav/book/a.vcf, while an absolute URL replaces the base.
	return url.set(base) && url.set(href) ? url.get(CURLUPART_URL) : "";
}

std::string path(const std::string &address) {
	const CurlLibrary *curl = curlLibrary();
	if (!curl) return "/";
	CurlUrl url(*curl);
	const std::string result = url.set(address) ? url.get(CURLUPART_PATH) : "";
	// An address that cannot be parsed also ends up as "/", as it does without libcurl.
	return result.empty() ? "/" : result;
}

} // namespace webdav
} // namespace tessaron
