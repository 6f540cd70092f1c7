#include "EmojiList.hpp"

#include <QJSEngine>

#include "core/App.hpp"

QSharedPointer<EmojiList> EmojiList::create() {
	QSharedPointer<EmojiList> list(new EmojiList(nullptr), &QObject::deleteLater);
	list->moveToThread(App::getInstance()->thread());
	return list;
}

EmojiList::EmojiList(QObject *parent) : AbstractListProxy<Reaction>(parent) {
	mustBeInMainThread(getClassName());
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

EmojiList::~EmojiList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void EmojiList::setReactions(const QList<Reaction> &reactions) {
	resetData(reactions);
}

QList<Reaction> EmojiList::getReactions() const {
	return mList;
}
