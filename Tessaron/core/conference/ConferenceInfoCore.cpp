/*
 * Holds the editable values of one meeting for the interface and carries them to and from the
 * engine. GUI-thread setters change cached fields and emit, with direct connections keeping start,
 * end and duration in step. A core built from an engine record has a model at once; a new meeting
 * gets one when save() leads to createModel, after which setSelf runs a second time to join it.
 * Saving, undoing and exporting work on a copy, so the engine thread does not read fields being
 * edited. The last part turns a meeting into calendar text with libical and opens the written
 * file.
 */
#include "ConferenceInfoCore.hpp"

#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QJSEngine>
#include <QLocale>
#include <QUrl>

#include <libical/ical.h>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/core.hh>

#include "core/App.hpp"
#include "core/timezone/TimeZoneModel.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/conference/ConferenceInfoModel.hpp"
#include "model/conference/ConferenceSchedulerModel.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
const QString kAddress = QStringLiteral("address");
const QString kRole = QStringLiteral("role");

// New entries start as Listener. writeIntoModel passes on the addresses alone, so the role stays
// on this side.
QVariantMap participantEntry(const QString &address) {
	return {{kAddress, address}, {kRole, int(TessaronEnums::ParticipantRole::Listener)}};
}

// Whole minutes from start to end, truncated toward zero; 60 without start.
int minutesBetween(const QDateTime &start, const QDateTime &end) {
	if (!start.isValid()) return 60;
	// 90 s is 1.5 and gives 1; an end 90 s before the start gives -1, so the result can be
	// negative. An invalid end gives 0, as secsTo then returns 0.
	return int(start.secsTo(end) / 60.0);
}

// The scheduler of a record for the engine's default account, joined to its model.
void joinScheduler(const std::shared_ptr<ConferenceInfoModel> &model) {
	if (model->getConferenceScheduler()) return;
	auto core = CoreModel::getInstance()->getCore();
	auto scheduler = tessaron::meetings::createConferenceScheduler(core, core ? core->getDefaultAccount() : nullptr);
	// Without a scheduler from the engine the model stays without one, a state that save() tests
	// for.
	if (scheduler) model->setConferenceScheduler(Utils::makeQObject_ptr<ConferenceSchedulerModel>(scheduler));
}
} // namespace

QSharedPointer<ConferenceInfoCore> ConferenceInfoCore::create(std::shared_ptr<tessaron::ConferenceInfo> info) {
	QSharedPointer<ConferenceInfoCore> core(new ConferenceInfoCore(std::move(info)), &deferDeletion);
	core->setSelf(core);
	if (isInTessaronThread()) {
		// The core and its time zone live in the GUI thread.
		core->moveToThread(App::getInstance()->thread());
		// The time zone model has no QObject parent, so moving the core does not take it along.
		core->mTimeZoneModel->moveToThread(App::getInstance()->thread());
	}
	return core;
}

ConferenceInfoCore::ConferenceInfoCore(std::shared_ptr<tessaron::ConferenceInfo> info, QObject *parent) :
    QObject(parent) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	mTimeZoneModel = QSharedPointer<TimeZoneModel>(new TimeZoneModel(QTimeZone::systemTimeZone()), &deferDeletion);
	// The rest of the constructor assigns the fields directly, so these relays stay silent until a
	// setter is called.
	connectDateRelays();
	if (!info) {
		const QDateTime now = QDateTime::currentDateTime();
		mDateTime = now;
		mIsScheduled = true;
		// 60 minutes and the 3600 s added below agree, so the three values start in step and no
		// relay has to correct them.
		mDuration = 60;
		mEndDateTime = now.addSecs(3600);
		// The organizer is the default account, as soon as the engine thread has told it.
		QPointer<ConferenceInfoCore> self(this);
		QMetaObject::invokeMethod(CoreModel::getInstance().get(), [self]() {
			auto core = CoreModel::getInstance()->getCore();
			auto account = core ? core->getDefaultAccount() : nullptr;
			auto contact = account ? account->getContactAddress() : nullptr;
			if (!contact) return;
			// clean() changes the address it is called on, so a clone is cleaned and the account's
			// own contact stays whole.
			auto cleaned = contact->clone();
			cleaned->clean();
			const QString address = Utils::uriOnly(cleaned);
			QMetaObject::invokeMethod(App::getInstance(), [self, address]() {
				// The meeting may have been dropped while the engine thread was asked; the
				// QPointer is tested here, in the thread where the core lives.
				if (self) self->setOrganizerAddress(address);
			});
		});
		return;
	}
	// Only a core for an existing record gets this far, and from here on engine objects are read.
	mustBeInTessaronThread(getClassName());
	mConferenceInfoModel = Utils::makeQObject_ptr<ConferenceInfoModel>(info);
	mHaveModel = true;
	joinScheduler(mConferenceInfoModel);
	const auto uri = info->getUri();
	// An address without a domain is not taken. mUri then stays empty, which icsText reads as a
	// meeting that has no address yet.
	if (uri && uri->isValid() && !uri->getDomain().empty()) mUri = Utils::uriOnly(uri);
	// The record counts in seconds, Qt in milliseconds. The cast comes before the multiplication
	// so that the product is formed in 64 bits.
	mDateTime = QDateTime::fromMSecsSinceEpoch(qint64(info->getDateTime()) * 1000);
	mDuration = info->getDuration();
	mEndDateTime = mDateTime.addSecs(qint64(mDuration) * 60);
	// A negative time still makes a valid QDateTime (-1 is one second before the epoch), so it is
	// the sign test that marks such a record as unscheduled.
	mIsScheduled = mDateTime.isValid() && info->getDateTime() >= 0;
	mOrganizerAddress = Utils::uriOnly(info->getOrganizer());
	mOrganizerName = mConferenceInfoModel->getOrganizerName();
	mSubject = Utils::coreStringToAppString(info->getSubject());
	mDescription = Utils::coreStringToAppString(info->getDescription());
	// Needs mEndDateTime, so it must follow the dates above.
	mIsEnded = computeIsEnded();
	for (const auto &participant : info->getParticipantInfos())
		mParticipants.append(QVariantMap{{kAddress, Utils::uriOnly(participant->getAddress())},
		                                 {kRole, int(TessaronEnums::fromTessaron(participant->getRole()))}});
	mConferenceInfoState = TessaronEnums::fromTessaron(info->getState());
}

