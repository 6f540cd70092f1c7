/*
 * Mirrors an engine conference in cached values that the GUI thread can read without touching the
 * engine. The constructor takes the first snapshot in the engine thread; setSelf then wires the
 * model's signals, whose handlers read the engine side where they run and post plain values or
 * finished cores through invokeToCore, as a rule to a setter that stays silent when nothing
 * differs. Requests travel the other way, from a signal of this core through invokeToModel to the
 * model.
 */
#include "ConferenceCore.hpp"

#include <QDebug>
#include <QJSEngine>

#include <tessaron/address.hh>
#include <tessaron/conference.hh>

#include "ConferenceGui.hpp"
#include "core/App.hpp"
#include "core/participant/ParticipantCore.hpp"
#include "core/participant/ParticipantDeviceCore.hpp"
#include "core/participant/ParticipantDeviceGui.hpp"
#include "core/participant/ParticipantGui.hpp"
#include "model/conference/ConferenceModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
QString uriOf(const std::shared_ptr<tessaron::Conference> &conference) {
	const auto address = conference->getConferenceAddress();
	return address ? Utils::coreStringToAppString(address->asStringUriOnly()) : QString();
}
} // namespace

QSharedPointer<ConferenceCore> ConferenceCore::create(const std::shared_ptr<tessaron::Conference> &conference) {
	// The core is built in the engine thread while its destructor demands the main thread, hence
	// deferDeletion in place of a plain delete.
	QSharedPointer<ConferenceCore> core(new ConferenceCore(conference), &deferDeletion);
	core->setSelf(core);
	core->moveToThread(App::getInstance()->thread());
	return core;
}

ConferenceCore::ConferenceCore(const std::shared_ptr<tessaron::Conference> &conference) : QObject(nullptr) {
	// The start is the moment this core is built, not a time read from the conference;
	// getElapsedSeconds counts from here.
	mStartDate = QDateTime::currentDateTime();
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	// Made before the null check because setSelf and the destructor use the model without testing
	// it; an empty core therefore has one too.
	mConferenceModel = ConferenceModel::create(conference);
	if (!conference) return;
	mustBeInTessaronThread(getClassName());
	mSubject = Utils::coreStringToAppString(conference->getSubject());
	mParticipantDeviceCount = int(conference->getParticipantDeviceList().size());
	// Only a real speaker is taken here. The fallback to another member's device comes with the
	// handlers in setSelf.
	if (const auto speaker = conference->getActiveSpeakerParticipantDevice())
		mActiveSpeakerDevice = ParticipantDeviceCore::create(speaker, false, nullptr);
	mIsLocalScreenSharing = mConferenceModel->isLocalScreenSharing();
	mIsScreenSharingEnabled = mConferenceModel->isScreenSharingEnabled();
	mIsRecording = conference->isRecording();
	mIsLocal = conference->isLocal();
	if (const auto params = conference->getCurrentParams()) mIsChatEnabled = params->chatEnabled();
	mConfUri = uriOf(conference);
	if (const auto me = conference->getMe()) mMe = ParticipantCore::create(me);
}

ConferenceCore::~ConferenceCore() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	// This runs in the GUI thread, so the model is asked by a signal to drop its listener.
	emit mConferenceModel->removeListener();
}

QSharedPointer<ParticipantDeviceCore>
ConferenceCore::speakerOrFirstOther(const std::shared_ptr<tessaron::Conference> &conference) {
	// With no speaker and the devices ours, A, B the result is A. A single device gives null
	// whoever owns it, and two devices that are both ours reach the last return, null as well.
	if (const auto speaker = conference->getActiveSpeakerParticipantDevice())
		return ParticipantDeviceCore::create(speaker, false, nullptr);
	const auto devices = conference->getParticipantDeviceList();
	if (devices.size() <= 1) return nullptr;
	for (const auto &device : devices)
		if (!ConferenceModel::isLocal(conference, device)) return ParticipantDeviceCore::create(device, false, nullptr);
	return nullptr;
}

