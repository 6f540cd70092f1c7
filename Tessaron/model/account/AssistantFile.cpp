#include "AssistantFile.hpp"

#include <QDebug>
#include <QFile>
#include <QXmlStreamReader>

#include <tessaron/config.hh>

#include "tool/Utils.hpp"

namespace {
// The (section, key) pairs the file writes, in its order; false when it is no configuration document.
bool readEntries(const QByteArray &content, std::vector<std::pair<std::string, std::string>> *entries) {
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
			section = reader.attributes().value(QLatin1String("name")).toString();
		} else if (name == QLatin1String("entry")) {
			const QString key = reader.attributes().value(QLatin1String("name")).toString();
			if (!section.isEmpty() && !key.isEmpty())
				entries->emplace_back(Utils::appStringToCoreString(section), Utils::appStringToCoreString(key));
		}
	}
	return root && !reader.hasError();
}
} // namespace

bool AssistantFile::apply(const std::shared_ptr<tessaron::Config> &config, const QString &name) {
	QFile file(QStringLiteral(":/data/assistant/") + name);
	if (!config || !file.open(QIODevice::ReadOnly)) return false;
	const QByteArray content = file.readAll();
	std::vector<std::pair<std::string, std::string>> entries;
	if (!readEntries(content, &entries)) return false;
	mConfig = config;
	mReplaced.clear();
	for (const auto &[section, key] : entries) {
		std::optional<std::string> previous;
		if (config->hasEntry(section, key)) previous = config->getString(section, key, "");
		mReplaced.push_back({section, key, previous});
	}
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
