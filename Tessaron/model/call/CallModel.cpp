/*
 * Stands between one engine call and the rest of the program: requests go down through mMonitor,
 * and the engine's callbacks come back up as Qt signals. Several models may share a call, so a
 * registry keyed by the call's pointer picks one of them for actions that must happen once, and
 * finds all the models of a conference when a change concerns them together. Media changes follow
 * one path: take parameters from createCallParams, alter them, then pass them to update. The
 * outcome is announced later, when the streams run again. The registry has no lock and relies on
 * the engine thread.
 */
#include "CallModel.hpp"

#include <QDebug>
#include <QMetaEnum>
#include <algorithm>
#include <map>
#include <vector>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/audio-device.hh>
#include <tessaron/call-log.hh>
#include <tessaron/call-params.hh>
#include <tessaron/call-stats.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/conference.hh>
#include <tessaron/core.hh>
#include <tessaron/factory.hh>
#include <tessaron/misc.hh>
#include <tessaron/video-source-descriptor.hh>

#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "model/videoSource/VideoSourceDescriptorModel.hpp"
#include "tool/Utils.hpp"

namespace {
constexpr int DurationIntervalMs = 1000;
// Twenty level readings a second while the level is watched.
constexpr int MicroVolumeIntervalMs = 50;
// Wait between running streams and the setting of a chosen screen as video source, see
// onStreamsRunning.
constexpr int ScreenShareDelayMs = 200;

// The models of each engine call, oldest first. Engine thread only.
std::map<const tessaron::Call *, std::vector<CallModel *>> &modelsOfCalls() {
	// Built at the first use, so it does not depend on the order in which static objects of other
	// files are made. The pointers do not own the models: the constructor adds them and the
	// destructor takes them out.
	static std::map<const tessaron::Call *, std::vector<CallModel *>> models;
	return models;
}
} // namespace

// The call must not be null, as its state is read below. Its raw pointer is kept in mCallKey apart
// from mMonitor, so that the destructor finds the registry entry again even if mMonitor is empty
// by then.
CallModel::CallModel(const std::shared_ptr<tessaron::Call> &call, QObject *parent) :
    ::Listener<tessaron::Call, tessaron::CallListener>(call, parent), mCallKey(call.get()) {
	qDebug() << "[CallModel] new" << this << " / SDKModel=" << call.get();
	mustBeInTessaronThread(getClassName());
	// Added at the end: the oldest model stays in front and goes on acting for the call.
	modelsOfCalls()[mCallKey].push_back(this);
	// A running call joins a conference, or a conference ends under it, without a state of its own.
	if (auto coreModel = CoreModel::getInstance())
		connect(coreModel.get(), &CoreModel::conferenceStateChanged, this, [this]() {
			// The signal is not tied to this call. Reading the call's own conference again sorts
			// that out, since setConference ignores a conference that has not changed.
			if (mMonitor) setConference(mMonitor->getConference());
		});
	mDurationTimer.setInterval(DurationIntervalMs);
	mDurationTimer.setSingleShot(false);
	connect(&mDurationTimer, &QTimer::timeout, this, [this]() {
		if (!mMonitor) return;
		emit durationChanged(mMonitor->getDuration());
		emit qualityUpdated(mMonitor->getCurrentQuality());
	});
	mMicroVolumeTimer.setInterval(MicroVolumeIntervalMs);
	mMicroVolumeTimer.setSingleShot(false);
	// Set up but not started: the level is sampled once setMicrophoneLevelWatched asks for it,
	// whatever state the call is in now.
	connect(&mMicroVolumeTimer, &QTimer::timeout, this, [this]() {
		if (mMonitor) emit microphoneVolumeChanged(Utils::computeVu(mMonitor->getRecordVolume()));
	});
	// A model made for a call whose media already run counts its duration from now on too.
	switch (call->getState()) {
		case tessaron::Call::State::StreamsRunning:
		case tessaron::Call::State::Pausing:
		case tessaron::Call::State::Paused:
		case tessaron::Call::State::Resuming:
		case tessaron::Call::State::Referred:
		case tessaron::Call::State::PausedByRemote:
		case tessaron::Call::State::UpdatedByRemote:
		case tessaron::Call::State::Updating:
			mDurationTimer.start();
			break;
		// In other states, for instance while the call still rings, the timer waits for
		// onStreamsRunning.
		default:
			break;
	}
}

CallModel::~CallModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
	mDurationTimer.stop();
	mPendingScreenShareDesc = nullptr;
	mConference = nullptr;
	auto &models = modelsOfCalls();
	auto entry = models.find(mCallKey);
	if (entry != models.end()) {
		auto &list = entry->second;
		// If this was the front model, the next oldest moves up and acts for the call from now on.
		list.erase(std::remove(list.begin(), list.end(), this), list.end());
		// Without this the map would keep the pointers of ended calls. A new call allocated at the
		// same address starts with a list of its own.
		if (entry->second.empty()) models.erase(entry);
	}
}

