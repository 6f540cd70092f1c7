// The emoji picker's data: the emoji table of the resources (":/data/emoji/emoji.json", one array of entries
// per Unicode group), how many emojis a group holds, the picture address of one (in a skin tone when it has
// them) and the emojis whose search words begin with a text. Created by QML; GUI thread.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QStringList>

class EmojiModel : public QObject {
	Q_OBJECT
	Q_PROPERTY(QString iconsPath MEMBER mIconsPath WRITE setIconsPath)
	Q_PROPERTY(QString iconsType MEMBER mIconsType WRITE setIconsType)

public:
	explicit EmojiModel(QObject *parent = nullptr);

	void setIconsPath(const QString &path);
	void setIconsType(const QString &type);

public slots:
	int count(const QString &category) const;
	// skinColor: -1 for none, 0 to 4 from the lightest tone to the darkest.
	QString path(const QString &category, int index, int skinColor = -1) const;
	// Picture addresses, each once, by search word then table order; case-sensitive prefix match.
	QStringList search(const QString &searchKey, int skinColor = -1) const;

private:
	QString pathOf(const QJsonObject &emoji, int skinColor) const;

	QString mIconsPath;
	QString mIconsType;
	QMap<QString, QJsonArray> emojies;
	QMap<QString, QList<QJsonObject>> keywords;
};
