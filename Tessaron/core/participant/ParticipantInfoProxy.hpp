// The participants of one conversation as the mention pop-up lists them (QML creates it with the conversation
// as `chat`): the last participant of the conversation first. GUI thread.
#pragma once

#include <QPointer>
#include <QSharedPointer>

#include "core/proxy/LimitProxy.hpp"
#include "tool/AbstractObject.hpp"

class ChatGui;
class ParticipantInfoList;

class ParticipantInfoProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/chat/ChatGui.hpp")
	Q_PROPERTY(ChatGui *chat READ getChat WRITE setChat NOTIFY chatChanged)

public:
	explicit ParticipantInfoProxy(QObject *parent = nullptr);
	~ParticipantInfoProxy() override;

	ChatGui *getChat() const;
	void setChat(ChatGui *chat);

	DECLARE_ABSTRACT_OBJECT(ParticipantInfoProxy)

signals:
	void chatChanged();

private:
	QPointer<ChatGui> mChat;
	QSharedPointer<ParticipantInfoList> mParticipants;
};
