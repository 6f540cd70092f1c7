/*
 * Setters write straight into the held ConferenceInfo and emit the matching signal, while
 * updateConferenceInfo and cancelConference hand that record to the joined scheduler model and do
 * nothing without one. The scheduler's progress comes back through onSchedulerStateChanged, which
 * replaces the held record by a clone of the scheduler's own, so later reads see its values.
 * Separately, followStoredMeeting reports the state of the meeting as the account stores it,
 * without changing the held record.
 */
#include "ConferenceInfoModel.hpp"

#include <QDebug>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/conference.hh>
#include <tessaron/core.hh>

#include "ConferenceSchedulerModel.hpp"
#include "model/account/AccountModel.hpp"
#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"

// The parent argument is dropped on purpose of ownership: the object lives by shared pointer, and
// a Qt parent would delete it a second time.
ConferenceInfoModel::ConferenceInfoModel(const std::shared_ptr<tessaron::ConferenceInfo> &conferenceInfo, QObject *) :
    QObject(nullptr), mConferenceInfo(conferenceInfo) {
	mustBeInTessaronThread(getClassName());
}

ConferenceInfoModel::~ConferenceInfoModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
	if (mConferenceSchedulerModel) emit mConferenceSchedulerModel->removeListener();
	if (mAccountModel) emit mAccountModel->removeListener();
}

std::shared_ptr<tessaron::ConferenceInfo> ConferenceInfoModel::getConferenceInfo() const {
	return mConferenceInfo;
}

std::shared_ptr<ConferenceSchedulerModel> ConferenceInfoModel::getConferenceScheduler() const {
	return mConferenceSchedulerModel;
}

// Passing the model already joined changes nothing. That includes null while none is joined: the
// record is deleted only when null replaces a real scheduler.
void ConferenceInfoModel::setConferenceScheduler(const std::shared_ptr<ConferenceSchedulerModel> &model) {
	mustBeInTessaronThread(log().arg(QStringLiteral("void ConferenceInfoModel::setConferenceScheduler()")));
	if (model == mConferenceSchedulerModel) return;
	if (mConferenceSchedulerModel) {
		// Others may still hold the old scheduler model, so both signals are cut; otherwise its
		// late state changes would still reach this object.
		disconnect(mConferenceSchedulerModel.get(), &ConferenceSchedulerModel::stateChanged, this, nullptr);
		disconnect(mConferenceSchedulerModel.get(), &ConferenceSchedulerModel::invitationsSent, this, nullptr);
		emit mConferenceSchedulerModel->removeListener();
	}
	mConferenceSchedulerModel = model;
	if (!model) {
		deleteConferenceInfo();
		return;
	}
	// A direct connection runs the slot inside the emit, so the record is already refreshed when
	// the scheduler model goes on.
	connect(model.get(), &ConferenceSchedulerModel::stateChanged, this, &ConferenceInfoModel::onSchedulerStateChanged,
	        Qt::DirectConnection);
	connect(model.get(), &ConferenceSchedulerModel::invitationsSent, this, &ConferenceInfoModel::invitationsSent);
	model->setSelf(model);
}

// Only the first account given is followed; later calls return while an account model exists.
void ConferenceInfoModel::followStoredMeeting(const std::shared_ptr<tessaron::Account> &account) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!account || mAccountModel) return;
	mAccountModel = Utils::makeQObject_ptr<AccountModel>(account);
	connect(
	    mAccountModel.get(), &AccountModel::conferenceInformationUpdated, this,
	    [this]() {
		    // The lookup uses the record held at the time of the signal, which may be a clone
		    // taken after this connection was made. A meeting that is not found emits nothing, and
		    // an unchanged state is told again.
		    const auto stored = ToolModel::findStoredMeeting(mConferenceInfo);
		    if (stored) emit storedStateChanged(stored->getState());
	    },
	    Qt::DirectConnection);
	mAccountModel->setSelf(mAccountModel);
}

void ConferenceInfoModel::onSchedulerStateChanged(tessaron::ConferenceScheduler::State state) {
	// The clone keeps later setters here from altering the scheduler's own object. If the
	// scheduler has no record, the held one stays.
	if (auto info = mConferenceSchedulerModel ? mConferenceSchedulerModel->getConferenceInfo() : nullptr)
		mConferenceInfo = info->clone();
	// Nothing remembers an earlier sending, so each Ready state with invitations enabled sends
	// them.
	if (state == tessaron::ConferenceScheduler::State::Ready && mInviteEnabled) {
		auto core = CoreModel::getInstance()->getCore();
		auto params = core ? core->createConferenceParams(nullptr) : nullptr;
		if (params) {
			params->enableChat(true);
			params->enableGroup(false);
			params->setAccount(mConferenceSchedulerModel->getMonitor()->getAccount());
			params->setSubject("Meeting invitation");
			if (auto chatParams = params->getChatParams()) {
				chatParams->deactivateEphemeral();
				chatParams->setBackend(tessaron::ChatRoom::Backend::ServerBased);
			}
			params->setSecurityLevel(tessaron::Conference::SecurityLevel::EndToEnd);
			mConferenceSchedulerModel->sendInvitations(params);
		}
	}
	// Emitted last, so receivers already read the refreshed record.
	emit schedulerStateChanged(state);
}