// Copies values only: the copy has no model, no connections, no self pointer and no date relays,
// and its scheduler state is the default. Its setters therefore do not adjust one another, and
// whoever fills a copy must set start, end and duration together. The time zone object is shared
// with the original.
ConferenceInfoCore::ConferenceInfoCore(const ConferenceInfoCore &other) :
    QObject(nullptr), AbstractObject(), mDateTime(other.mDateTime), mEndDateTime(other.mEndDateTime),
    mDuration(other.mDuration), mOrganizerAddress(other.mOrganizerAddress), mOrganizerName(other.mOrganizerName),
    mSubject(other.mSubject), mDescription(other.mDescription), mUri(other.mUri), mParticipants(other.mParticipants),
    mTimeZoneModel(other.mTimeZoneModel), mConferenceInfoState(other.mConferenceInfoState),
    mHaveModel(other.mHaveModel), mIsScheduled(other.mIsScheduled), mIsEnded(other.mIsEnded),
    mInviteEnabled(other.mInviteEnabled) {}

ConferenceInfoCore::~ConferenceInfoCore() {
	mustBeInMainThread(QStringLiteral("~ConferenceInfoCore"));
	// The connections go before the model they serve.
	mConfInfoModelConnection = nullptr;
	mCoreModelConnection = nullptr;
	mConferenceInfoModel = nullptr;
}

// Keeps end = start + duration. Each setter returns on an equal value, which ends the chain. With
// 10:00 to 11:00 and 60 minutes, moving the start to 10:30 sets the duration to 30; that asks for
// an end of 11:00, already there, and stops. Setting the duration to 90 instead moves the end to
// 11:30, whose 90 minutes change nothing more. The connections are direct, so all three agree when
// the setter returns.
void ConferenceInfoCore::connectDateRelays() {
	connect(
	    this, &ConferenceInfoCore::dateTimeChanged, this,
	    [this]() {
		    setDuration(minutesBetween(mDateTime, mEndDateTime));
		    setIsScheduled(mDateTime.isValid());
	    },
	    Qt::DirectConnection);
	connect(
	    this, &ConferenceInfoCore::endDateTimeChanged, this,
	    [this]() { setDuration(minutesBetween(mDateTime, mEndDateTime)); }, Qt::DirectConnection);
	connect(
	    this, &ConferenceInfoCore::durationChanged, this,
	    [this]() {
		    // Without a valid start there is nothing to add the minutes to, and the end stays as
		    // it is.
		    if (mDateTime.isValid()) setEndDateTime(mDateTime.addSecs(qint64(mDuration) * 60));
	    },
	    Qt::DirectConnection);
}

std::shared_ptr<ConferenceInfoModel> ConferenceInfoCore::getModel() const {
	return mConferenceInfoModel;
}

// ---- values

TimeZoneModel *ConferenceInfoCore::getTimeZoneModel() const {
	return mTimeZoneModel.get();
}

void ConferenceInfoCore::setTimeZoneModel(TimeZoneModel *model) {
	if (!model || (mTimeZoneModel && mTimeZoneModel->sameAs(*model))) return;
	// A copy of the zone is taken, so this core does not depend on the life of the caller's
	// object.
	mTimeZoneModel = QSharedPointer<TimeZoneModel>(new TimeZoneModel(model->getTimeZone()), &deferDeletion);
	emit timeZoneModelChanged();
}

QDateTime ConferenceInfoCore::getDateTimeSystem() const {
	return mDateTime;
}

