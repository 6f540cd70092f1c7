/*
 * Takes a snapshot of an engine call's values in the engine thread and then serves them as
 * properties to the GUI thread. The constructor reads the call directly; create() pairs the object
 * with its model and moves it, and from then on values change through setters that stay silent
 * when the new value equals the old. Static helpers turn engine objects into plain texts and
 * enums, so that a getter never has to touch the engine. A peer whom no contact names is searched
 * for in the engine thread, and the name is handed back to the GUI thread. The microphone level
 * works the other way round: listeners on this object decide whether the model measures it.
 */
#include "CallCore.hpp"

#include <QDebug>
#include <QJSEngine>
#include <QMetaEnum>
#include <algorithm>
#include <cmath>

#include <tessaron/address.hh>
#include <tessaron/audio-device.hh>
#include <tessaron/call-log.hh>
#include <tessaron/call-params.hh>
#include <tessaron/call-stats.hh>
#include <tessaron/call.hh>
#include <tessaron/conference.hh>
#include <tessaron/core.hh>
#include <tessaron/friend.hh>
#include <tessaron/magic-search.hh>
#include <tessaron/payload-type.hh>
#include <tessaron/video-source-descriptor.hh>

#include "CallGui.hpp"
#include "CallList.hpp"
#include "core/App.hpp"
#include "core/conference/ConferenceCore.hpp"
#include "core/conference/ConferenceGui.hpp"
#include "core/videoSource/VideoSourceDescriptorCore.hpp"
#include "core/videoSource/VideoSourceDescriptorGui.hpp"
#include "model/call/CallModel.hpp"
#include "model/core/CoreModel.hpp"
#include "model/search/MagicSearchModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "model/videoSource/VideoSourceDescriptorModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
// Two floating values differ; a NaN always counts as a change.
bool differs(float a, float b) {
	// The comparison is exact, without a tolerance: 3.0 followed by 3.1 is a change. A value that
	// stays NaN is signalled again at each update.
	return std::isnan(a) || std::isnan(b) || a != b;
}

// Up marks what is sent, Down what is received, in the statistics texts below.
const QString Up = QStringLiteral("\u2191");
const QString Down = QStringLiteral("\u2193");

// The clock rate is divided by 1000, so 48000 shows as 48. Without a payload type the label is
// still built, with an empty name and a rate of 0.
QString codecText(const std::shared_ptr<const tessaron::PayloadType> &payloadType) {
	return CallCore::tr("call_stats_codec_label")
	    .arg(payloadType ? Utils::coreStringToAppString(payloadType->getMimeType()) : QString())
	    .arg(payloadType ? payloadType->getClockRate() / 1000 : 0);
}

// Each arg() fills the lowest-numbered marker left, so the order of these calls is the order of
// the markers in the translated text: arrow up, upload, arrow down, download. Figures are rounded
// to whole numbers, 63.6 to 64. The statistics are read without a null test, so callers test them
// first.
QString bandwidthText(const std::shared_ptr<const tessaron::CallStats> &stats) {
	return CallCore::tr("call_stats_bandwidth_label")
	    .arg(Up)
	    .arg(double(std::round(stats->getUploadBandwidth())))
	    .arg(Down)
	    .arg(double(std::round(stats->getDownloadBandwidth())));
}

// Sender first, then receiver, and not rounded. As with the bandwidth, the caller must have tested
// the statistics for null.
QString lossRateText(const std::shared_ptr<const tessaron::CallStats> &stats) {
	return CallCore::tr("call_stats_loss_rate_label")
	    .arg(double(stats->getSenderLossRate()))
	    .arg(double(stats->getReceiverLossRate()));
}
} // namespace