void ConferenceCore::setSelf(QSharedPointer<ConferenceCore> me) {
	mConferenceModelConnection = SafeConnection<ConferenceCore, ConferenceModel>::create(me, mConferenceModel);
	auto connection = mConferenceModelConnection;
	// The device core is created in the engine thread by the handler; only the shared pointer
	// crosses to the GUI thread.
	auto setSpeaker = [this](const QSharedPointer<ParticipantDeviceCore> &device) {
		mConferenceModelConnection->invokeToCore([this, device]() { setActiveSpeakerDevice(device); });
	};
	connection->makeConnectToModel(&ConferenceModel::activeSpeakerParticipantDevice,
	                               [setSpeaker](const std::shared_ptr<tessaron::Conference> &,
	                                            const std::shared_ptr<tessaron::ParticipantDevice> &device) {
		                               // Nobody speaking: no active speaker, rather than an empty device.
		                               setSpeaker(device ? ParticipantDeviceCore::create(device, false, nullptr)
		                                                 : QSharedPointer<ParticipantDeviceCore>());
	                               });
	connection->makeConnectToModel(
	    &ConferenceModel::conferenceStateChanged,
	    [this, setSpeaker](const std::shared_ptr<tessaron::Conference> &conference, tessaron::Conference::State state) {
		    // The count is refreshed on every state, so this stands before the return that lets
		    // only Created go on.
		    const int count = mConferenceModel->getParticipantDeviceCount();
		    mConferenceModelConnection->invokeToCore([this, count]() { setParticipantDeviceCount(count); });
		    if (state != tessaron::Conference::State::Created) return;
		    // A null result is skipped and the speaker shown so far stays; clearing it is left to
		    // the activeSpeakerParticipantDevice handler above.
		    if (const auto speaker = speakerOrFirstOther(conference)) setSpeaker(speaker);
		    // The conference may have had no address when the constructor read it, which leaves
		    // mConfUri empty, so it is read again once created. Unlike setUri, the step below
		    // emits even if the text is the same.
		    const QString uri = uriOf(conference);
		    mConferenceModelConnection->invokeToCore([this, uri]() {
			    mConfUri = uri;
			    emit conferenceUriChanged();
		    });
	    });
	connection->makeConnectToModel(
	    &ConferenceModel::participantDeviceCountChanged,
	    [this, setSpeaker](const std::shared_ptr<tessaron::Conference> &conference, int count) {
		    if (const auto speaker = speakerOrFirstOther(conference)) setSpeaker(speaker);
		    mConferenceModelConnection->invokeToCore([this, count]() { setParticipantDeviceCount(count); });
	    });
	// The signal's own flag is ignored and the model asked again, so what is posted is the model's
	// state when the handler runs. The next handler does the same.
	connection->makeConnectToModel(&ConferenceModel::isLocalScreenSharingChanged, [this](bool) {
		const bool sharing = mConferenceModel->isLocalScreenSharing();
		mConferenceModelConnection->invokeToCore([this, sharing]() { setIsLocalScreenSharing(sharing); });
	});
	connection->makeConnectToModel(&ConferenceModel::isScreenSharingEnabledChanged, [this](bool) {
		const bool enabled = mConferenceModel->isScreenSharingEnabled();
		mConferenceModelConnection->invokeToCore([this, enabled]() { setIsScreenSharingEnabled(enabled); });
	});
	// No flag changes here: the cached ones follow when the model reports the new state through
	// the handlers above.
	connection->makeConnectToCore(&ConferenceCore::lToggleScreenSharing, [this]() {
		mConferenceModelConnection->invokeToModel([this]() { mConferenceModel->toggleScreenSharing(); });
	});
	connection->makeConnectToCore(&ConferenceCore::lTerminate, [this]() {
		mConferenceModelConnection->invokeToModel([this]() { mConferenceModel->terminate(); });
	});
}

std::shared_ptr<ConferenceModel> ConferenceCore::getModel() const {
	return mConferenceModel;
}

QDateTime ConferenceCore::getStartDate() const {
	return mStartDate;
}

bool ConferenceCore::isChatEnabled() const {
	return mIsChatEnabled;
}

bool ConferenceCore::isLocal() const {
	return mIsLocal;
}

void ConferenceCore::setIsReady(bool ready) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	if (mIsReady == ready) return;
	mIsReady = ready;
	emit isReadyChanged();
}

bool ConferenceCore::isRecording() const {
	return mIsRecording;
}

// Changes the cached flag only; setSelf connects nothing that would carry it to the engine. The
// same holds for setSubject and setUri.
void ConferenceCore::setRecording(bool recording) {
	if (mIsRecording == recording) return;
	mIsRecording = recording;
	emit isRecordingChanged();
}

QString ConferenceCore::getSubject() const {
	return mSubject;
}

void ConferenceCore::setSubject(const QString &subject) {
	if (mSubject == subject) return;
	mSubject = subject;
	emit subjectChanged();
}

QString ConferenceCore::getUri() const {
	return mConfUri;
}

void ConferenceCore::setUri(const QString &uri) {
	if (mConfUri == uri) return;
	mConfUri = uri;
	emit conferenceUriChanged();
}

void ConferenceCore::setIsLocalScreenSharing(bool sharing) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	if (mIsLocalScreenSharing == sharing) return;
	mIsLocalScreenSharing = sharing;
	emit isLocalScreenSharingChanged();
}

void ConferenceCore::setIsScreenSharingEnabled(bool enabled) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	if (mIsScreenSharingEnabled == enabled) return;
	mIsScreenSharingEnabled = enabled;
	emit isScreenSharingEnabledChanged();
}

int ConferenceCore::getParticipantDeviceCount() const {
	return mParticipantDeviceCount;
}

void ConferenceCore::setParticipantDeviceCount(int count) {
	if (mParticipantDeviceCount == count) return;
	mParticipantDeviceCount = count;
	emit participantDeviceCountChanged();
}

ParticipantDeviceCore *ConferenceCore::getActiveSpeakerDevice() const {
	return mActiveSpeakerDevice.get();
}

// Each read makes a new handle, but without a speaker there is none at all, unlike getMeGui, which
// returns a handle in any case.
ParticipantDeviceGui *ConferenceCore::getActiveSpeakerDeviceGui() const {
	return mActiveSpeakerDevice ? new ParticipantDeviceGui(mActiveSpeakerDevice) : nullptr;
}

void ConferenceCore::setActiveSpeakerDevice(const QSharedPointer<ParticipantDeviceCore> &device) {
	// Compared by pointer: two cores made for the same device count as a change and emit.
	if (mActiveSpeakerDevice == device) return;
	mActiveSpeakerDevice = device;
	qDebug().noquote() << log().arg(QStringLiteral("Changing active speaker device to %1")
	                                    .arg(device ? device->getAddress() : QStringLiteral("None")));
	emit activeSpeakerDeviceChanged();
}

ParticipantGui *ConferenceCore::getMeGui() const {
	return new ParticipantGui(mMe);
}

// Worked out on each call and without a change signal, so a running clock has to call it again.
qlonglong ConferenceCore::getElapsedSeconds() const {
	return mStartDate.secsTo(QDateTime::currentDateTime());
}