// Asks each call for its present conference instead of comparing mConference, which changes only
// when setConference runs. Pass a conference that is not null: null would match the calls that are
// in none. The returned pointers own nothing and are meant for immediate use.
std::vector<CallModel *> CallModel::modelsIn(const std::shared_ptr<tessaron::Conference> &conference) {
	std::vector<CallModel *> found;
	for (const auto &[call, models] : modelsOfCalls())
		for (CallModel *model : models)
			if (model->mMonitor && model->mMonitor->getConference() == conference) found.push_back(model);
	return found;
}

// Needs a call that is not null. A call mixed in a conference hosted here may stay in
// StreamsRunning while the local user is out of the mix, so the state alone does not tell: with
// isLocal() true and isIn() false the call counts as paused.
bool CallModel::isPaused(const std::shared_ptr<tessaron::Call> &call) {
	const auto state = call->getState();
	if (state == tessaron::Call::State::Paused || state == tessaron::Call::State::PausedByRemote) return true;
	const auto conference = call->getConference();
	return conference && conference->isLocal() && !conference->isIn();
}

// With models A and B made in that order for one call, A answers true and B false; once A is
// destroyed, B answers true. This keeps a tone or a headset key from acting twice.
bool CallModel::actsForTheCall() const {
	const auto &models = modelsOfCalls();
	auto entry = models.find(mCallKey);
	return entry != models.end() && !entry->second.empty() && entry->second.front() == this;
}

// ---- state and errors

void CallModel::setConference(const std::shared_ptr<tessaron::Conference> &conference) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// Null is a valid value and means that the call has left its conference. Repeated reports of
	// the same one stop here, and the member is set before the signal so that listeners find the
	// new value.
	if (conference == mConference) return;
	mConference = conference;
	emit conferenceChanged(mConference);
}

void CallModel::updateConferenceVideoLayout() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!mMonitor) return;
	// Outside a conference the layout is ActiveSpeaker. Inside one it is the layout of the call's
	// parameters, unless video is off or the parameters are missing: then AudioOnly wins whatever
	// layout is stored.
	auto layout = TessaronEnums::ConferenceLayout::ActiveSpeaker;
	if (mConference) {
		const auto params = mMonitor->getParams();
		layout = params ? TessaronEnums::fromTessaron(params->getConferenceVideoLayout())
		                : TessaronEnums::ConferenceLayout::Grid;
		if (!params || !params->videoEnabled()) layout = TessaronEnums::ConferenceLayout::AudioOnly;
	}
	// The first result is announced even if it equals the member's initial value, as listeners
	// have heard nothing yet; after that only changes go out.
	if (mLayoutAnnounced && layout == mConferenceVideoLayout) return;
	const auto names = QMetaEnum::fromType<TessaronEnums::ConferenceLayout>();
	qDebug().noquote() << log().arg(QStringLiteral("Updating layout from %1 into %2")
	                                    .arg(QString::fromLatin1(names.valueToKey(int(mConferenceVideoLayout))),
	                                         QString::fromLatin1(names.valueToKey(int(layout)))));
	mConferenceVideoLayout = layout;
	mLayoutAnnounced = true;
	emit conferenceVideoLayoutChanged(layout);
}

// Reads the parameters in use, so it tells what the call really has and not what was asked for. No
// call or no current parameters count as no encryption.
TessaronEnums::MediaEncryption CallModel::shownEncryption(const std::shared_ptr<tessaron::Call> &call) {
	const auto current = call ? call->getCurrentParams() : nullptr;
	return TessaronEnums::fromTessaron(current ? current->getMediaEncryption() : tessaron::MediaEncryption::None);
}

// With plain SRTP the media keys travel inside the signaling messages, so without TLS anyone on
// the signaling path can read them. ZRTP and DTLS agree on their keys in the media path and are
// not concerned. A null call is unencrypted for shownEncryption, so the first test ends the
// expression before call is used.
bool CallModel::keysSentInClear(const std::shared_ptr<tessaron::Call> &call) {
	return shownEncryption(call) == TessaronEnums::MediaEncryption::Srtp &&
	       call->getSignalingTransport() != tessaron::TransportType::Tls;
}

// Any missing link, be it the call, its log or the meeting, gives an empty string, the same as a
// meeting without a subject.
QString CallModel::meetingSubject(const std::shared_ptr<tessaron::Call> &call) {
	const auto callLog = call ? call->getCallLog() : nullptr;
	const auto meeting = callLog ? callLog->getConferenceInfo() : nullptr;
	return meeting ? Utils::coreStringToAppString(meeting->getSubject()) : QString();
}