QDateTime ConferenceInfoCore::getDateTimeUtc() const {
	return mDateTime.toUTC();
}

void ConferenceInfoCore::setDateTime(const QDateTime &date) {
	if (date == mDateTime) return;
	mDateTime = date;
	emit dateTimeChanged();
}

// The stored end: QML bindings hear a date's change before the relays make the duration follow it.
QDateTime ConferenceInfoCore::getEndDateTime() const {
	return mEndDateTime;
}

QDateTime ConferenceInfoCore::getEndDateTimeUtc() const {
	return getEndDateTime().toUTC();
}

void ConferenceInfoCore::setEndDateTime(const QDateTime &date) {
	if (date == mEndDateTime) return;
	mEndDateTime = date;
	emit endDateTimeChanged();
}

int ConferenceInfoCore::getDuration() const {
	return mDuration;
}

void ConferenceInfoCore::setDuration(int duration) {
	if (duration == mDuration) return;
	mDuration = duration;
	emit durationChanged();
}

QString ConferenceInfoCore::getOrganizerAddress() const {
	return mOrganizerAddress;
}

void ConferenceInfoCore::setOrganizerAddress(const QString &address) {
	if (address == mOrganizerAddress) return;
	mOrganizerAddress = address;
	emit organizerAddressChanged();
}

QString ConferenceInfoCore::getOrganizerName() const {
	return mOrganizerName;
}

void ConferenceInfoCore::setOrganizerName(const QString &name) {
	if (name == mOrganizerName) return;
	mOrganizerName = name;
	emit organizerNameChanged();
}

QString ConferenceInfoCore::getSubject() const {
	return mSubject;
}

void ConferenceInfoCore::setSubject(const QString &subject) {
	if (subject == mSubject) return;
	mSubject = subject;
	emit subjectChanged();
}

QString ConferenceInfoCore::getDescription() const {
	return mDescription;
}

void ConferenceInfoCore::setDescription(const QString &description) {
	if (description == mDescription) return;
	mDescription = description;
	emit descriptionChanged();
}

QString ConferenceInfoCore::getUri() const {
	return mUri;
}

void ConferenceInfoCore::setUri(const QString &uri) {
	if (uri == mUri) return;
	mUri = uri;
	emit uriChanged();
}

bool ConferenceInfoCore::getHaveModel() const {
	return mHaveModel;
}

void ConferenceInfoCore::setHaveModel(bool haveModel) {
	if (haveModel == mHaveModel) return;
	mHaveModel = haveModel;
	emit haveModelChanged();
}

bool ConferenceInfoCore::isScheduled() const {
	return mIsScheduled;
}

void ConferenceInfoCore::setIsScheduled(bool scheduled) {
	if (scheduled == mIsScheduled) return;
	mIsScheduled = scheduled;
	emit isScheduledChanged();
}

bool ConferenceInfoCore::isEnded() const {
	return mIsEnded;
}

void ConferenceInfoCore::setIsEnded(bool ended) {
	if (ended == mIsEnded) return;
	mIsEnded = ended;
	emit isEndedChanged();
}

bool ConferenceInfoCore::computeIsEnded() const {
	// Compares with the clock at the moment of the call. The stored flag does not follow the clock
	// by itself: it is worked out at construction and again when the model reports a new date or
	// duration.
	return getEndDateTimeUtc() < QDateTime::currentDateTimeUtc();
}

bool ConferenceInfoCore::inviteEnabled() const {
	return mInviteEnabled;
}

void ConferenceInfoCore::enableInvite(bool enable) {
	if (enable == mInviteEnabled) return;
	mInviteEnabled = enable;
	emit inviteEnabledChanged();
}

TessaronEnums::ConferenceInfoState ConferenceInfoCore::getConferenceInfoState() const {
	return mConferenceInfoState;
}

void ConferenceInfoCore::setConferenceInfoState(TessaronEnums::ConferenceInfoState state) {
	if (state == mConferenceInfoState) return;
	mConferenceInfoState = state;
	emit conferenceInfoStateChanged();
}

TessaronEnums::ConferenceSchedulerState ConferenceInfoCore::getConferenceSchedulerState() const {
	return mConferenceSchedulerState;
}

void ConferenceInfoCore::setConferenceSchedulerState(TessaronEnums::ConferenceSchedulerState state) {
	if (state == mConferenceSchedulerState) return;
	mConferenceSchedulerState = state;
	emit conferenceSchedulerStateChanged();
}

QString ConferenceInfoCore::getStartEndDateString() const {
	const QLocale locale;
	// The trailing h is joined on outside the format, where it would be read as an hour field.
	// Minutes are not shown: 14:30 to 15:45 on one day ends in "14h - 15h", and a different end
	// day is written out in full.
	const QString start = locale.toString(mDateTime, QStringLiteral("ddd d MMM - hh")) + QStringLiteral("h - ");
	if (Utils::datesAreEqual(mDateTime.date(), mEndDateTime.date()))
		return start + locale.toString(mEndDateTime, QStringLiteral("hh")) + QStringLiteral("h");
	return start + locale.toString(mEndDateTime, QStringLiteral("ddd d MMM - hh")) + QStringLiteral("h");
}

