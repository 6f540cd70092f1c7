/*
 * Lists a conversation's participants in reverse: setChat passes the shared ChatCore to the list,
 * and the descending stage turns its rows round before this proxy limits them.
 */
#include "ParticipantInfoProxy.hpp"

#include <QDebug>

#include "ParticipantInfoList.hpp"
#include "core/chat/ChatCore.hpp"
#include "core/chat/ChatGui.hpp"
#include "core/proxy/RowOrderProxy.hpp"

ParticipantInfoProxy::ParticipantInfoProxy(QObject *parent) : LimitProxy(parent) {
	mParticipants = ParticipantInfoList::create();
	auto stage = new RowOrderProxy(mParticipants.get(), Qt::DescendingOrder);
	stage->setParent(this);
	setSourceModels(stage);
}

ParticipantInfoProxy::~ParticipantInfoProxy() {
	// The stage, a child of this, outlives mParticipants, so the view lets go of it first.
	setSourceModel(nullptr);
}

ChatGui *ParticipantInfoProxy::getChat() const {
	return mChat;
}

void ParticipantInfoProxy::setChat(ChatGui *chat) {
	qDebug() << "[ParticipantInfoProxy] set current chat " << chat
	         << (chat && chat->getCore() ? chat->getCore()->getTitle() : QStringLiteral("NULL"));
	if (chat == mChat) return;
	mChat = chat;
	mParticipants->setChatCore(chat ? chat->getSharedCore() : nullptr);
	emit chatChanged();
}
