/*
 * Reads the emoji table once, at construction, into two maps: entries by category, which serve
 * count and path, and entries by keyword, which serve search. Addresses are put together in pathOf
 * from the icon path and type at the time of the call, so both have to be set before.
 */
#include "EmojiModel.hpp"

#include <QFile>
#include <QJsonDocument>
#include <QSet>

EmojiModel::EmojiModel(QObject *parent) : QObject(parent) {
	QFile file(QStringLiteral(":/data/emoji/emoji.json"));
	// Without the table both maps stay empty: count gives 0 and search finds nothing.
	if (!file.open(QIODevice::ReadOnly)) return;
	const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
	for (auto category = table.begin(); category != table.end(); ++category) {
		const QJsonArray entries = category.value().toArray();
		emojies.insert(category.key(), entries);
		for (const auto &value : entries) {
			const QJsonObject emoji = value.toObject();
			// An emoji with three keywords is stored under all three; search drops the repeats.
			for (const auto &keyword : emoji.value(QStringLiteral("keywords")).toArray())
				keywords[keyword.toString()].append(emoji);
		}
	}
}

void EmojiModel::setIconsPath(const QString &path) {
	mIconsPath = path;
}

void EmojiModel::setIconsType(const QString &type) {
	mIconsType = type;
}

int EmojiModel::count(const QString &category) const {
	return int(emojies.value(category).size());
}

QString EmojiModel::pathOf(const QJsonObject &emoji, int skinColor) const {
	const QJsonArray types = emoji.value(QStringLiteral("types")).toArray();
	// With five types, skinColor 4 takes the last; -1, 5 or an emoji without types falls back to
	// the plain code.
	const QString code = skinColor >= 0 && skinColor < types.size() ? types.at(skinColor).toString()
	                                                                : emoji.value(QStringLiteral("code")).toString();
	return mIconsPath + code + mIconsType;
}

QString EmojiModel::path(const QString &category, int index, int skinColor) const {
	return pathOf(emojies.value(category).at(index).toObject(), skinColor);
}

QStringList EmojiModel::search(const QString &searchKey, int skinColor) const {
	QStringList result;
	QSet<QString> seen;
	// Keys are sorted: the words that begin with the text are neighbours, from the first one not below it.
	for (auto keyword = keywords.lowerBound(searchKey); keyword != keywords.end(); ++keyword) {
		// An empty text begins every keyword, so it walks the whole map.
		if (!keyword.key().startsWith(searchKey)) break;
		for (const auto &emoji : keyword.value()) {
			const QString address = pathOf(emoji, skinColor);
			if (!seen.contains(address)) {
				seen.insert(address);
				result.append(address);
			}
		}
	}
	return result;
}