// Must run in the engine thread, which the constructor checks. The order matters: Qt lets an
// object be moved only from the thread it lives in, so moveToThread() comes after the set-up done
// here. The last reference may be dropped in another thread than the GUI's, while the destructor
// insists on the GUI thread; hence a deleter of its own instead of a plain delete.
QSharedPointer<CallCore> CallCore::create(const std::shared_ptr<tessaron::Call> &call) {
	QSharedPointer<CallCore> core(new CallCore(call), &deferDeletion);
	core->setSelf(core);
	core->moveToThread(App::getInstance()->thread());
	return core;
}

CallCore::CallCore(const std::shared_ptr<tessaron::Call> &call) : QObject(nullptr) {
	qDebug() << "[CallCore] new" << this;
	// The shared pointer owns this object. Without this call the QML engine could take ownership
	// of an object without parent and collect it while C++ still holds it.
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	mustBeInTessaronThread(getClassName());
	mDir = TessaronEnums::fromTessaron(call->getDir());
	mCallModel = Utils::makeQObject_ptr<CallModel>(call);
	mCallModel->setSelf(mCallModel);
	mDuration = call->getDuration();
	// The same rule as in setDuration(): a call first seen at 12 seconds is started, one at 0 is
	// not.
	mIsStarted = mDuration > 0;
	const auto params = call->getParams();
	mLocalVideoEnabled = CallModel::sendsVideo(params);
	// The camera counts as on only if the call sends video too. The order of the test also means
	// that the parameters are read only once sendsVideo() has answered yes.
	mCameraEnabled = mLocalVideoEnabled && params->cameraEnabled();
	qDebug() << "create call with camera enabled" << mLocalVideoEnabled << (params && params->cameraEnabled());
	const auto remoteParams = call->getRemoteParams();
	mRemoteVideoEnabled = CallModel::sendsVideo(remoteParams);
	mState = TessaronEnums::fromTessaron(call->getState());
	// The call log is the preferred source for the peer. Only the remote address has a fallback,
	// the call itself: without a log the call id and the local address stay empty and the status
	// keeps its default.
	const auto callLog = call->getCallLog();
	const auto remote = callLog ? callLog->getRemoteAddress() : call->getRemoteAddress();
	mRemoteAddress = Utils::uriOnly(remote);
	mRemoteUsername = remote ? Utils::coreStringToAppString(remote->getUsername()) : QString();
	mCallId = callLog ? Utils::coreStringToAppString(callLog->getCallId()) : QString();
	// A call to or from a meeting is named after the meeting.
	mRemoteName = CallModel::meetingSubject(call);
	// Names are tried in this order: meeting subject, contact's vCard full name (or the contact's
	// plain name if it has no vCard), then the display name of the address. A directory search is
	// wanted only when no contact was found and there is an address to ask for.
	if (mRemoteName.isEmpty()) {
		if (auto contact = ToolModel::findFriendByAddress(mRemoteAddress)) {
			const auto vcard = contact->getVcard();
			mRemoteName = Utils::coreStringToAppString(vcard ? vcard->getFullName() : contact->getName());
		} else {
			mShouldFindRemoteFriend = !mRemoteAddress.isEmpty() && ToolModel::hasRemoteContactDirectories();
		}
	}
	// Also reached when a search is wanted, so the interface has a name to show until a directory
	// gives a better one.
	if (mRemoteName.isEmpty()) mRemoteName = ToolModel::getDisplayName(remote);
	mLocalAddress = callLog ? Utils::uriOnly(callLog->getLocalAddress()) : QString();
	if (callLog) mStatus = TessaronEnums::fromTessaron(callLog->getStatus());
	mTransferState = TessaronEnums::fromTessaron(call->getTransferState());
	mLocalToken = Utils::coreStringToAppString(mCallModel->getLocalAtuhenticationToken());
	mRemoteTokens = mCallModel->getRemoteAtuhenticationTokens();
	mEncryption = CallModel::shownEncryption(call);
	mKeysSentInClear = CallModel::keysSentInClear(call);
	mIsMismatch = call->getZrtpCacheMismatchFlag();
	if (mEncryption == TessaronEnums::MediaEncryption::Zrtp)
		mZrtpStats = zrtpStatsOf(call->getStats(tessaron::StreamType::Audio));
	// The conference and its security level are read together; without a conference the level
	// keeps its default, None.
	if (const auto conference = call->getConference()) {
		mConferenceCore = ConferenceCore::create(conference);
		mConferenceSecurityLevel = conferenceSecurityLevelOf(conference);
	}
	// Derived from the conference, as setConference() does later, so that the two properties
	// agree.
	mIsConference = mConferenceCore != nullptr;
	mMicrophoneMuted = CallModel::isMicrophoneMuted(call);
	mSpeakerMuted = call->getSpeakerMuted();
	// A call on its way to the hold reads paused from the start.
	mPaused = call->getState() == tessaron::Call::State::Pausing || CallModel::isPaused(call);
	// Whether the engine records is told by the parameters in use.
	const auto current = call->getCurrentParams();
	mRecording = current && current->isRecording();
	mRemoteRecording = remoteParams && remoteParams->isRecording();
	mMicrophoneVolume = call->getRecordVolume();
	// Recording is offered only while the streams run, so a call that is still ringing or is
	// paused starts as not recordable.
	mRecordable = mState == TessaronEnums::CallState::StreamsRunning;
	if (auto settings = SettingsModel::getInstance())
		mConferenceVideoLayout = TessaronEnums::fromTessaron(settings->getDefaultConferenceLayout());
	const auto source = call->getVideoSource();
	// The source is cloned, so the descriptor works on a copy of its own and not on the object
	// that belongs to the call.
	mVideoSourceDescriptor = VideoSourceDescriptorCore::create(source ? source->clone() : nullptr);
}

