/*
 * Parses a bundled XML resource into a flat list of section, key and value, then either looks up
 * one entry or overlays the list on the engine configuration. apply() takes its snapshot before
 * loading, and restore() replays that snapshot. Only one snapshot is held, so a second successful
 * parse in apply() drops the earlier one; call restore() in between.
 */
#include "AssistantFile.hpp"

#include <QDebug>
#include <QFile>
#include <QXmlStreamReader>

#include <tessaron/config.hh>

#include "tool/Utils.hpp"

namespace {
struct Entry {
	std::string section, key, value;
};

// The entries the file writes, in its order; false when it is no configuration document.
bool readEntries(const QByteArray &content, std::vector<Entry> *entries) {
	QXmlStreamReader reader(content);
	QString section;
	bool root = false;
	while (!reader.atEnd()) {
		if (reader.readNext() != QXmlStreamReader::StartElement) continue;
		const auto name = reader.name();
		if (!root) {
			if (name != QLatin1String("config")) return false;
			root = true;
		} else if (name == QLatin1String("section")) {
			// Stays current until the next section element starts; entries met before a named
			// section are skipped.
			section = reader.attributes().value(QLatin1String("name")).toString();
		} else if (name == QLatin1String("entry")) {
			const QString key = reader.attributes().value(QLatin1String("name")).toString();
			// Reads through the entry's end tag; a nested element raises a reader error, which
			// ends the loop and fails the parse.
			const QString value = reader.readElementText();
			if (!section.isEmpty() && !key.isEmpty())
				entries->push_back({Utils::appStringToCoreString(section), Utils::appStringToCoreString(key),
				                    Utils::appStringToCoreString(value)});
		}
	}
	// An error late in the document still leaves earlier entries in the list, so callers must drop
	// it on false.
	return root && !reader.hasError();
}

// The resource's content; empty when it cannot be read.
QByteArray readResource(const QString &name) {
	QFile file(QStringLiteral(":/data/assistant/") + name);
	return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

std::string AssistantFile::value(const QString &name, const std::string &section, const std::string &key) {
	std::vector<Entry> entries;
	if (!readEntries(readResource(name), &entries)) return std::string();
	for (const auto &entry : entries)
		if (entry.section == section && entry.key == key) return entry.value;
	return std::string();
}

bool AssistantFile::apply(const std::shared_ptr<tessaron::Config> &config, const QString &name) {
	const QByteArray content = readResource(name);
	if (!config || content.isEmpty()) return false;
	std::vector<Entry> entries;
	if (!readEntries(content, &entries)) return false;
	mConfig = config;
	mReplaced.clear();
	for (const auto &[section, key, value] : entries) {
		std::optional<std::string> previous;
		// An absent key stays nullopt, unlike one set to "", so restore() knows whether to remove
		// or rewrite it.
		if (config->hasEntry(section, key)) previous = config->getString(section, key, "");
		mReplaced.push_back({section, key, previous});
	}
	// On failure here the snapshot is kept, so restore() still works.
	return config->loadFromXmlString(content.toStdString()) == 0;
}

void AssistantFile::restore() {
	if (!mConfig) return;
	// Backwards: a key written twice by the file gets the value it had before the first write.
	for (auto it = mReplaced.rbegin(); it != mReplaced.rend(); ++it) {
		if (it->previous)
			mConfig->setString(it->section, it->key, *it->previous);
		else
			mConfig->cleanEntry(it->section, it->key);
	}
	qInfo().noquote()
	    << QStringLiteral("[AssistantFile] %1 entries of the assistant file taken back").arg(mReplaced.size());
	mReplaced.clear();
	mConfig = nullptr;
}