bool ConferenceInfoCore::isAllDayConf() const {
	// All day means 00:00 to 23:59. The dates are not compared, so a meeting over several days
	// passes too.
	return mDateTime.time().hour() == 0 && mDateTime.time().minute() == 0 && mEndDateTime.time().hour() == 23 &&
	       mEndDateTime.time().minute() == 59;
}

// ---- participants

int ConferenceInfoCore::getParticipantCount() const {
	return int(mParticipants.size());
}

QVariantList ConferenceInfoCore::getParticipants() const {
	return mParticipants;
}

// Silent, unlike the overload that takes addresses; reset() emits participantsChanged itself after
// calling it.
void ConferenceInfoCore::resetParticipants(const QVariantList &participants) {
	mParticipants = participants;
}

// An exact text comparison, -1 if absent: the same address written in another form counts as
// another participant.
int ConferenceInfoCore::getParticipantIndex(const QString &address) const {
	for (int index = 0; index < mParticipants.size(); ++index)
		if (mParticipants.at(index).toMap().value(kAddress).toString() == address) return index;
	return -1;
}

QString ConferenceInfoCore::getParticipantAddressAt(int index) const {
	if (index < 0 || index >= mParticipants.size()) return QString();
	return mParticipants.at(index).toMap().value(kAddress).toString();
}

void ConferenceInfoCore::addParticipant(const QString &address) {
	mustBeInMainThread(log().arg(QStringLiteral("void ConferenceInfoCore::addParticipant(const QString&)")));
	if (getParticipantIndex(address) >= 0) return;
	mParticipants.append(participantEntry(address));
	emit participantsChanged();
}

void ConferenceInfoCore::addParticipants(const QStringList &addresses) {
	mustBeInMainThread(log().arg(QStringLiteral("void ConferenceInfoCore::addParticipants(const QStringList&)")));
	bool added = false;
	for (const QString &address : addresses) {
		// Each address is appended before the next is looked up, so a repeat within the list is
		// caught as well: a, b, a adds two entries. The one signal after the loop covers them all.
		if (getParticipantIndex(address) >= 0) continue;
		mParticipants.append(participantEntry(address));
		added = true;
	}
	if (added) emit participantsChanged();
}

void ConferenceInfoCore::resetParticipants(const QStringList &addresses) {
	mustBeInMainThread(log().arg(QStringLiteral("void ConferenceInfoCore::resetParticipants(const QStringList&)")));
	// Replaces the list as given, without the duplicate check of addParticipants, and emits even
	// for an empty list.
	mParticipants.clear();
	for (const QString &address : addresses)
		mParticipants.append(participantEntry(address));
	emit participantsChanged();
}

void ConferenceInfoCore::removeParticipant(const QString &address) {
	const int index = getParticipantIndex(address);
	if (index < 0) return;
	mParticipants.removeAt(index);
	emit participantsChanged();
}

void ConferenceInfoCore::removeParticipant(int index) {
	if (index < 0 || index >= mParticipants.size()) return;
	mParticipants.removeAt(index);
	emit participantsChanged();
}

void ConferenceInfoCore::clearParticipants() {
	mParticipants.clear();
	emit participantsChanged();
}

// Applies another core's values through the setters, so that bindings hear of each difference. The
// start must come before the duration: going from 10:00 to 11:00 to a 60 minute meeting at 12:00,
// setDateTime first gives -60 minutes against the old end, then setDuration(60) puts the end at
// 13:00. The end itself needs no call of its own.
void ConferenceInfoCore::reset(const ConferenceInfoCore &other) {
	setDateTime(other.getDateTimeSystem());
	setDuration(other.getDuration());
	setOrganizerAddress(other.getOrganizerAddress());
	setOrganizerName(other.getOrganizerName());
	setSubject(other.getSubject());
	setDescription(other.getDescription());
	setUri(other.getUri());
	if (mParticipants != other.mParticipants) {
		resetParticipants(other.mParticipants);
		emit participantsChanged();
	}
	setTimeZoneModel(other.getTimeZoneModel());
	// Comes after the date, whose relay sets this flag from the date's validity alone; the other
	// core may hold a valid date and still be unscheduled.
	setIsScheduled(other.isScheduled());
	setIsEnded(other.isEnded());
	enableInvite(other.inviteEnabled());
	setConferenceInfoState(other.getConferenceInfoState());
}

// ---- engine