// Goes from the particular to the general: first the phrases that tell more than their reason
// does, then one text for each known reason, and last the answer's own code and words. An empty
// result means that there is no error to show.
QString CallModel::errorText(tessaron::Reason reason, const std::string &phrase, int code) {
	// The engine's "No route to <domain>": nothing leads to the called domain.
	static const std::string kNoRoute = "No route to ";
	// rfind with position 0 looks at the start of the phrase only. "No route to example.org" puts
	// "example.org" into the text; other IOError phrases go on to the switch.
	if (reason == tessaron::Reason::IOError && phrase.rfind(kNoRoute, 0) == 0)
		return tr("call_error_no_route_toast").arg(Utils::coreStringToAppString(phrase.substr(kNoRoute.size())));
	// Encryption was required: the peer answered without it, or its key exchange ("ZRTP failed: ...") failed; or a
	// key exchange that began failed ("DTLS failed after it began: ..."), which ends the call whatever the setting.
	if (reason == tessaron::Reason::NotAcceptable) {
		if (phrase == "Media encryption refused by the peer") return tr("call_error_encryption_refused_toast");
		for (const char *exchange : {"ZRTP", "DTLS"}) {
			const QString name = QString::fromLatin1(exchange);
			// The longer beginning must be tested first: "DTLS failed after it began: ..." also
			// starts with "DTLS failed" and would otherwise get the text of an exchange that never
			// got going.
			if (phrase.rfind(std::string(exchange) + " failed after it began", 0) == 0)
				return tr("call_error_encryption_interrupted_toast").arg(name);
			if (phrase.rfind(std::string(exchange) + " failed", 0) == 0)
				return tr("call_error_encryption_failed_toast").arg(name);
		}
	}
	switch (reason) {
		case tessaron::Reason::NoResponse:
			return tr("call_error_no_response_toast");
		case tessaron::Reason::Forbidden:
			return tr("call_error_forbidden_resource_toast");
		case tessaron::Reason::Declined:
			return tr("call_error_user_declined_toast");
		case tessaron::Reason::NotFound:
			return tr("call_error_user_not_found_toast");
		case tessaron::Reason::NotAnswered:
			return tr("call_error_not_answered_toast");
		case tessaron::Reason::Busy:
			return tr("call_error_user_busy_toast");
		case tessaron::Reason::IOError:
			return tr("call_error_io_error_toast");
		case tessaron::Reason::DoNotDisturb:
			return tr("call_error_do_not_disturb_toast");
		// Reached when no encryption phrase matched above, so what remains is a disagreement about
		// the media.
		case tessaron::Reason::NotAcceptable:
			return tr("call_error_incompatible_media_params_toast");
		case tessaron::Reason::TemporarilyUnavailable:
			return tr("call_error_temporarily_unavailable_toast");
		case tessaron::Reason::ServerTimeout:
			return tr("call_error_server_timeout_toast");
		case tessaron::Reason::Unauthorized:
			return tr("call_error_unauthorized_toast");
		case tessaron::Reason::MovedPermanently:
		case tessaron::Reason::Gone:
			return tr("call_error_moved_toast");
		case tessaron::Reason::AddressIncomplete:
			return tr("call_error_address_incomplete_toast");
		case tessaron::Reason::Transferred:
			return tr("call_error_transferred_toast");
		// Not a failure: updateCallErrorFromReason sends the empty text on without logging an
		// error.
		case tessaron::Reason::None:
			return QString();
		default:
			break;
	}
	// Any other refusal: the answer itself, as the peer or the server worded it (shown as plain text, one line of
	// bounded length).
	static constexpr int kLongestPhrase = 100;
	// Line breaks and runs of spaces are folded before the cut, so the 100 characters are spent on
	// visible text.
	const QString worded = Utils::coreStringToAppString(phrase).simplified().left(kLongestPhrase);
	// A code of 0 or less is left out: 500 with "Server Error" gives "500 Server Error", 0 with
	// "Refused" gives "Refused", and 0 without a phrase gives nothing, hence the general text.
	// Both values go into a single arg call, so a "%1" in the peer's phrase is not taken for a
	// placeholder.
	const QString answer = QStringLiteral("%1 %2").arg(code > 0 ? QString::number(code) : QString(), worded).trimmed();
	return answer.isEmpty() ? tr("call_error_failed_toast") : tr("call_error_failed_with_answer_toast").arg(answer);
}

void CallModel::updateCallErrorFromReason(tessaron::Reason reason, const std::string &phrase, int code) {
	qDebug().noquote() << log().arg(QStringLiteral("call Error reason %1").arg(int(reason)));
	const QString error = errorText(reason, phrase, code);
	if (!error.isEmpty())
		qInfo().noquote() << log().arg(QStringLiteral("Call terminated with error (%1):").arg(error)) << this;
	// Sent for an empty text as well, so that a call that ends normally also tells its listeners
	// that there is no error.
	emit errorMessageChanged(error);
}

void CallModel::setVideoSource(std::shared_ptr<tessaron::VideoSourceDescriptor> descriptor) {
	if (mMonitor) mMonitor->setVideoSource(descriptor);
	emit videoDescriptorChanged();
}

void CallModel::onStreamsRunning(const std::shared_ptr<tessaron::Call> &call) {
	// Must come before updateConferenceVideoLayout below, which chooses the layout by mConference.
	setConference(call->getConference());
	// The streams run again after each hold or update; starting a running timer merely begins its
	// interval anew.
	mDurationTimer.start();
	// A call may come without parameters of one side: no video is known from it.
	const auto params = call->getParams();
	const auto remoteParams = call->getRemoteParams();
	const auto localDirection = params ? params->getVideoDirection() : tessaron::MediaDirection::Invalid;
	const bool cameraFlag = params && params->cameraEnabled();
	qInfo().noquote() << log().arg(QStringLiteral("State changed, camera enabled =")) << cameraFlag
	                  << "| video direction =" << int(localDirection);
	// Video can be sent without the camera, as with a shared screen: local video is then true and
	// the camera false. The camera is reported on only if its flag is set and video is really
	// sent.
	const bool localVideo = sendsVideo(params);
	emit localVideoEnabledChanged(localVideo);
	emit cameraEnabledChanged(localVideo && cameraFlag);
	emit remoteVideoEnabledChanged(sendsVideo(remoteParams));
	updateConferenceVideoLayout();
	if (mPendingScreenShareDesc) {
		// The timer remembers the choice it was started for. If sharing was dropped or another
		// descriptor chosen during the wait, the comparison fails and nothing is set. The choice
		// is not cleared once applied, so it is set again whenever the streams restart.
		auto pending = mPendingScreenShareDesc;
		QTimer::singleShot(ScreenShareDelayMs, this, [this, pending]() {
			if (mPendingScreenShareDesc == pending && mMonitor) setVideoSource(mPendingScreenShareDesc);
		});
	}
}

