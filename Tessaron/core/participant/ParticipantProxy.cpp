/*
 * Feeds a call's participants to the call window in display order. The CallConference turns the
 * current call into a conference, whose model goes to the list; SortFilterList orders the list's
 * rows, and this proxy limits what is shown. Adding, removing and admin changes pass straight to
 * the list, whose rebuilt rows come back through the same stage.
 */
#include "ParticipantProxy.hpp"

#include <QDebug>

#include "ParticipantCore.hpp"
#include "ParticipantList.hpp"
#include "core/call/CallGui.hpp"
#include "core/conference/CallConference.hpp"
#include "core/conference/ConferenceCore.hpp"

// The most recently joined first, invitations not yet answered after them, the user last; the list's order
// otherwise.
class ParticipantProxy::SortFilterList : public SortFilterProxy {
public:
	SortFilterList(QAbstractItemModel *list, Qt::SortOrder order) : SortFilterProxy(list, order) {}

	bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override {
		return mShowMe || getItemAtSource<ParticipantList, ParticipantCore>(sourceRow);
	}
	// The tests run from strongest to weakest. Rows Ann (joined 10:00), Bob (10:05), Cy (not
	// answered) and the user come out as Bob, Ann, Cy, user.
	bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override {
		const auto left = getItemAtSource<ParticipantList, ParticipantCore>(sourceLeft.row());
		const auto right = getItemAtSource<ParticipantList, ParticipantCore>(sourceRight.row());
		if (!left || !right) return sourceLeft.row() < sourceRight.row();
		// When exactly one side is the user, the other goes first.
		if (left->isMe() != right->isMe()) return right->isMe();
		const bool leftTimed = left->getCreationTime().isValid();
		const bool rightTimed = right->getCreationTime().isValid();
		if (leftTimed != rightTimed) return leftTimed;
		if (leftTimed && left->getCreationTime() != right->getCreationTime())
			return left->getCreationTime() > right->getCreationTime();
		// Equal times fall back to the row number, so the order is settled and a row is not less
		// than itself.
		return sourceLeft.row() < sourceRight.row();
	}

	bool mShowMe = true;
};

ParticipantProxy::ParticipantProxy(QObject *parent) : LimitProxy(parent) {
	mParticipants = ParticipantList::create();
	mCallConference = new CallConference(
	    [this](const QSharedPointer<ConferenceCore> &conference) {
		    qDebug() << "[ParticipantProxy] set conference " << this << " => " << conference.get();
		    mParticipants->setConferenceModel(conference ? conference->getModel() : nullptr);
	    },
	    this);
	mStage = new SortFilterList(mParticipants.get(), Qt::AscendingOrder);
	mStage->setParent(this);
	setSourceModels(mStage);
}

ParticipantProxy::~ParticipantProxy() {
	setSourceModel(nullptr);
}

CallGui *ParticipantProxy::getCurrentCall() const {
	return mCallConference->getCall();
}

void ParticipantProxy::setCurrentCall(CallGui *call) {
	qDebug() << "[ParticipantProxy] set current call " << this << " => " << call;
	if (mCallConference->setCall(call)) emit currentCallChanged();
}

bool ParticipantProxy::getShowMe() const {
	return mStage->mShowMe;
}

void ParticipantProxy::setShowMe(bool show) {
	if (mStage->mShowMe == show) return;
	mStage->mShowMe = show;
	emit showMeChanged();
	mStage->invalidate();
}

ParticipantList *ParticipantProxy::getList() const {
	return mParticipants.get();
}

void ParticipantProxy::addAddress(const QString &address) {
	mParticipants->addAddress(address);
}

void ParticipantProxy::addAddresses(const QStringList &addresses) {
	// A valid address that comes twice in the batch is skipped the second time, because its first
	// occurrence already has a row by then.
	for (const auto &address : addresses)
		mParticipants->addAddress(address);
}

void ParticipantProxy::removeParticipant(ParticipantCore *participant) {
	if (participant) mParticipants->remove(participant);
}

void ParticipantProxy::setParticipantAdminStatus(ParticipantCore *participant, bool status) {
	// Heard by the relay that the list builds for a conference; with none set, nothing is
	// connected and the call has no effect.
	emit mParticipants->lSetParticipantAdminStatus(participant, status);
}