void ConferenceInfoCore::setSelf(QSharedPointer<ConferenceInfoCore> me) {
	if (!me) return;
	// Kept weakly, so the core does not hold itself alive; createModel needs it to call setSelf
	// again.
	mSelf = me;
	// A new meeting has no model to follow yet. It only gets the connection to CoreModel, over
	// which save() reaches the engine thread.
	if (!mConferenceInfoModel) {
		mCoreModelConnection = CoreConnection::create(me, CoreModel::getInstance());
		return;
	}
	// The handlers hold the connection and the model they serve: the engine thread never reads this core's members,
	// which the GUI thread sets when a meeting is saved for the first time.
	auto connection = ModelConnection::create(me, mConferenceInfoModel);
	const QWeakPointer<ModelConnection> weak = connection;
	const std::weak_ptr<ConferenceInfoModel> weakModel = mConferenceInfoModel;
	mConfInfoModelConnection = connection;
	// Both helpers hold weak pointers, so the handlers keep neither the connection nor the model
	// alive; once one of them is gone the step is dropped.
	const auto toCore = [weak](auto step) {
		if (auto held = weak.toStrongRef()) held->invokeToCore(std::move(step));
	};
	const auto toModel = [weak, weakModel](auto step) {
		if (auto held = weak.toStrongRef())
			held->invokeToModel([weakModel, step = std::move(step)]() {
				// Locked in the engine thread just before use, so the model cannot go away while
				// the step runs.
				if (auto model = weakModel.lock()) step(*model);
			});
	};
	connection->makeConnectToModel(&ConferenceInfoModel::dateTimeChanged, [this, toCore](QDateTime date) {
		toCore([this, date]() {
			setDateTime(date);
			setIsEnded(computeIsEnded());
		});
	});
	connection->makeConnectToModel(&ConferenceInfoModel::durationChanged, [this, toCore](int minutes) {
		toCore([this, minutes]() {
			setDuration(minutes);
			// Must follow setDuration, whose direct relay moves the end that computeIsEnded reads:
			// 10:00 with 60 changed to 90 minutes is judged by 11:30, not 11:00.
			setIsEnded(computeIsEnded());
		});
	});
	connection->makeConnectToCore(&ConferenceInfoCore::lCancelConferenceInfo, [this, toModel]() {
		// Read here in the GUI thread, then checked in the engine thread: unless the organizer is
		// one of our own addresses the request is dropped without a signal.
		const QString organizer = mOrganizerAddress;
		toModel([organizer](ConferenceInfoModel &model) {
			if (ToolModel::isMe(organizer)) model.cancelConference();
		});
	});
	connection->makeConnectToCore(&ConferenceInfoCore::lCancelCreation, [toModel]() {
		// Taking the scheduler away is what marks the creation as cancelled; a later save() finds
		// none and creates the meeting again.
		toModel([](ConferenceInfoModel &model) { model.setConferenceScheduler(nullptr); });
	});
	connection->makeConnectToCore(&ConferenceInfoCore::lDeleteConferenceInfo, [toModel]() {
		toModel([](ConferenceInfoModel &model) { model.deleteConferenceInfo(); });
	});
	// removed follows the model's report of the deletion, not the request above.
	connection->makeConnectToModel(&ConferenceInfoModel::conferenceInfoDeleted,
	                               [this, toCore]() { toCore([this]() { emit removed(this); }); });
	connection->makeConnectToModel(
	    &ConferenceInfoModel::schedulerStateChanged,
	    [this, toCore, weakModel](tessaron::ConferenceScheduler::State state) {
		    auto model = weakModel.lock();
		    if (!model) return;
		    const auto infoState = model->getState();
		    // Ready alone is not enough: the record must also be New, so one in another state is
		    // not announced as received.
		    if (state == tessaron::ConferenceScheduler::State::Ready &&
		        infoState == tessaron::ConferenceInfo::State::New) {
			    auto core = CoreModel::getInstance()->getCore();
			    emit CoreModel::getInstance()->conferenceInfoReceived(core, model->getConferenceInfo());
		    }
		    const auto uri = model->getConferenceInfo()->getUri();
		    const QString address =
		        uri && uri->isValid() && !uri->getDomain().empty() ? Utils::uriOnly(uri) : QString();
		    toCore([this, state, infoState, address]() {
			    // The address is empty unless it passes the same test as in the constructor; an
			    // empty one leaves the known address in place.
			    if (!address.isEmpty()) setUri(address);
			    setConferenceSchedulerState(TessaronEnums::fromTessaron(state));
			    setConferenceInfoState(TessaronEnums::fromTessaron(infoState));
		    });
	    });
	connection->makeConnectToModel(
	    &ConferenceInfoModel::storedStateChanged, [this, toCore](tessaron::ConferenceInfo::State state) {
		    toCore([this, state]() { setConferenceInfoState(TessaronEnums::fromTessaron(state)); });
	    });
	connection->makeConnectToModel(&ConferenceInfoModel::invitationsSent,
	                               [this, toCore](std::list<std::shared_ptr<tessaron::Address>> failed) {
		                               toCore([this, failed]() { onInvitationsSent(failed); });
	                               });
}

void ConferenceInfoCore::onInvitationsSent(const std::list<std::shared_ptr<tessaron::Address>> &) {
	qDebug() << "ConferenceInfoCore::onInvitationsSent";
	emit invitationsSent();
}

