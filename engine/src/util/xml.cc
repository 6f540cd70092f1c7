#include "util/xml.hh"

#include <libxml/parser.h>

#include <limits>
#include <memory>

namespace tessaron {
namespace xml {

namespace {
const xmlChar *toXml(const char *text) {
	return reinterpret_cast<const xmlChar *>(text);
}

std::string take(xmlChar *value) {
	if (!value) return "";
	std::string result(reinterpret_cast<const char *>(value));
	xmlFree(value);
	return result;
}
} // namespace

std::string escape(const std::string &text) {
	std::string out;
	out.reserve(text.size());
	for (char c : text) {
		switch (c) {
			case '&':
				out += "&amp;";
				break;
			case '<':
				out += "&lt;";
				break;
			case '>':
				out += "&gt;";
				break;
			case '"':
				out += "&quot;";
				break;
			case '\'':
				out += "&apos;";
				break;
			// As character references, line ends and tabs read back as they were, in attribute values too (which
			// a reader would turn into spaces) and a carriage return in text (which it would drop before a line feed).
			case '\r':
				out += "&#13;";
				break;
			case '\n':
				out += "&#10;";
				break;
			case '\t':
				out += "&#9;";
				break;
			default:
				out += c;
		}
	}
	return out;
}

std::string attribute(xmlNode *node, const char *name) {
	return take(xmlGetProp(node, toXml(name)));
}

std::string attribute(xmlNode *node, const char *name, const char *ns) {
	return take(xmlGetNsProp(node, toXml(name), toXml(ns)));
}

std::string content(xmlNode *node) {
	return take(xmlNodeGetContent(node));
}

bool isElement(xmlNode *node, const char *name) {
	return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, toXml(name)) == 0;
}

bool isElement(xmlNode *node, const char *ns, const char *name) {
	return isElement(node, name) && node->ns && node->ns->href && xmlStrcmp(node->ns->href, toXml(ns)) == 0;
}

xmlDoc *parse(const std::string &text, bool *declaresType) {
	if (declaresType) *declaresType = false;
	if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return nullptr;
	std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> context(xmlNewParserCtxt(), xmlFreeParserCtxt);
	if (!context) return nullptr;
	// The parser stops at the document type declaration, before reading what it declares.
	context->sax->internalSubset = [](void *parser, const xmlChar *, const xmlChar *, const xmlChar *) {
		xmlStopParser(static_cast<xmlParserCtxtPtr>(parser));
	};
	xmlDoc *doc = xmlCtxtReadMemory(context.get(), text.data(), static_cast<int>(text.size()), "document.xml", nullptr,
	                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
	const bool refused = context->errNo == XML_ERR_USER_STOP;
	if (refused) {
		xmlFreeDoc(doc);
		doc = nullptr;
	}
	if (declaresType) *declaresType = refused;
	return doc;
}

} // namespace xml
} // namespace tessaron