CallCore::~CallCore() {
	qDebug() << "[CallCore] delete" << this;
	mustBeInMainThread(QStringLiteral("~CallCore"));
	// The constructor always creates the call model, so it needs no test here. The search model
	// exists only if findRemoteFriend() has run.
	emit mCallModel->removeListener();
	if (mRemoteMagicSearchModel) emit mRemoteMagicSearchModel->removeListener();
}

// ---- the peer in the remote directories

void CallCore::findRemoteFriend(QSharedPointer<CallCore> me) {
	mustBeInTessaronThread(log().arg(QStringLiteral("void CallCore::findRemoteFriend(QSharedPointer<CallCore>)")));
	// The search, its model and its connection are kept in members because the results arrive
	// after this method has returned.
	auto search = CoreModel::getInstance()->getCore()->createMagicSearch();
	search->setLimitedSearch(true);
	mRemoteMagicSearchModel = Utils::makeQObject_ptr<MagicSearchModel>(search);
	mRemoteMagicSearchModel->setSelf(mRemoteMagicSearchModel);
	mRemoteMagicSearchModelConnection = SafeConnection<CallCore, MagicSearchModel>::create(me, mRemoteMagicSearchModel);
	// One search per text: the kinds of directory asked for the same text are asked together. An address without
	// user name is asked for as a whole.
	struct Lookup {
		QString text;
		// MagicSearchSource values combined as bits, so one search can cover several kinds of
		// directory.
		int sourceFlags;
	};
	auto settings = SettingsModel::getInstance();
	// For a peer with the user name alice, gives "alice" when the setting asks for user names
	// only, else the whole address. An empty user name falls back to the address, since an empty
	// text would not identify the peer.
	const auto textFor = [this](bool usernameOnly) {
		return usernameOnly && !mRemoteUsername.isEmpty() ? mRemoteUsername : mRemoteAddress;
	};
	const QString ldapText = textFor(settings && settings->getUsernameOnlyForLdapLookupsInCalls());
	const QString cardDavText = textFor(settings && settings->getUsernameOnlyForCardDAVLookupsInCalls());
	constexpr int Ldap = static_cast<int>(TessaronEnums::MagicSearchSource::LdapServers);
	constexpr int CardDav = static_cast<int>(TessaronEnums::MagicSearchSource::RemoteCardDAV);
	std::list<Lookup> lookups;
	// Equal texts give a single entry with both flags. If LDAP is asked by user name and CardDAV
	// by address, the texts differ and there are two entries, LDAP first.
	if (ldapText == cardDavText)
		lookups = {{ldapText, Ldap | CardDav}};
	else
		lookups = {{ldapText, Ldap}, {cardDavText, CardDav}};
	// The list is taken by reference because its front entry is consumed. It must not be empty:
	// front() on an empty list is undefined. The raw pointer keeps this lambda from prolonging the
	// model's life.
	const auto searchNext = [model = mRemoteMagicSearchModel.get()](std::list<Lookup> &waiting) {
		const Lookup next = waiting.front();
		waiting.pop_front();
		model->search(next.text, next.sourceFlags, TessaronEnums::MagicSearchAggregation::Friend, -1);
	};
	mRemoteMagicSearchModelConnection->makeConnectToModel(
	    &MagicSearchModel::searchResultsReceived,
	    [this, remoteAddress = mRemoteAddress, lookups,
	     searchNext](const std::list<std::shared_ptr<tessaron::SearchResult>> &results) mutable {
		    mustBeInTessaronThread(log().arg(QStringLiteral("CallCore::findRemoteFriend results")));
		    // Runs in the engine thread, where contacts and results may be read. Only the
		    // resulting text crosses over, through invokeToCore(), because setRemoteName() insists
		    // on the GUI thread.
		    const QString name = remoteNameFound(remoteAddress, results);
		    if (!name.isEmpty())
			    mRemoteMagicSearchModelConnection->invokeToCore([this, name]() { setRemoteName(name); });
		    else if (!lookups.empty())
			    searchNext(lookups);
	    });
	searchNext(lookups);
}

