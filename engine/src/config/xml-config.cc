// The engine's XML configuration format (assistant files and remote provisioning):
//   <config><section name="s"><entry name="k" overwrite="true">value</entry></section></config>
// An entry without overwrite="true" is written only when the key has no user value. A document that cannot
// be parsed, declares a document type or names a section or key the configuration file cannot hold applies
// nothing.
#include "config/config-impl.hh"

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

bool parseEntries(const std::string &text, std::vector<XmlEntry> &entries, std::string &error) {
	bool declaresType = false;
	xmlDoc *doc = xml::parse(text, &declaresType);
	if (!doc) {
		error = declaresType ? "the XML configuration declares a document type, which is not accepted"
		                     : "the XML configuration cannot be parsed";
		return false;
	}
	xmlNode *root = xmlDocGetRootElement(doc);
	const bool ok = root && xml::isElement(root, "config");
	if (!ok) error = "the XML configuration cannot be parsed";
	if (ok) {
		for (xmlNode *section = root->children; section; section = section->next) {
			if (!xml::isElement(section, "section")) continue;
			const std::string sectionName = xml::attribute(section, "name");
			for (xmlNode *entry = section->children; entry; entry = entry->next) {
				if (!xml::isElement(entry, "entry")) continue;
				entries.push_back({sectionName, xml::attribute(entry, "name"), xml::content(entry),
				                   xml::attribute(entry, "overwrite") == "true"});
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

bool Config::Impl::applyXml(const std::string &text, std::string &error) {
	std::vector<XmlEntry> entries;
	if (!parseEntries(text, entries, error)) return false;
	// Entries without a name are skipped; a name the file cannot hold refuses the whole document.
	for (const auto &entry : entries)
		if (!entry.section.empty() && !entry.key.empty() &&
		    (!IniDocument::isSectionName(entry.section) || !IniDocument::isKeyName(entry.key))) {
			error = Impl::BadName;
			return false;
		}
	for (const auto &entry : entries) {
		if (entry.section.empty() || entry.key.empty()) continue;
		if (entry.overwrite || !user.get(entry.section, entry.key)) set(entry.section, entry.key, entry.value);
	}
	return true;
}

int Config::loadFromXmlString(const std::string &xml) {
	std::string error;
	if (!mImpl->applyXml(xml, error)) {
		log::warning("core", error + "; nothing applied");
		return -1;
	}
	return 0;
}

int Config::loadFromXmlFile(const std::string &path) {
	std::string xml, error;
	if (!files::readRegularFile(path, MaxConfigurationDocument, xml, error)) {
		log::warning("core", "XML configuration " + path + " cannot be read: " + error);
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
