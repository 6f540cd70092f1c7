// The engine's XML configuration format (assistant files and remote provisioning):
//   <config><section name="s"><entry name="k" overwrite="true">value</entry></section></config>
// An entry without overwrite="true" is written only when the key has no user value. A parse error
// applies nothing.
#include "config/config-impl.hh"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <vector>

#include "logging/log.hh"
#include "util/files.hh"
#include "util/xml.hh"

namespace tessaron {

namespace {
struct XmlEntry {
	std::string section, key, value;
	bool overwrite;
};

std::string attribute(xmlNode *node, const char *name) {
	xmlChar *value = xmlGetProp(node, reinterpret_cast<const xmlChar *>(name));
	if (!value) return "";
	std::string result(reinterpret_cast<const char *>(value));
	xmlFree(value);
	return result;
}

bool isElement(xmlNode *node, const char *name) {
	return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar *>(name)) == 0;
}

bool parseEntries(const std::string &xml, std::vector<XmlEntry> &entries) {
	xmlDoc *doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "config.xml", nullptr,
	                            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
	if (!doc) return false;
	xmlNode *root = xmlDocGetRootElement(doc);
	const bool ok = root && isElement(root, "config");
	if (ok) {
		for (xmlNode *section = root->children; section; section = section->next) {
			if (!isElement(section, "section")) continue;
			const std::string sectionName = attribute(section, "name");
			for (xmlNode *entry = section->children; entry; entry = entry->next) {
				if (!isElement(entry, "entry")) continue;
				xmlChar *content = xmlNodeGetContent(entry);
				std::string value = content ? reinterpret_cast<const char *>(content) : "";
				if (content) xmlFree(content);
				entries.push_back({sectionName, attribute(entry, "name"), value, attribute(entry, "overwrite") == "true"});
			}
		}
	}
	xmlFreeDoc(doc);
	return ok;
}

bool isSecretKey(const std::string &key) {
	return key == "passwd" || key == "password" || key == "ha1" || key == "access_token" || key == "refresh_token" ||
	       key == "client_secret";
}
} // namespace

int Config::loadFromXmlString(const std::string &xml) {
	std::vector<XmlEntry> entries;
	if (!parseEntries(xml, entries)) {
		log::warning("core", "XML configuration could not be parsed; nothing applied");
		return -1;
	}
	for (const auto &entry : entries) {
		if (entry.section.empty() || entry.key.empty()) continue;
		if (entry.overwrite || !mImpl->user.get(entry.section, entry.key)) mImpl->set(entry.section, entry.key, entry.value);
	}
	return 0;
}

int Config::loadFromXmlFile(const std::string &path) {
	std::string xml;
	if (!files::readAll(path, xml)) {
		log::warning("core", "XML configuration " + path + " cannot be read");
		return -1;
	}
	return loadFromXmlString(xml);
}

std::string Config::dumpAsXml() const {
	std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config xmlns=\"urn:tessaron:config:1\">\n";
	for (const auto &section : getSectionsNamesList()) {
		out += "  <section name=\"" + xml::escape(section) + "\">\n";
		for (const auto &key : getKeysNamesList(section)) {
			const std::string value = isSecretKey(key) ? "***" : getString(section, key, "");
			out += "    <entry name=\"" + xml::escape(key) + "\">" + xml::escape(value) + "</entry>\n";
		}
		out += "  </section>\n";
	}
	return out + "</config>\n";
}

} // namespace tessaron