// The contact lists are asked before the results, so a contact known by now wins over the
// directory's answer. Only the first result is looked at. With no contact, no display name and the
// user name bob, the answer is "bob"; with no contact and no results it is empty, which
// findRemoteFriend() takes as nothing found.
QString CallCore::remoteNameFound(const QString &remoteAddress,
                                  const std::list<std::shared_ptr<tessaron::SearchResult>> &results) {
	const auto first = results.empty() ? nullptr : results.front();
	auto contact = ToolModel::findFriendByAddress(remoteAddress);
	if (!contact && first) contact = first->getFriend();
	const auto address = first ? first->getAddress() : nullptr;
	QString name;
	if (contact)
		name = Utils::coreStringToAppString(contact->getName());
	else if (address)
		name = Utils::coreStringToAppString(address->getDisplayName());
	if (name.isEmpty() && address) name = Utils::coreStringToAppString(address->getUsername());
	return name;
}

TessaronEnums::ConferenceSecurityLevel
CallCore::conferenceSecurityLevelOf(const std::shared_ptr<tessaron::Conference> &conference) {
	// A conference without current parameters counts as None, so a level is never claimed that the
	// engine did not report.
	const auto params = conference->getCurrentParams();
	return params ? TessaronEnums::fromTessaron(params->getSecurityLevel())
	              : TessaronEnums::ConferenceSecurityLevel::None;
}

std::shared_ptr<CallModel> CallCore::getModel() const {
	return mCallModel;
}

QString CallCore::getCallId() const {
	return mCallId;
}

// ---- statistics