// ---- engine callbacks

void CallModel::onDtmfReceived(const std::shared_ptr<tessaron::Call> &call, int dtmf) {
	// One tone for the call, whatever the number of its models.
	if (actsForTheCall())
		if (auto core = CoreModel::engineCore()) core->playDtmf(char(dtmf), gDtmfSoundDelay);
	// Each model still reports the tone to its own listeners; the limit to one concerns the sound.
	emit dtmfReceived(call, dtmf);
}

// This and the plain relays below pass the engine's callback on once per model, so a listener
// connected to two models of the same call hears it twice.
void CallModel::onGoclearAckSent(const std::shared_ptr<tessaron::Call> &call) {
	emit goclearAckSent(call);
}

void CallModel::onEncryptionChanged(const std::shared_ptr<tessaron::Call> &call,
                                    bool on,
                                    const std::string &authenticationToken) {
	emit encryptionChanged(call, on, authenticationToken);
}

void CallModel::onAuthenticationTokenVerified(const std::shared_ptr<tessaron::Call> &call, bool verified) {
	emit authenticationTokenVerified(call, verified);
}

void CallModel::onSendMasterKeyChanged(const std::shared_ptr<tessaron::Call> &call, const std::string &sendMasterKey) {
	emit sendMasterKeyChanged(call, sendMasterKey);
}

void CallModel::onReceiveMasterKeyChanged(const std::shared_ptr<tessaron::Call> &call,
                                          const std::string &receiveMasterKey) {
	emit receiveMasterKeyChanged(call, receiveMasterKey);
}

void CallModel::onInfoMessageReceived(const std::shared_ptr<tessaron::Call> &call,
                                      const std::shared_ptr<const tessaron::InfoMessage> &message) {
	emit infoMessageReceived(call, message);
}

void CallModel::onStateChanged(const std::shared_ptr<tessaron::Call> &call,
                               tessaron::Call::State state,
                               const std::string &message) {
	switch (state) {
		case tessaron::Call::State::StreamsRunning:
			onStreamsRunning(call);
			break;
		// An ended call's object may outlive it: its timers must not keep waking the program.
		case tessaron::Call::State::Error:
		case tessaron::Call::State::End:
			mDurationTimer.stop();
			mMicroVolumeTimer.stop();
			// The phrase and the code exist only in the error info. Without it the reason alone
			// chooses the text.
			if (const auto info = call->getErrorInfo())
				updateCallErrorFromReason(call->getReason(), info->getPhrase(), info->getProtocolCode());
			else
				updateCallErrorFromReason(call->getReason());
			break;
		case tessaron::Call::State::Released:
			// No error text here: it was settled at Error or End, and a second one could replace
			// it. Stopping a timer that is already stopped does nothing.
			mDurationTimer.stop();
			mMicroVolumeTimer.stop();
			break;
		default:
			break;
	}
	// Comes after the handling above, so listeners find the timers already stopped or started and
	// the error text already sent.
	emit stateChanged(call, state, message);
}

void CallModel::onStatusChanged(const std::shared_ptr<tessaron::Call> &, tessaron::Call::Status status) {
	qDebug() << "CallModel::onStatusChanged" << int(status);
	emit statusChanged(status);
}

void CallModel::onDirChanged(const std::shared_ptr<tessaron::Call> &, tessaron::Call::Dir dir) {
	emit dirChanged(dir);
}

void CallModel::onStatsUpdated(const std::shared_ptr<tessaron::Call> &call,
                               const std::shared_ptr<const tessaron::CallStats> &stats) {
	emit statsUpdated(call, stats);
}

void CallModel::onTransferStateChanged(const std::shared_ptr<tessaron::Call> &call, tessaron::Call::State state) {
	emit transferStateChanged(call, state);
}

void CallModel::onAckProcessing(const std::shared_ptr<tessaron::Call> &call,
                                const std::shared_ptr<tessaron::Headers> &ack,
                                bool isReceived) {
	emit ackProcessing(call, ack, isReceived);
}

void CallModel::onTmmbrReceived(const std::shared_ptr<tessaron::Call> &call, int streamIndex, int tmmbr) {
	emit tmmbrReceived(call, streamIndex, tmmbr);
}

void CallModel::onSnapshotTaken(const std::shared_ptr<tessaron::Call> &call, const std::string &filePath) {
	emit snapshotTaken(call, filePath);
}

void CallModel::onNextVideoFrameDecoded(const std::shared_ptr<tessaron::Call> &call) {
	emit nextVideoFrameDecoded(call);
}

