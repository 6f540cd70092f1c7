/*
 * Holds the reactions as a list model: setReactions replaces the whole content through resetData,
 * and getReactions returns the list by value.
 */
#include "EmojiList.hpp"

#include <QJSEngine>

#include "core/App.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<EmojiList> EmojiList::create() {
	QSharedPointer<EmojiList> list(new EmojiList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	return list;
}

EmojiList::EmojiList(QObject *parent) : AbstractListProxy<Reaction>(parent) {
	mustBeInMainThread(getClassName());
	// Keeps the QML engine from collecting the parentless list while shared pointers hold it.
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