ZrtpStats CallCore::zrtpStatsOf(const std::shared_ptr<const tessaron::CallStats> &audioStats) {
	ZrtpStats stats;
	if (!audioStats) return stats;
	stats.mCipherAlgorithm = Utils::coreStringToAppString(audioStats->getZrtpCipherAlgo());
	stats.mKeyAgreementAlgorithm = Utils::coreStringToAppString(audioStats->getZrtpKeyAgreementAlgo());
	stats.mHashAlgorithm = Utils::coreStringToAppString(audioStats->getZrtpHashAlgo());
	stats.mAuthenticationAlgorithm = Utils::coreStringToAppString(audioStats->getZrtpAuthTagAlgo());
	stats.mSasAlgorithm = Utils::coreStringToAppString(audioStats->getZrtpSasAlgo());
	// This flag chooses the text of getEncryptionString(), and setZrtpStats() watches it for
	// changes.
	stats.mIsPostQuantum = audioStats->isZrtpKeyAgreementAlgoPostQuantum();
	return stats;
}

// Codec and figures have different sources: the codec comes from the current parameters, the rest
// from the stream's statistics. Before there are statistics the codec label is still filled and
// the other texts stay at their defaults.
AudioStats CallCore::audioStatsOf(const std::shared_ptr<tessaron::Call> &call) {
	AudioStats stats;
	const auto params = call->getCurrentParams();
	stats.mCodec = codecText(params ? params->getUsedAudioPayloadType() : nullptr);
	if (const auto figures = call->getAudioStats()) {
		stats.mBandwidth = bandwidthText(figures);
		stats.mLossRate = lossRateText(figures);
		stats.mJitterBufferSize = tr("call_stats_jitter_buffer_label").arg(double(figures->getJitterBufferSizeMs()));
	}
	return stats;
}

VideoStats CallCore::videoStatsOf(const std::shared_ptr<tessaron::Call> &call) {
	VideoStats stats;
	const auto params = call->getCurrentParams();
	stats.mCodec = codecText(params ? params->getUsedVideoPayloadType() : nullptr);
	if (const auto figures = call->getVideoStats()) {
		stats.mBandwidth = bandwidthText(figures);
		stats.mLossRate = lossRateText(figures);
	}
	const auto sent = params ? params->getSentVideoDefinition() : nullptr;
	const auto received = params ? params->getReceivedVideoDefinition() : nullptr;
	// The four texts go in with one arg() call, which replaces all markers in a single pass. With
	// chained calls, a percent sign and digit inside a definition's name could be taken for a
	// marker.
	stats.mResolution = tr("call_stats_resolution_label")
	                        .arg(Up, sent ? Utils::coreStringToAppString(sent->getName()) : QString(), Down,
	                             received ? Utils::coreStringToAppString(received->getName()) : QString());
	// Without parameters both directions show 0 frames per second.
	stats.mFps = tr("call_stats_fps_label")
	                 .arg(Up)
	                 .arg(double(params ? params->getSentFramerate() : 0))
	                 .arg(Down)
	                 .arg(double(params ? params->getReceivedFramerate() : 0));
	return stats;
}

// ---- getters and setters

#define CALLCORE_SETTER(Setter, Type, member, signal)                                                                  \
	void CallCore::Setter(Type value) {                                                                                \
		if (member == value) return;                                                                                   \
		member = value;                                                                                                \
		emit signal;                                                                                                   \
	}

TessaronEnums::CallStatus CallCore::getStatus() const {
	return mStatus;
}

void CallCore::setStatus(TessaronEnums::CallStatus status) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	if (mStatus == status) return;
	mStatus = status;
	emit statusChanged(status);
}

TessaronEnums::CallDir CallCore::getDir() const {
	return mDir;
}

void CallCore::setDir(TessaronEnums::CallDir dir) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	if (mDir == dir) return;
	mDir = dir;
	emit dirChanged(dir);
}

TessaronEnums::CallState CallCore::getState() const {
	return mState;
}

// Changes the state alone. The constructor derives recordable from the state, but here recordable
// and paused keep their values until their own setters are called.
void CallCore::setState(TessaronEnums::CallState state) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	if (mState == state) return;
	mState = state;
	emit stateChanged(state);
}