void CallModel::onCameraNotWorking(const std::shared_ptr<tessaron::Call> &call, const std::string &cameraName) {
	emit cameraNotWorking(call, cameraName);
}

void CallModel::onVideoDisplayErrorOccurred(const std::shared_ptr<tessaron::Call> &call, int errorCode) {
	emit videoDisplayErrorOccurred(call, errorCode);
}

void CallModel::onAudioDeviceChanged(const std::shared_ptr<tessaron::Call> &call,
                                     const std::shared_ptr<tessaron::AudioDevice> &audioDevice) {
	qInfo().noquote() << log().arg(QStringLiteral("audio device changed"));
	emit audioDeviceChanged(call, audioDevice);
}

void CallModel::onRemoteRecording(const std::shared_ptr<tessaron::Call> &call, bool recording) {
	emit remoteRecording(call, recording);
}

// The headset keys act once for the call: only the model that acts for it reports them.
void CallModel::onHeadsetAnswerCallRequested(const std::shared_ptr<tessaron::Call> &) {
	if (actsForTheCall()) emit headsetAnswerCallRequested();
}

void CallModel::onHeadsetEndCallRequested(const std::shared_ptr<tessaron::Call> &) {
	if (actsForTheCall()) emit headsetEndCallRequested();
}

void CallModel::onHeadsetHoldCallRequested(const std::shared_ptr<tessaron::Call> &) {
	if (actsForTheCall()) emit headsetHoldCallRequested();
}

void CallModel::onHeadsetMicrophoneMuteToggled(const std::shared_ptr<tessaron::Call> &, bool mute) {
	if (actsForTheCall()) emit headsetMicrophoneMuteToggled(mute);
}

void CallModel::onHeadsetRejectCallRequested(const std::shared_ptr<tessaron::Call> &) {
	if (actsForTheCall()) emit headsetRejectCallRequested();
}

void CallModel::onHeadsetResumeCallRequested(const std::shared_ptr<tessaron::Call> &) {
	if (actsForTheCall()) emit headsetResumeCallRequested();
}

// ---- answering and ending

void CallModel::accept(bool withVideo) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = CoreModel::engineCore();
	// Without a core or a call nothing is accepted and no signal goes out.
	if (!core || !mMonitor) return;
	auto params = core->createCallParams(mMonitor);
	// The account the call came to, when the log tells it.
	const auto callLog = mMonitor->getCallLog();
	const auto localAddress = callLog ? callLog->getLocalAddress() : nullptr;
	if (localAddress) {
		// The first account whose identity matches the called address is taken, so that the answer
		// leaves from the account that was called. If none matches, the parameters keep the
		// account they came with.
		for (const auto &account : core->getAccountList()) {
			const auto accountParams = account->getParams();
			const auto identity = accountParams ? accountParams->getIdentityAddress() : nullptr;
			if (identity && identity->weakEqual(localAddress)) {
				params->setAccount(account);
				break;
			}
		}
	}
	// Answering without video still allows the peer's picture: the settings decide whether there
	// is a video stream, and withVideo decides whether we send on it.
	activateLocalVideo(params, withVideo);
	params->enableCamera(withVideo);
	qInfo().noquote() << log().arg(QStringLiteral("Accept call with params : enableVideo = %1 | enableCamera = %2")
	                                   .arg(int(params->videoEnabled()))
	                                   .arg(int(params->cameraEnabled())));
	mMonitor->acceptWithParams(params);
	// Tells what was asked for, ahead of the engine; onStreamsRunning reports again from the
	// call's parameters once the media run.
	emit localVideoEnabledChanged(withVideo);
	emit cameraEnabledChanged(withVideo && params->cameraEnabled());
}

// Serves both sides, since each side's parameters give the direction as that side sees it:
// SendOnly in the remote ones means that the peer sends. RecvOnly, an inactive stream and missing
// parameters count as not sending.
bool CallModel::sendsVideo(const std::shared_ptr<const tessaron::CallParams> &params) {
	if (!params || !params->videoEnabled()) return false;
	const auto direction = params->getVideoDirection();
	return direction == tessaron::MediaDirection::SendOnly || direction == tessaron::MediaDirection::SendRecv;
}

void CallModel::decline() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!mMonitor) return;
	auto errorInfo = tessaron::Factory::get()->createErrorInfo();
	// In SIP, 603 refuses for the user as a whole and not for this device alone, so a server that
	// rings several devices can stop the others too.
	errorInfo->set("SIP", tessaron::Reason::Declined, 603, "Decline", "");
	mMonitor->terminateWithErrorInfo(errorInfo);
}

void CallModel::terminate() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (mMonitor) mMonitor->terminate();
}

void CallModel::terminateAllCalls() {
	// Goes to the core and not to mMonitor: it ends the calls of other models as well, and works
	// when this model has no call.
	if (auto core = CoreModel::engineCore()) core->terminateAllCalls();
}

// ---- hold and transfer

