/*
 * Mirrors the participants of a ChatCore as list rows. setChatCore swaps the conversation and its
 * signal connection, refill puts the shared cores into the rows, and data wraps a row's core in a
 * handle for QML.
 */
#include "ParticipantInfoList.hpp"

#include <QDebug>
#include <QJSEngine>

#include "ParticipantCore.hpp"
#include "ParticipantGui.hpp"
#include "core/App.hpp"
#include "core/chat/ChatCore.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<ParticipantInfoList> ParticipantInfoList::create() {
	QSharedPointer<ParticipantInfoList> list(new ParticipantInfoList(), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	return list;
}

QSharedPointer<ParticipantInfoList> ParticipantInfoList::create(const QSharedPointer<ChatCore> &chatCore) {
	auto list = create();
	list->setChatCore(chatCore);
	return list;
}

ParticipantInfoList::ParticipantInfoList(QObject *parent) : ListProxy(parent) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ParticipantInfoList::~ParticipantInfoList() = default;

void ParticipantInfoList::setChatCore(const QSharedPointer<ChatCore> &chatCore) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	// Otherwise a change in the former conversation would still call refill, even with no
	// conversation set.
	if (mChatCore) disconnect(mChatCore.get(), &ChatCore::participantsChanged, this, nullptr);
	mChatCore = chatCore;
	qDebug() << "[ParticipantInfoList] : set Chat " << mChatCore.get();
	clearData();
	if (!mChatCore) return;
	connect(mChatCore.get(), &ChatCore::participantsChanged, this, &ParticipantInfoList::refill);
	refill();
}

// Needs a conversation, which holds because the signal is connected and the direct call made after
// the null check in setChatCore. The rows are dropped and added anew, not compared.
void ParticipantInfoList::refill() {
	resetData();
	for (const auto &participant : mChatCore->getParticipants())
		add(participant);
}

QVariant ParticipantInfoList::data(const QModelIndex &index, int role) const {
	if (!isValidRow(index, role)) return QVariant();
	return handleAt<ParticipantGui, ParticipantCore>(index.row());
}