QString CallCore::getLastErrorMessage() const {
	return mLastErrorMessage;
}

// Setters made with the macro store the value before they emit, so a slot called directly already
// reads the new value from the getter. The signal is passed with its parentheses because the macro
// places it after emit as it stands; that is how remoteVideoEnabledChanged(value) can carry the
// new value. They have no thread check of their own.
CALLCORE_SETTER(setLastErrorMessage, const QString &, mLastErrorMessage, lastErrorMessageChanged())

int CallCore::getDuration() const {
	return mDuration;
}

void CallCore::setDuration(int duration) {
	if (mDuration == duration) return;
	mDuration = duration;
	// Comes before durationChanged, so whoever reacts to the duration finds isStarted up to date.
	// From 0 to 1 both signals go out, from 1 to 2 only durationChanged; a return to 0 clears
	// isStarted again.
	setIsStarted(duration > 0);
	emit durationChanged(duration);
}

int CallCore::getCurrentQuality() const {
	return int(mQuality);
}

void CallCore::setCurrentQuality(float quality) {
	// Compares the full value, not the truncated one the property shows: from 3.2 to 3.7 the
	// signal is emitted although getCurrentQuality() gives 3 both times.
	if (!differs(mQuality, quality)) return;
	mQuality = quality;
	emit qualityChanged(quality);
}

bool CallCore::getSpeakerMuted() const {
	return mSpeakerMuted;
}

CALLCORE_SETTER(setSpeakerMuted, bool, mSpeakerMuted, speakerMutedChanged())

bool CallCore::getMicrophoneMuted() const {
	return mMicrophoneMuted;
}

CALLCORE_SETTER(setMicrophoneMuted, bool, mMicrophoneMuted, microphoneMutedChanged())

bool CallCore::getPaused() const {
	return mPaused;
}

CALLCORE_SETTER(setPaused, bool, mPaused, pausedChanged())

QString CallCore::getRemoteName() const {
	return mRemoteName;
}

void CallCore::setRemoteName(const QString &name) {
	mustBeInMainThread(log().arg(QStringLiteral("void CallCore::setRemoteName(const QString &)")));
	if (mRemoteName == name) return;
	mRemoteName = name;
	emit remoteNameChanged();
}

QString CallCore::getRemoteAddress() const {
	return mRemoteAddress;
}

QString CallCore::getLocalAddress() const {
	return mLocalAddress;
}

bool CallCore::getTokenVerified() const {
	return mTokenVerified;
}

// The verified flag, the mismatch, the encryption and the clear-key flag share securityUpdated(),
// so a change of one makes bindings on all of them read again, the encryption text included.
CALLCORE_SETTER(setTokenVerified, bool, mTokenVerified, securityUpdated())

bool CallCore::isMismatch() const {
	return mIsMismatch;
}

CALLCORE_SETTER(setIsMismatch, bool, mIsMismatch, securityUpdated())

TessaronEnums::MediaEncryption CallCore::getEncryption() const {
	return mEncryption;
}

CALLCORE_SETTER(setEncryption, TessaronEnums::MediaEncryption, mEncryption, securityUpdated())

bool CallCore::getKeysSentInClear() const {
	return mKeysSentInClear;
}

CALLCORE_SETTER(setKeysSentInClear, bool, mKeysSentInClear, securityUpdated())

QString CallCore::getEncryptionString() const {
	switch (mEncryption) {
		case TessaronEnums::MediaEncryption::None:
			return tr("media_encryption_none");
		case TessaronEnums::MediaEncryption::Srtp:
			return tr("media_encryption_srtp");
		case TessaronEnums::MediaEncryption::Zrtp:
			// Post-quantum only when the negotiated key agreement is.
			return mZrtpStats.mIsPostQuantum ? tr("media_encryption_post_quantum") : tr("media_encryption_zrtp");
		case TessaronEnums::MediaEncryption::Dtls:
			return tr("media_encryption_dtls");
	}
	// Reached only for a value outside the cases above. The switch has no default, which lets
	// compilers warn when the enumeration gains a value.
	return QString();
}

