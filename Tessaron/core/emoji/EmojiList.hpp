// The reactions to one message, one row per reaction in the order given (the reaction panel's list). GUI
// thread.
#pragma once

#include <QSharedPointer>

#include "core/chat/message/Reaction.hpp"
#include "core/proxy/AbstractListProxy.hpp"
#include "tool/AbstractObject.hpp"

class EmojiList : public AbstractListProxy<Reaction>, public AbstractObject {
	Q_OBJECT
public:
	static QSharedPointer<EmojiList> create();
	explicit EmojiList(QObject *parent = nullptr);
	~EmojiList() override;

	void setReactions(const QList<Reaction> &reactions);
	QList<Reaction> getReactions() const;

	DECLARE_ABSTRACT_OBJECT(EmojiList)
};