// Takes one of two ways: with a model, the values are written into it and the meeting is updated;
// without one, createModel builds the record first. dataSaved tells that the values were handed
// over, while the outcome at the scheduler arrives through schedulerStateChanged.
void ConferenceInfoCore::save() {
	mustBeInMainThread(getClassName() + QStringLiteral("::save()"));
	// Edits made while this save is under way do not reach it.
	QSharedPointer<ConferenceInfoCore> copy(new ConferenceInfoCore(*this), &deferDeletion);
	// What the engine thread uses is taken here, in the thread that sets it.
	const QSharedPointer<CoreConnection> creation = mCoreModelConnection;
	if (mConfInfoModelConnection) {
		const QWeakPointer<ModelConnection> weak = mConfInfoModelConnection;
		mConfInfoModelConnection->invokeToModel([this, weak, model = mConferenceInfoModel, copy, creation]() {
			mustBeInTessaronThread(getClassName() + QStringLiteral("::save()"));
			// A meeting whose creation was cancelled has no scheduler left: it is created again.
			if (!model->getConferenceScheduler()) {
				// The core connection made while the meeting had no model survives the second
				// setSelf, which lets a cancelled creation start over.
				if (creation) createModel(copy, creation);
				return;
			}
			copy->writeIntoModel(model);
			model->updateConferenceInfo();
			if (auto connection = weak.toStrongRef())
				connection->invokeToCore([this]() {
					// Reads the model back into this core, so the fields end up as the model holds
					// them after the update.
					undo();
					emit dataSaved();
				});
		});
		return;
	}
	if (!creation) return;
	creation->invokeToModel([this, copy, creation]() {
		mustBeInTessaronThread(getClassName() + QStringLiteral("::save()"));
		createModel(copy, creation);
	});
}

// Runs in the engine thread, posts the new model to the GUI thread to be joined, then goes back to
// the engine thread to fill it and start the scheduler. The copy supplies the values throughout;
// this core's own members are touched only in the GUI step.
void ConferenceInfoCore::createModel(QSharedPointer<ConferenceInfoCore> copy, QSharedPointer<CoreConnection> creation) {
	auto core = CoreModel::getInstance()->getCore();
	auto account = core ? core->getDefaultAccount() : nullptr;
	// A meeting can only be created with a registered default account. Otherwise the user is told,
	// saveFailed goes out instead of dataSaved, and no record is made.
	if (!account || account->getState() != tessaron::RegistrationState::Ok) {
		AppUtils::showInformationPopup(tr("information_popup_error_title"),
		                               tr("information_popup_disconnected_account_message"), false);
		emit saveFailed();
		return;
	}
	// A record already known under the meeting's address is used again; only without one is a new
	// record made.
	auto info = tessaron::meetings::findConferenceInformationFromUri(core, ToolModel::interpretUrl(copy->mUri));
	if (!info) info = std::make_shared<tessaron::ConferenceInfo>();
	QString organizer;
	if (auto contact = account->getContactAddress()) {
		auto cleaned = contact->clone();
		cleaned->clean();
		// An organizer already on the record is kept. The local text is set from the account
		// either way, for a meeting that has none of its own.
		if (!info->getOrganizer()) info->setOrganizer(cleaned);
		organizer = Utils::uriOnly(cleaned);
	} else {
		qCritical() << log().arg(QStringLiteral("No contact address"));
	}
	info->setCapability(tessaron::StreamType::Text, true);
	info->setSecurityLevel(SettingsModel::getInstance()->getCreateEndToEndEncryptedMeetingsAndGroupCalls()
	                           ? tessaron::Conference::SecurityLevel::EndToEnd
	                           : tessaron::Conference::SecurityLevel::PointToPoint);
	auto model = Utils::makeQObject_ptr<ConferenceInfoModel>(info);
	joinScheduler(model);
	// The relays are connected before the scheduler starts, so that none of its states is missed.
	creation->invokeToCore([this, model, copy, organizer]() {
		mConferenceInfoModel = model;
		setHaveModel(true);
		if (mOrganizerAddress.isEmpty() && !organizer.isEmpty()) {
			mOrganizerAddress = organizer;
			// The copy needs it too, because writeIntoModel runs on the copy and not on this core.
			copy->mOrganizerAddress = organizer;
		}
		// With mConferenceInfoModel now set, this second call makes the model connection. If the
		// core is no longer held by anyone setSelf returns at once, and the test below ends the
		// creation.
		setSelf(mSelf.toStrongRef());
		if (!mConfInfoModelConnection) return;
		mConfInfoModelConnection->invokeToModel([model, copy]() {
			// The values must be in the record before setInfo hands it to the scheduler.
			copy->writeIntoModel(model);
			if (auto scheduler = model->getConferenceScheduler()) scheduler->setInfo(model->getConferenceInfo());
		});
		emit dataSaved();
	});
}