TessaronEnums::ConferenceSecurityLevel CallCore::getConferenceSecurityLevel() const {
	return mConferenceSecurityLevel;
}

CALLCORE_SETTER(setConferenceSecurityLevel,
                TessaronEnums::ConferenceSecurityLevel,
                mConferenceSecurityLevel,
                conferenceSecurityLevelChanged())

QString CallCore::getLocalToken() const {
	return mLocalToken;
}

CALLCORE_SETTER(setLocalToken, const QString &, mLocalToken, localTokenChanged())

QStringList CallCore::getRemoteTokens() const {
	return mRemoteTokens;
}

CALLCORE_SETTER(setRemoteTokens, const QStringList &, mRemoteTokens, remoteTokensChanged())

bool CallCore::getRemoteVideoEnabled() const {
	return mRemoteVideoEnabled;
}

CALLCORE_SETTER(setRemoteVideoEnabled, bool, mRemoteVideoEnabled, remoteVideoEnabledChanged(value))

bool CallCore::getLocalVideoEnabled() const {
	return mLocalVideoEnabled;
}

void CallCore::setLocalVideoEnabled(bool enabled) {
	if (mLocalVideoEnabled == enabled) return;
	mLocalVideoEnabled = enabled;
	qDebug().noquote() << "LocalVideoEnabled: " << (enabled ? "true" : "false");
	emit localVideoEnabledChanged();
}

bool CallCore::getCameraEnabled() const {
	return mCameraEnabled;
}

void CallCore::setCameraEnabled(bool enabled) {
	if (mCameraEnabled == enabled) return;
	mCameraEnabled = enabled;
	qDebug().noquote() << "CameraEnabled: " << (enabled ? "true" : "false");
	emit cameraEnabledChanged();
}

bool CallCore::getRecording() const {
	return mRecording;
}

CALLCORE_SETTER(setRecording, bool, mRecording, recordingChanged())

bool CallCore::getRemoteRecording() const {
	return mRemoteRecording;
}

CALLCORE_SETTER(setRemoteRecording, bool, mRemoteRecording, remoteRecordingChanged())

bool CallCore::getRecordable() const {
	return mRecordable;
}

CALLCORE_SETTER(setRecordable, bool, mRecordable, recordableChanged())

float CallCore::getMicrophoneVolume() const {
	return mMicrophoneVolume;
}

void CallCore::setMicrophoneVolume(float volume) {
	if (!differs(mMicrophoneVolume, volume)) return;
	mMicrophoneVolume = volume;
	emit microphoneVolumeChanged();
}

// Counted here: isSignalConnected() also answers true for a signal that shares its bit of QML's connection mask with
// a bound one.
void CallCore::connectNotify(const QMetaMethod &signal) {
	// Qt calls this for connections to any signal of the object, QML bindings included; only those
	// to the level signal are counted.
	if (signal != QMetaMethod::fromSignal(&CallCore::microphoneVolumeChanged)) return;
	++mMicrophoneLevelListeners;
	followMicrophoneLevelWatch();
}

void CallCore::disconnectNotify(const QMetaMethod &signal) {
	if (signal != QMetaMethod::fromSignal(&CallCore::microphoneVolumeChanged)) return;
	// Never falls below zero, so that the next listener brings the count to 1 and is noticed.
	mMicrophoneLevelListeners = std::max(0, mMicrophoneLevelListeners - 1);
	followMicrophoneLevelWatch();
}