QDateTime ConferenceInfoModel::getDateTime() const {
	// The record counts seconds and Qt milliseconds. Widening before the multiplication matters
	// where time_t has 32 bits: 1700000000 * 1000 would not fit.
	return QDateTime::fromMSecsSinceEpoch(qint64(mConferenceInfo->getDateTime()) * 1000);
}

void ConferenceInfoModel::setDateTime(const QDateTime &date) {
	// The division drops the milliseconds, so 1500 ms is stored as 1 s, while the signal carries
	// the date as given.
	mConferenceInfo->setDateTime(date.isValid() ? time_t(date.toMSecsSinceEpoch() / 1000) : time_t(-1));
	emit dateTimeChanged(date);
}

int ConferenceInfoModel::getDuration() const {
	return mConferenceInfo->getDuration();
}

void ConferenceInfoModel::setDuration(int duration) {
	mustBeInTessaronThread(log().arg(QStringLiteral("void ConferenceInfoModel::setDuration(int)")));
	mConferenceInfo->setDuration(duration);
	emit durationChanged(duration);
}

QString ConferenceInfoModel::getSubject() const {
	return Utils::coreStringToAppString(mConferenceInfo->getSubject());
}

void ConferenceInfoModel::setSubject(const QString &subject) {
	mConferenceInfo->setSubject(Utils::appStringToCoreString(subject));
	emit subjectChanged(subject);
}

QString ConferenceInfoModel::getDescription() const {
	return Utils::coreStringToAppString(mConferenceInfo->getDescription());
}

void ConferenceInfoModel::setDescription(const QString &description) {
	mConferenceInfo->setDescription(Utils::appStringToCoreString(description));
	emit descriptionChanged(description);
}

QString ConferenceInfoModel::getOrganizerName() const {
	return ToolModel::getDisplayName(mConferenceInfo->getOrganizer());
}

QString ConferenceInfoModel::getOrganizerAddress() const {
	const auto organizer = mConferenceInfo->getOrganizer();
	return organizer ? Utils::coreStringToAppString(organizer->asStringUriOnly()) : QString();
}

// Text that cannot be read as an address leaves the organizer unchanged and emits nothing. On
// success the signal carries the caller's text, which may differ from what getOrganizerAddress
// returns.
void ConferenceInfoModel::setOrganizer(const QString &organizerAddress) {
	auto address = ToolModel::interpretUrl(organizerAddress);
	if (!address) return;
	mConferenceInfo->setOrganizer(address);
	emit organizerChanged(organizerAddress);
}

std::list<std::shared_ptr<tessaron::ParticipantInfo>> ConferenceInfoModel::getParticipantInfos() const {
	return mConferenceInfo->getParticipantInfos();
}

void ConferenceInfoModel::setParticipantInfos(
    const std::list<std::shared_ptr<tessaron::ParticipantInfo>> &participantInfos) {
	mConferenceInfo->setParticipantInfos(participantInfos);
	emit participantsChanged();
}

tessaron::ConferenceInfo::State ConferenceInfoModel::getState() const {
	return mConferenceInfo->getState();
}

// Unlike the setters of the record's values, this one stays silent when nothing changes.
void ConferenceInfoModel::enableInvite(bool enable) {
	if (mInviteEnabled == enable) return;
	mInviteEnabled = enable;
	emit inviteEnabledChanged(enable);
}

void ConferenceInfoModel::updateConferenceInfo() {
	mustBeInTessaronThread(log().arg(QStringLiteral("void ConferenceInfoModel::updateConferenceInfo()")));
	if (mConferenceSchedulerModel) mConferenceSchedulerModel->setInfo(mConferenceInfo);
}

// The cancelled signal follows the request at once; the scheduler's own outcome arrives through
// schedulerStateChanged.
void ConferenceInfoModel::cancelConference() {
	mustBeInTessaronThread(log().arg(QStringLiteral("void ConferenceInfoModel::cancelConference()")));
	if (!mConferenceSchedulerModel) return;
	mConferenceSchedulerModel->cancelConference(mConferenceInfo);
	emit conferenceInfoCanceled();
}

// Also reached from setConferenceScheduler(nullptr). The pointer to the record is kept, so the
// getters can still be called afterwards.
void ConferenceInfoModel::deleteConferenceInfo() {
	mustBeInTessaronThread(log().arg(QStringLiteral("void ConferenceInfoModel::deleteConferenceInfo()")));
	tessaron::meetings::deleteConferenceInformation(CoreModel::getInstance()->getCore(), mConferenceInfo);
	emit conferenceInfoDeleted();
}
