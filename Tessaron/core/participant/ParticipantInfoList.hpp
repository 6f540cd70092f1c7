// The participants of one conversation, for the mention pop-up: the very ParticipantCore objects the
// conversation's ChatCore holds, refilled whenever it reports that its participants changed. Asks nothing of
// the engine. GUI thread.
#pragma once

#include <QSharedPointer>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"

class ChatCore;

class ParticipantInfoList : public ListProxy, public AbstractObject {
	Q_OBJECT
public:
	static QSharedPointer<ParticipantInfoList> create();
	static QSharedPointer<ParticipantInfoList> create(const QSharedPointer<ChatCore> &chatCore);
	explicit ParticipantInfoList(QObject *parent = nullptr);
	~ParticipantInfoList() override;

	void setChatCore(const QSharedPointer<ChatCore> &chatCore);

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	DECLARE_ABSTRACT_OBJECT(ParticipantInfoList)

private:
	void refill();

	QSharedPointer<ChatCore> mChatCore;
};