void CallModel::setPaused(bool paused) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!mMonitor) return;
	// In a conference the local user leaves it and enters it again; its calls go on.
	const auto conference = mMonitor->getConference();
	// The two branches do not mirror each other: in a conference, pausing leaves it and does not
	// pause the call, while resuming enters it and then resumes the call too. What is told to the
	// models at the end is read from isPaused and not copied from the argument.
	if (paused) {
		const auto remote = mMonitor->getRemoteAddress();
		qInfo().noquote() << log().arg(QStringLiteral("Pausing call"))
		                  << (remote ? Utils::coreStringToAppString(remote->asStringUriOnly())
		                             : QStringLiteral("no remote address"));
		if (conference)
			conference->leave();
		else
			mMonitor->pause();
	} else {
		if (conference) conference->enter();
		mMonitor->resume();
	}
	// Out of a mix made here is no call state: every call of the conference is told.
	if (conference && conference->isLocal())
		for (CallModel *model : modelsIn(conference))
			emit model->pausedChanged(isPaused(model->mMonitor));
}

void CallModel::transferTo(const std::shared_ptr<tessaron::Address> &address) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!mMonitor || !address) return;
	// A refusal is only logged, the caller gets no result. The progress of a transfer is reported
	// through transferStateChanged.
	if (mMonitor->transferTo(address) == -1)
		qWarning().noquote() << log().arg(
		    QStringLiteral("Unable to transfer: `%1`.").arg(Utils::coreStringToAppString(address->asStringUriOnly())));
}

void CallModel::transferToAnother(const std::shared_ptr<tessaron::Call> &call) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!call || !mMonitor) return;
	// Mind the direction: the call passed in is the one transferred, and this model's call is its
	// target. That is why the log names the peer of the call passed in.
	if (call->transferToAnother(mMonitor) == -1) {
		const auto remote = call->getRemoteAddress();
		qWarning().noquote() << log().arg(
		    QStringLiteral("Unable to transfer: `%1`.")
		        .arg(remote ? Utils::coreStringToAppString(remote->asStringUriOnly()) : QString()));
	}
}

// ---- audio

void CallModel::setMicrophoneLevelWatched(bool watched) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// A missing call counts as Released. The timer therefore cannot be started again after
	// onStateChanged stopped it for an ended call, even if a view still asks for the level.
	const auto state = mMonitor ? mMonitor->getState() : tessaron::Call::State::Released;
	const bool ended = state == tessaron::Call::State::Error || state == tessaron::Call::State::End ||
	                   state == tessaron::Call::State::Released;
	if (watched && !ended)
		mMicroVolumeTimer.start();
	else
		mMicroVolumeTimer.stop();
}

bool CallModel::samplesMicrophoneLevel() const {
	return mMicroVolumeTimer.isActive();
}

void CallModel::setMicrophoneMuted(bool isMuted) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!mMonitor) return;
	// In a conference the microphone is the conference's: muted for all its calls at once.
	if (const auto conference = mMonitor->getConference()) {
		conference->setMicrophoneMuted(isMuted);
		// Read back from the engine, so the models announce the state that holds and not the one
		// asked for; the single call below does the same.
		const bool muted = conference->getMicrophoneMuted();
		for (CallModel *model : modelsIn(conference))
			emit model->microphoneMutedChanged(muted);
		return;
	}
	mMonitor->setMicrophoneMuted(isMuted);
	emit microphoneMutedChanged(mMonitor->getMicrophoneMuted());
}

// Makes the same choice as setMicrophoneMuted: in a conference only its own flag counts, and the
// call's flag is not looked at. The call must not be null.
bool CallModel::isMicrophoneMuted(const std::shared_ptr<tessaron::Call> &call) {
	const auto conference = call->getConference();
	return conference ? conference->getMicrophoneMuted() : call->getMicrophoneMuted();
}

void CallModel::setSpeakerMuted(bool isMuted) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (mMonitor) mMonitor->setSpeakerMuted(isMuted);
	emit speakerMutedChanged(isMuted);
}

void CallModel::setInputAudioDevice(const std::shared_ptr<tessaron::AudioDevice> &device) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (mMonitor) mMonitor->setInputAudioDevice(device);
	// A null device is announced under an empty name; setOutputAudioDevice follows the same rule.
	emit inputAudioDeviceChanged(device ? device->getDeviceName() : std::string());
}

void CallModel::setOutputAudioDevice(const std::shared_ptr<tessaron::AudioDevice> &device) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (mMonitor) mMonitor->setOutputAudioDevice(device);
	emit outputAudioDeviceChanged(device ? device->getDeviceName() : std::string());
}

float CallModel::getMicrophoneVolume() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// The engine's own level, whereas microphoneVolumeChanged carries it converted by
	// Utils::computeVu: the two are not on the same scale.
	return mMonitor ? mMonitor->getRecordVolume() : -120.0f;
}

std::shared_ptr<const tessaron::AudioDevice> CallModel::getInputAudioDevice() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mMonitor ? mMonitor->getInputAudioDevice() : nullptr;
}

std::shared_ptr<const tessaron::AudioDevice> CallModel::getOutputAudioDevice() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mMonitor ? mMonitor->getOutputAudioDevice() : nullptr;
}

// ---- video and layout

