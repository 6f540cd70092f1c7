// The reactions of one message that a tab of the reaction panel shows: every one, or only those whose emoji
// contains the filter text. Never limited nor sorted. Created by QML; GUI thread.
#pragma once

#include <QSharedPointer>

#include "EmojiList.hpp"
#include "core/proxy/LimitProxy.hpp"
#include "tool/AbstractObject.hpp"

class EmojiProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(QList<Reaction> reactions READ getReactions WRITE setReactions NOTIFY reactionsChanged)
	Q_PROPERTY(QString filter READ getFilter WRITE setFilter NOTIFY filterChanged)

public:
	explicit EmojiProxy(QObject *parent = nullptr);

	QList<Reaction> getReactions() const;
	void setReactions(const QList<Reaction> &reactions);
	QString getFilter() const;
	void setFilter(const QString &filter);

	bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

	DECLARE_ABSTRACT_OBJECT(EmojiProxy)

signals:
	void reactionsChanged();
	void filterChanged();

private:
	QString mFilter;
	QSharedPointer<EmojiList> mList;
};