// Meant for a copy, since it reads the fields in the engine thread. The caller still has to call
// updateConferenceInfo or give the record to the scheduler.
void ConferenceInfoCore::writeIntoModel(const std::shared_ptr<ConferenceInfoModel> &model) {
	mustBeInTessaronThread(getClassName() + QStringLiteral("::writeIntoModel()"));
	// An unscheduled meeting is written with an invalid date, even if mDateTime still holds a
	// valid one.
	model->setDateTime(mIsScheduled ? mDateTime : QDateTime());
	model->setDuration(mDuration);
	model->setSubject(mSubject);
	model->enableInvite(mInviteEnabled);
	// An empty organizer is not written, so the one in the model stays.
	if (!mOrganizerAddress.isEmpty()) {
		model->setOrganizer(mOrganizerAddress);
		qDebug() << log().arg(QStringLiteral("Use of %1").arg(mOrganizerAddress));
	} else {
		qDebug() << log().arg(QStringLiteral("Use of %1").arg(model->getOrganizerAddress()));
	}
	model->setDescription(mDescription);
	std::list<std::shared_ptr<tessaron::ParticipantInfo>> participants;
	for (const auto &entry : mParticipants) {
		// An address that cannot be interpreted is left out: of three entries with one unreadable,
		// the model receives two.
		if (auto address = ToolModel::interpretUrl(entry.toMap().value(kAddress).toString()))
			participants.push_back(std::make_shared<tessaron::ParticipantInfo>(address));
	}
	model->setParticipantInfos(participants);
}

// Assigns the fields without any signal, so it belongs on a copy in the engine thread; reset()
// then carries the differences to the GUI core, with signals.
void ConferenceInfoCore::writeFromModel(const std::shared_ptr<ConferenceInfoModel> &model) {
	mustBeInTessaronThread(getClassName() + QStringLiteral("::writeFromModel()"));
	mDateTime = model->getDateTime();
	mDuration = model->getDuration();
	// Worked out here because a copy has no relays that would move the end.
	mEndDateTime = mDateTime.addSecs(qint64(mDuration) * 60);
	mSubject = model->getSubject();
	mOrganizerName = model->getOrganizerName();
	mOrganizerAddress = model->getOrganizerAddress();
	mDescription = model->getDescription();
	mParticipants.clear();
	for (const auto &participant : model->getParticipantInfos())
		mParticipants.append(participantEntry(Utils::uriOnly(participant->getAddress())));
}

void ConferenceInfoCore::undo() {
	// A meeting without a model has no stored values to go back to and keeps its edits.
	if (!mConfInfoModelConnection) return;
	// The values are read into a copy in the engine thread and applied here.
	QSharedPointer<ConferenceInfoCore> copy(new ConferenceInfoCore(*this), &deferDeletion);
	const QWeakPointer<ModelConnection> weak = mConfInfoModelConnection;
	mConfInfoModelConnection->invokeToModel([this, weak, model = mConferenceInfoModel, copy]() {
		copy->writeFromModel(model);
		if (auto connection = weak.toStrongRef()) connection->invokeToCore([this, copy]() { reset(*copy); });
	});
}

// ---- calendar file

namespace {
// Freeing a component also frees the components and properties added to it, so the calendar is the
// only one that needs an owner.
struct ComponentFree {
	void operator()(icalcomponent *component) const {
		icalcomponent_free(component);
	}
};

// A text as it goes into a property: line feeds kept (escaped by libical), a lone carriage return dropped.
std::string textValue(const QString &text) {
	QString plain = text;
	plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).remove(QLatin1Char('\r'));
	return Utils::appStringToCoreString(plain);
}

// A parameter or address value: no control character and no quote.
std::string plainValue(const QString &text) {
	QString plain;
	// A quote or a line break would end the quoted value or the line too early: Room "B" 2 comes
	// out as Room B 2.
	for (const QChar c : text)
		if (c.unicode() >= 0x20 && c.unicode() != 0x7f && c != QLatin1Char('"')) plain += c;
	return Utils::appStringToCoreString(plain);
}