void CallModel::activateLocalVideo(std::shared_ptr<tessaron::CallParams> &params, bool enable) {
	// Fills %1 and leaves %2 open, so that each prefix.arg below puts its message there.
	const QString prefix = QStringLiteral("[%1]: %2").arg(QString::fromLatin1(gClassName));
	qInfo().noquote() << prefix.arg(
	    QStringLiteral("Updating call with video enabled = %1 and media direction set to %2")
	        .arg(int(params->videoEnabled()))
	        .arg(int(params->getVideoDirection())));
	auto settings = SettingsModel::getInstance();
	// Whether there is a video stream depends on the settings alone, not on enable: with the
	// camera off, the peer's video can still be received. Without settings, video is off.
	params->enableVideo(settings && settings->getVideoEnabled());
	// A shared screen keeps the sending direction when the camera goes off: enable false with
	// sharing on gives SendRecv, enable false without sharing gives RecvOnly.
	const bool send = enable || params->screenSharingEnabled();
	params->setVideoDirection(send ? tessaron::MediaDirection::SendRecv : tessaron::MediaDirection::RecvOnly);
	qInfo().noquote() << prefix.arg(QStringLiteral("Call updated with video enabled = %1 media direction set to %2")
	                                    .arg(int(params->videoEnabled()))
	                                    .arg(int(params->getVideoDirection())));
}

void CallModel::setCameraEnabled(bool enabled) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = CoreModel::engineCore();
	if (!core || !mMonitor) return;
	auto params = core->createCallParams(mMonitor);
	activateLocalVideo(params, enabled);
	qInfo().noquote() << log().arg(QStringLiteral("Enable camera :")) << enabled;
	// Has to follow activateLocalVideo, which sets the stream and its direction but leaves the
	// camera flag alone.
	params->enableCamera(enabled);
	// The camera replaces a screen chosen for sharing.
	if (enabled) mPendingScreenShareDesc = nullptr;
	// The pending screen is dropped before the update, because onStreamsRunning would otherwise
	// set it as source again when the streams restart. No signal is sent here: that same callback
	// reports the camera.
	mMonitor->update(params);
}

void CallModel::setLocalVideoEnabled(bool enabled) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = CoreModel::engineCore();
	if (!core || !mMonitor) return;
	auto params = core->createCallParams(mMonitor);
	// Unlike setCameraEnabled, this leaves the camera flag and a pending screen share as they are
	// and changes only the stream and its direction.
	activateLocalVideo(params, enabled);
	mMonitor->update(params);
}

void CallModel::enableVideo(bool enable) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = CoreModel::engineCore();
	if (!core || !mMonitor) return;
	auto params = core->createCallParams(mMonitor);
	// Switches the whole video stream, receiving included, without asking the settings and without
	// touching the direction.
	params->enableVideo(enable);
	mMonitor->update(params);
}

bool CallModel::videoEnabled() const {
	const auto params = mMonitor ? mMonitor->getParams() : nullptr;
	return params && params->videoEnabled();
}

void CallModel::changeConferenceVideoLayout(TessaronEnums::ConferenceLayout layout) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = CoreModel::engineCore();
	if (!core || !mMonitor) return;
	auto params = core->createCallParams(mMonitor);
	params->setConferenceVideoLayout(TessaronEnums::toTessaron(layout));
	const bool video = layout != TessaronEnums::ConferenceLayout::AudioOnly;
	// AudioOnly ends video in both directions, any other layout turns on the stream and the camera
	// together. updateConferenceVideoLayout follows the same rule the other way round and reports
	// AudioOnly when video is off.
	params->enableVideo(video);
	params->enableCamera(video);
	// A screen cannot be shared without a video stream, so sharing goes off with it.
	if (!params->videoEnabled() && params->screenSharingEnabled()) params->enableScreenSharing(false);
	mMonitor->update(params);
}

TessaronEnums::ConferenceLayout CallModel::getConferenceVideoLayout() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	const auto params = mMonitor ? mMonitor->getParams() : nullptr;
	// The stored layout as it stands: the rule of updateConferenceVideoLayout that video off means
	// AudioOnly is not applied here, so the two may differ.
	return params ? TessaronEnums::fromTessaron(params->getConferenceVideoLayout())
	              : TessaronEnums::ConferenceLayout::Grid;
}

// ---- recording

void CallModel::startRecording() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!mMonitor) return;
	// Each recording has a file of its own, named after the peer (the to-address of an incoming call is ourselves)
	// when it starts: a second recording of the call leaves the first one whole.
	const std::string file = ToolModel::recordFileFor(mMonitor->getRemoteAddress());
	// The file is part of the call's parameters and must be accepted by an update first; if that
	// fails, recording is not started.
	if (setRecordFile(file)) mMonitor->startRecording();
	// The engine tells whether it records in the parameters in use, not in those asked for.
	const auto params = mMonitor->getCurrentParams();
	const bool recording = params && params->isRecording();
	if (!recording) emit recordingFailed(Utils::coreStringToAppString(file));
	// Sent after a failure too, then with false, so that a listener that already showed a
	// recording can go back.
	emit recordingChanged(mMonitor, recording);
}

void CallModel::stopRecording() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	if (!mMonitor) return;
	mMonitor->stopRecording();
	// Read back as in startRecording: if the engine still records, the signal says true.
	const auto params = mMonitor->getCurrentParams();
	emit recordingChanged(mMonitor, params && params->isRecording());
}