void CallCore::followMicrophoneLevelWatch() {
	const bool watched = mMicrophoneLevelListeners > 0;
	// Only the step between no listener and one matters: counts of 0, 1, 2, 1, 0 send one request
	// to start and one to stop. Without a connection to the model nothing is sent and the watched
	// flag is left alone, so a later call of this method still sees the difference and can send
	// it.
	if (watched == mMicrophoneLevelWatched || !mCallModelConnection) return;
	mMicrophoneLevelWatched = watched;
	// The model is touched only inside the function handed to its own thread, never directly from
	// here.
	mCallModelConnection->invokeToModel([this, watched]() { mCallModel->setMicrophoneLevelWatched(watched); });
}

TessaronEnums::CallState CallCore::getTransferState() const {
	return mTransferState;
}

CALLCORE_SETTER(setTransferState, TessaronEnums::CallState, mTransferState, transferStateChanged())

bool CallCore::isConference() const {
	return mIsConference;
}

void CallCore::setIsConference(bool isConference) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	if (mIsConference == isConference) return;
	mIsConference = isConference;
	emit isConferenceChanged();
}

QSharedPointer<ConferenceCore> CallCore::getConferenceCore() const {
	return mConferenceCore;
}

ConferenceGui *CallCore::getConferenceGui() const {
	// Each read creates another object, so two handles to the same conference have different
	// addresses. To tell whether the conference is the same, compare getConferenceCore().
	return mConferenceCore ? new ConferenceGui(mConferenceCore) : nullptr;
}

void CallCore::setConference(const QSharedPointer<ConferenceCore> &conference) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	if (mConferenceCore == conference) return;
	mConferenceCore = conference;
	// The conference is already stored at this point, so a slot on isConferenceChanged can read
	// it. Replacing one conference by another leaves the flag true and emits only
	// conferenceChanged.
	setIsConference(conference != nullptr);
	emit conferenceChanged();
}

TessaronEnums::ConferenceLayout CallCore::getConferenceVideoLayout() const {
	return mConferenceVideoLayout;
}

void CallCore::setConferenceVideoLayout(TessaronEnums::ConferenceLayout layout) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	if (mConferenceVideoLayout == layout) return;
	mConferenceVideoLayout = layout;
	emit conferenceVideoLayoutChanged();
}

VideoSourceDescriptorGui *CallCore::getVideoSourceDescriptorGui() const {
	return new VideoSourceDescriptorGui(mVideoSourceDescriptor);
}

void CallCore::setVideoSourceDescriptor(QSharedPointer<VideoSourceDescriptorCore> core) {
	// Compares pointers, not sources: a new core for the same source counts as a change.
	if (mVideoSourceDescriptor == core) return;
	mVideoSourceDescriptor = core;
	emit videoSourceDescriptorChanged();
}

ZrtpStats CallCore::getZrtpStats() const {
	return mZrtpStats;
}

void CallCore::setZrtpStats(const ZrtpStats &stats) {
	if (mZrtpStats == stats) return;
	// Taken before the assignment below, which overwrites the old flag.
	const bool postQuantumChanged = mZrtpStats.mIsPostQuantum != stats.mIsPostQuantum;
	mZrtpStats = stats;
	emit zrtpStatsChanged();
	// The encryption text follows the negotiated key agreement.
	if (postQuantumChanged) emit securityUpdated();
}

AudioStats CallCore::getAudioStats() const {
	return mAudioStats;
}

// The statistics are compared as display texts. A bandwidth going from 63.6 to 64.2 gives 64 both
// times, so by itself it causes no signal.
CALLCORE_SETTER(setAudioStats, const AudioStats &, mAudioStats, audioStatsChanged())

VideoStats CallCore::getVideoStats() const {
	return mVideoStats;
}

CALLCORE_SETTER(setVideoStats, const VideoStats &, mVideoStats, videoStatsChanged())

bool CallCore::getIsStarted() const {
	return mIsStarted;
}

// setDuration() calls this at each new duration; the equality test keeps it silent except when the
// call starts or its duration returns to 0.
CALLCORE_SETTER(setIsStarted, const bool &, mIsStarted, isStartedChanged())

#undef CALLCORE_SETTER