icaltimetype utcTime(const QDateTime &date) {
	// Seconds since the epoch do not depend on the date's own zone, so any QDateTime comes out as
	// the right UTC time. The 0 says that the value has a time of day and is not a whole date.
	return icaltime_from_timet_with_zone(time_t(date.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
}
} // namespace

// Builds one calendar holding one event from a copy's values. Names come through the callback, so
// the text itself needs no engine object; without a callback, or when it returns an empty name,
// the attendee is written by address alone.
QByteArray ConferenceInfoCore::icsText(const ConferenceInfoCore &meeting,
                                       const std::function<QString(const QString &address)> &lookUpName) {
	std::unique_ptr<icalcomponent, ComponentFree> calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
	icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
	icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Mervale Comms//EN"));
	icalcomponent_add_property(calendar.get(), icalproperty_new_method(ICAL_METHOD_REQUEST));
	icalcomponent *event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
	QString uid = meeting.mUri;
	// Calendars recognise an event by its UID, so it is made from values that stay the same
	// between exports: the meeting's address or, before it has one, the UTC start and the
	// organizer. The next step turns sip:a@b into a-at-b.
	if (uid.isEmpty())
		uid = meeting.getDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("-") +
		      meeting.mOrganizerAddress;
	uid.remove(QStringLiteral("sip:")).replace(QStringLiteral("@"), QStringLiteral("-at-"));
	icalcomponent_add_property(event, icalproperty_new_uid(plainValue(uid).c_str()));
	icalcomponent_add_property(event, icalproperty_new_dtstamp(utcTime(QDateTime::currentDateTimeUtc())));
	// Without a valid start neither time is written, and the event stands without dates.
	if (meeting.mDateTime.isValid()) {
		icalcomponent_add_property(event, icalproperty_new_dtstart(utcTime(meeting.mDateTime)));
		icalcomponent_add_property(event, icalproperty_new_dtend(utcTime(meeting.mEndDateTime)));
	}
	if (!meeting.mOrganizerAddress.isEmpty()) {
		icalproperty *organizer = icalproperty_new_organizer(plainValue(meeting.mOrganizerAddress).c_str());
		if (!meeting.mOrganizerName.isEmpty())
			icalproperty_add_parameter(organizer, icalparameter_new_cn(plainValue(meeting.mOrganizerName).c_str()));
		icalcomponent_add_property(event, organizer);
	}
	for (const auto &entry : meeting.mParticipants) {
		const QString address = entry.toMap().value(kAddress).toString();
		if (address.isEmpty()) continue;
		icalproperty *attendee = icalproperty_new_attendee(plainValue(address).c_str());
		icalproperty_add_parameter(attendee, icalparameter_new_role(ICAL_ROLE_REQPARTICIPANT));
		icalproperty_add_parameter(attendee, icalparameter_new_partstat(ICAL_PARTSTAT_NEEDSACTION));
		icalproperty_add_parameter(attendee, icalparameter_new_rsvp(ICAL_RSVP_TRUE));
		const QString name = lookUpName ? lookUpName(address) : QString();
		if (!name.isEmpty()) icalproperty_add_parameter(attendee, icalparameter_new_cn(plainValue(name).c_str()));
		icalcomponent_add_property(event, attendee);
	}
	if (!meeting.mSubject.isEmpty())
		icalcomponent_add_property(event, icalproperty_new_summary(textValue(meeting.mSubject).c_str()));
	if (!meeting.mDescription.isEmpty())
		icalcomponent_add_property(event, icalproperty_new_description(textValue(meeting.mDescription).c_str()));
	if (!meeting.mUri.isEmpty()) {
		icalcomponent_add_property(event, icalproperty_new_location(plainValue(meeting.mUri).c_str()));
		icalcomponent_add_property(event, icalproperty_new_url(plainValue(meeting.mUri).c_str()));
	}
	icalcomponent_add_property(event, icalproperty_new_status(ICAL_STATUS_CONFIRMED));
	icalcomponent_add_property(event, icalproperty_new_sequence(0));
	// From here the calendar owns the event and frees it.
	icalcomponent_add_component(calendar.get(), event);
	// The _r variant returns a buffer that belongs to the caller: it is copied into the result,
	// then freed. A null buffer gives an empty result, and free accepts null.
	char *text = icalcomponent_as_ical_string_r(calendar.get());
	QByteArray result(text ? text : "");
	free(text);
	return result;
}

void ConferenceInfoCore::exportConferenceToICS() const {
	// The values are taken now: later edits do not reach an export under way.
	auto values = QSharedPointer<ConferenceInfoCore>(new ConferenceInfoCore(*this), &deferDeletion);
	// The name is fixed, so each export replaces the one before.
	const QString path = Paths::getAppLocalDirPath() + QStringLiteral("conference.ics");
	// The names are looked up through ToolModel, so text and file are made in the engine thread.
	QMetaObject::invokeMethod(CoreModel::getInstance().get(), [values, path]() {
		const QByteArray text =
		    icsText(*values, [](const QString &address) { return ToolModel::getDisplayName(address); });
		QFile file(path);
		// All three must succeed: a short write counts as a failure, and flush brings out an error
		// that buffering would otherwise hide until the file is closed.
		const bool written =
		    file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size() && file.flush();
		if (!written) {
			// An older file, or none, is never opened in place of this meeting.
			const QString error = file.errorString();
			qWarning() << "[ConferenceInfoCore] cannot write" << path << ":" << error;
			AppUtils::showInformationPopup(tr("information_popup_error_title"),
			                               tr("meeting_calendar_export_error_message").arg(error), false);
			return;
		}
		// Closed before the desktop is asked, so the program that opens it finds the complete
		// file.
		file.close();
		// The desktop is asked from the GUI thread.
		QMetaObject::invokeMethod(App::getInstance(),
		                          [path]() { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
	});
}