bool CallModel::setRecordFile(const std::string &path) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	auto core = CoreModel::engineCore();
	if (!core || !mMonitor) return false;
	auto params = core->createCallParams(mMonitor);
	params->setRecordFile(path);
	// True only when the engine took the update. The path is then set on the call, but nothing is
	// recorded until startRecording goes on.
	return mMonitor->update(params) == 0;
}

std::string CallModel::getRecordFile() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	const auto params = mMonitor ? mMonitor->getParams() : nullptr;
	return params ? params->getRecordFile() : std::string();
}

// ---- keys and ZRTP

void CallModel::sendDtmf(const QString &dtmf) {
	const QChar first = dtmf.isEmpty() ? QChar() : dtmf.at(0);
	// Only the first character counts: "12" sends 1. An empty string, or a character beyond
	// Latin-1, becomes key 0.
	const char key = first.unicode() > 0xFF ? 0 : first.toLatin1();
	qInfo().noquote() << log().arg(QStringLiteral("Send dtmf: `%1`.").arg(QLatin1Char(key)));
	if (mMonitor) mMonitor->sendDtmf(key);
	// The tone heard by the local user. It is played by the core and does not need a call.
	if (auto core = CoreModel::engineCore()) core->playDtmf(key, gDtmfSoundDelay);
}

void CallModel::checkAuthenticationToken(const QString &token) {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	// Nothing is returned: the engine's verdict arrives through authenticationTokenVerified.
	if (mMonitor) mMonitor->checkAuthenticationTokenSelected(Utils::appStringToCoreString(token));
}

void CallModel::skipZrtpAuthentication() {
	if (mMonitor) mMonitor->skipZrtpAuthentication();
}

std::string CallModel::getLocalAtuhenticationToken() const {
	return mMonitor ? mMonitor->getLocalAuthenticationToken() : std::string();
}

QStringList CallModel::getRemoteAtuhenticationTokens() const {
	QStringList tokens;
	if (mMonitor)
		for (const auto &token : mMonitor->getRemoteAuthenticationTokens())
			tokens << Utils::coreStringToAppString(token);
	// An empty list stands for a missing call as well as for a call that has no tokens to offer.
	return tokens;
}

bool CallModel::getAuthenticationTokenVerified() const {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mMonitor && mMonitor->getAuthenticationTokenVerified();
}

bool CallModel::getZrtpCaseMismatch() const {
	// ZRTP keeps a secret from earlier calls with a peer. A mismatch means that the two sides no
	// longer hold the same one, so the token should be compared anew.
	return mMonitor && mMonitor->getZrtpCacheMismatchFlag();
}

// ---- screen sharing

void CallModel::setVideoSourceDescriptorModel(std::shared_ptr<VideoSourceDescriptorModel> model) {
	// A choice is only stored here and reaches the call in onStreamsRunning, after its delay. Null
	// works at once and removes both the stored choice and the source in use.
	if (model) {
		// Shared: a later choice of screen or window reaches the call through the same descriptor.
		mPendingScreenShareDesc = model->getDescriptor();
	} else {
		// Cleared first, so that a delay still running from onStreamsRunning no longer finds its
		// choice and does not bring the screen back.
		mPendingScreenShareDesc = nullptr;
		setVideoSource(nullptr);
	}
}

TessaronEnums::VideoSourceScreenSharingType CallModel::getVideoSourceType() const {
	const auto source = mMonitor ? mMonitor->getVideoSource() : nullptr;
	// Display is also the answer when there is no source, so it does not prove that a screen is
	// shared; getScreenSharingIndex gives -1 in that case.
	return source ? TessaronEnums::fromTessaron(source->getScreenSharingType())
	              : TessaronEnums::VideoSourceScreenSharingType::VideoSourceScreenSharingTypeDisplay;
}

int CallModel::getScreenSharingIndex() const {
	const auto source = mMonitor ? mMonitor->getVideoSource() : nullptr;
	if (!source || source->getScreenSharingType() != tessaron::VideoSourceScreenSharingType::Display) return -1;
	// For a display the pointer-sized handle carries the index itself and is no address: a handle
	// of value 1 gives 1. For the other types it means something else, hence the test above.
	return int(reinterpret_cast<quintptr>(source->getScreenSharing()));
}

// ---- reads

std::shared_ptr<const tessaron::Address> CallModel::getRemoteAddress() {
	mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
	return mMonitor ? mMonitor->getRemoteAddress() : nullptr;
}

std::shared_ptr<tessaron::Conference> CallModel::getConference() const {
	// Asked from the engine each time, so it can already differ from mConference, which follows
	// when setConference runs.
	return mMonitor ? mMonitor->getConference() : nullptr;
}

std::shared_ptr<const tessaron::CallStats> CallModel::getAudioStats() const {
	// This and the two readers below return null without a call; callers must also expect null for
	// a stream the call does not have.
	return mMonitor ? mMonitor->getAudioStats() : nullptr;
}

std::shared_ptr<const tessaron::CallStats> CallModel::getVideoStats() const {
	return mMonitor ? mMonitor->getVideoStats() : nullptr;
}

std::shared_ptr<const tessaron::CallStats> CallModel::getTextStats() const {
	return mMonitor ? mMonitor->getTextStats() : nullptr;
}
