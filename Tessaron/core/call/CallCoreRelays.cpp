// CallCore: its pairing with its CallModel, the requests carried to the engine thread and the engine's answers
// brought back as property changes, the statistics reports, the end-of-recording toast and the headset keys.
#include "CallCore.hpp"

#include <QDebug>
#include <QMetaEnum>
#include <QQuickWindow>

#include <tessaron/call-params.hh>
#include <tessaron/call-stats.hh>
#include <tessaron/call.hh>
#include <tessaron/conference.hh>
#include <tessaron/video-source-descriptor.hh>

#include "CallGui.hpp"
#include "CallList.hpp"
#include "core/App.hpp"
#include "core/conference/ConferenceCore.hpp"
#include "core/utils/AppUtils.hpp"
#include "core/videoSource/VideoSourceDescriptorCore.hpp"
#include "core/videoSource/VideoSourceDescriptorGui.hpp"
#include "model/call/CallModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "model/videoSource/VideoSourceDescriptorModel.hpp"
#include "tool/Utils.hpp"

// The connection is made from the shared pointer that already owns this object, so this runs after
// construction and cannot be part of it. It has to come first here: both relay methods copy
// mCallModelConnection and the handlers they register reach the other thread through it.
void CallCore::setSelf(QSharedPointer<CallCore> me) {
	mCallModelConnection = SafeConnection<CallCore, CallModel>::create(me, mCallModel);
	makeRequestRelays();
	makeModelRelays();
	followMicrophoneLevelWatch();
	if (mShouldFindRemoteFriend) findRemoteFriend(me);
}

// Searches the whole call list, not just this call, so a headset key reported by one call's model
// can answer or reject another call that is ringing. A missing application, a missing list and no
// ringing call all give null, so callers have a single case to test.
QSharedPointer<CallCore> CallCore::firstPendingCall() {
	auto app = App::getInstance();
	auto list = app ? app->getCallList() : nullptr;
	return list ? list->getFirstIncommingPendingCall() : nullptr;
}

// Each request signal is received in the GUI thread, its arguments are captured by value, and the
// work on the model runs later in the engine thread. No property is set here: the new value comes
// back through makeModelRelays when the model reports the change. Until then the GUI goes on
// showing the old value.
void CallCore::makeRequestRelays() {
	auto connection = mCallModelConnection;
	// A request runs in the engine thread on this call's model.
	const auto toModel = [this](auto &&work) {
		// The work is copied into the queued function because the handler that built it has
		// returned by the time the engine thread runs it. For the same reason each handler holds
		// its own copy of toModel and not a reference to this method's local.
		mCallModelConnection->invokeToModel([this, work]() { work(*mCallModel); });
	};
	connection->makeConnectToCore(&CallCore::lAccept, [toModel](bool withVideo) {
		toModel([withVideo](CallModel &model) { model.accept(withVideo); });
	});
	connection->makeConnectToCore(&CallCore::lDecline,
	                              [toModel]() { toModel([](CallModel &model) { model.decline(); }); });
	connection->makeConnectToCore(&CallCore::lTerminate,
	                              [toModel]() { toModel([](CallModel &model) { model.terminate(); }); });
	connection->makeConnectToCore(&CallCore::lTerminateAllCalls,
	                              [toModel]() { toModel([](CallModel &model) { model.terminateAllCalls(); }); });
	connection->makeConnectToCore(&CallCore::lSetSpeakerMuted, [toModel](bool muted) {
		toModel([muted](CallModel &model) { model.setSpeakerMuted(muted); });
	});
	connection->makeConnectToCore(&CallCore::lSetMicrophoneMuted, [toModel](bool muted) {
		toModel([muted](CallModel &model) { model.setMicrophoneMuted(muted); });
	});
	connection->makeConnectToCore(&CallCore::lSetCameraEnabled, [toModel](bool enabled) {
		toModel([enabled](CallModel &model) { model.setCameraEnabled(enabled); });
	});
	connection->makeConnectToCore(&CallCore::lSetPaused, [toModel](bool paused) {
		toModel([paused](CallModel &model) { model.setPaused(paused); });
	});
	connection->makeConnectToCore(&CallCore::lTransferCall, [toModel](const QString &address) {
		toModel([address](CallModel &model) {
			// The text is turned into an address in the engine thread, just before its use. When
			// that yields null, no transfer is asked of the model and the call stays as it is.
			if (auto target = ToolModel::interpretUrl(address)) model.transferTo(target);
		});
	});
	connection->makeConnectToCore(&CallCore::lTransferCallToAnother, [toModel](const QString &uri) {
		toModel([uri](CallModel &model) {
			// The other call is looked up when the request runs, not when it was made, so what
			// counts is the calls there at that moment. Without a match nothing is transferred.
			if (auto other = ToolModel::getCallByRemoteAddress(uri)) model.transferToAnother(other);
		});
	});
	connection->makeConnectToCore(&CallCore::lStartRecording,
	                              [toModel]() { toModel([](CallModel &model) { model.startRecording(); }); });
	connection->makeConnectToCore(&CallCore::lStopRecording,
	                              [toModel]() { toModel([](CallModel &model) { model.stopRecording(); }); });
	connection->makeConnectToCore(&CallCore::lCheckAuthenticationTokenSelected, [toModel](const QString &token) {
		toModel([token](CallModel &model) { model.checkAuthenticationToken(token); });
	});
	connection->makeConnectToCore(&CallCore::lSkipZrtpAuthentication,
	                              [toModel]() { toModel([](CallModel &model) { model.skipZrtpAuthentication(); }); });
	connection->makeConnectToCore(&CallCore::lSetInputAudioDevice, [toModel](const QString &id) {
		toModel([id](CallModel &model) {
			// The identifier is matched with the recording capability, as the output request below
			// does with playback. An identifier that finds no such device leaves the current one
			// in use.
			if (auto device = ToolModel::findAudioDevice(id, tessaron::AudioDevice::Capabilities::CapabilityRecord))
				model.setInputAudioDevice(device);
		});
	});
	connection->makeConnectToCore(&CallCore::lSetOutputAudioDevice, [toModel](const QString &id) {
		toModel([id](CallModel &model) {
			if (auto device = ToolModel::findAudioDevice(id, tessaron::AudioDevice::Capabilities::CapabilityPlay))
				model.setOutputAudioDevice(device);
		});
	});
	connection->makeConnectToCore(
	    &CallCore::lSetConferenceVideoLayout, [toModel](TessaronEnums::ConferenceLayout layout) {
		    toModel([layout](CallModel &model) { model.changeConferenceVideoLayout(layout); });
	    });
	connection->makeConnectToCore(&CallCore::lSetVideoSourceDescriptor, [toModel](VideoSourceDescriptorGui *gui) {
		// The handle is read before the change of thread, so the queued work carries only the
		// source's model and never touches the GUI object. A null handle, or one without a core,
		// is not dropped: it hands a null source to the model.
		auto source = gui && gui->getCore() ? gui->getCore()->getModel() : nullptr;
		toModel([source](CallModel &model) { model.setVideoSourceDescriptorModel(source); });
	});
	connection->makeConnectToCore(&CallCore::lSendDtmf, [toModel](const QString &dtmf) {
		toModel([dtmf](CallModel &model) { model.sendDtmf(dtmf); });
	});
}

// The handlers registered here run in the engine thread, where they may question the call and its
// conference. They take out plain values, or build finished core objects, and only those travel on
// through toCore, whose work runs in the GUI thread. A new relay should keep to this split: read
// the engine before toCore, call setters inside it.
void CallCore::makeModelRelays() {
	auto connection = mCallModelConnection;
	// A model's value set on this object in the GUI thread.
	const auto toCore = [this](auto &&work) { mCallModelConnection->invokeToCore([this, work]() { work(*this); }); };
	// The ZRTP algorithms of a call that ZRTP keyed, as its current parameters say (those asked for need not: the
	// side that answers takes part whatever its own setting). The audio reports carry them from the first one made
	// after the exchange, which may come after the encryption event.
	const auto setZrtpStatsIfKeyed = [toCore](const std::shared_ptr<tessaron::Call> &call) {
		const auto current = call->getCurrentParams();
		// Leaving early keeps whatever ZRTP statistics were set before; they are not cleared when
		// the current parameters are missing or name another encryption.
		if (!current || current->getMediaEncryption() != tessaron::MediaEncryption::ZRTP) return;
		const ZrtpStats stats = zrtpStatsOf(call->getAudioStats());
		toCore([stats](CallCore &core) { core.setZrtpStats(stats); });
	};
	connection->makeConnectToModel(&CallModel::microphoneMutedChanged, [toCore](bool muted) {
		toCore([muted](CallCore &core) { core.setMicrophoneMuted(muted); });
	});
	connection->makeConnectToModel(&CallModel::remoteVideoEnabledChanged, [toCore](bool enabled) {
		toCore([enabled](CallCore &core) { core.setRemoteVideoEnabled(enabled); });
	});
	connection->makeConnectToModel(&CallModel::speakerMutedChanged, [toCore](bool muted) {
		toCore([muted](CallCore &core) { core.setSpeakerMuted(muted); });
	});
	connection->makeConnectToModel(
	    &CallModel::recordingChanged, [this, toCore](const std::shared_ptr<tessaron::Call> &, bool recording) {
		    // The path is read from the model while still in the engine thread and travels with
		    // the flag, because the message is composed later in the GUI thread. It is read on a
		    // start as well, where it goes unused.
		    const QString file = Utils::coreStringToAppString(mCallModel->getRecordFile());
		    toCore([recording, file](CallCore &core) {
			    // The old value must be taken before setRecording replaces it, as it is what tells
			    // a real end from a repeated report. Going from true to false shows the message,
			    // false to false returns silently, and a change to true returns as well.
			    const bool wasRecording = core.getRecording();
			    core.setRecording(recording);
			    if (core.mConferenceCore) core.mConferenceCore->setRecording(recording);
			    // Only a recording that really ran has ended and left a file.
			    if (!wasRecording || recording) return;
			    QQuickWindow *window = App::getInstance()->getOrCreateCallsWindow();
			    AppUtils::showInformationPopup(tr("call_record_end_message"),
			                                   tr("call_record_saved_in_file_message").arg(file), true, window);
		    });
	    });
	connection->makeConnectToModel(&CallModel::recordingFailed, [toCore](const QString &file) {
		toCore([file](CallCore &) {
			AppUtils::showInformationPopup(tr("call_record_failed_title"),
			                            tr("call_record_failed_message").arg(file.toHtmlEscaped()), false,
			                            App::getInstance()->getOrCreateCallsWindow());
		});
	});
	connection->makeConnectToModel(&CallModel::authenticationTokenVerified,
	                               [toCore](const std::shared_ptr<tessaron::Call> &, bool verified) {
		                               // Both properties are set before the signal goes out, so a
		                               // listener can read the outcome from them. The signal is
		                               // sent for a refusal too: verified false gives a token that
		                               // is not verified and a mismatch that is true.
		                               toCore([verified](CallCore &core) {
			                               core.setTokenVerified(verified);
			                               core.setIsMismatch(!verified);
			                               emit core.tokenVerified();
		                               });
	                               });
	connection->makeConnectToModel(&CallModel::remoteRecording,
	                               [toCore](const std::shared_ptr<tessaron::Call> &call, bool recording) {
		                               // Two different facts are carried: the flag that came with
		                               // the signal goes to the call's own property, while the
		                               // conference's recording state, asked for here, goes to its
		                               // ConferenceCore. Outside a conference the second is false.
		                               const auto conference = call->getConference();
		                               const bool conferenceRecording = conference && conference->isRecording();
		                               toCore([recording, conferenceRecording](CallCore &core) {
			                               if (core.mConferenceCore)
				                               core.mConferenceCore->setRecording(conferenceRecording);
			                               core.setRemoteRecording(recording);
		                               });
	                               });
	connection->makeConnectToModel(&CallModel::localVideoEnabledChanged, [toCore](bool enabled) {
		toCore([enabled](CallCore &core) { core.setLocalVideoEnabled(enabled); });
	});
	connection->makeConnectToModel(&CallModel::cameraEnabledChanged, [toCore](bool enabled) {
		toCore([enabled](CallCore &core) { core.setCameraEnabled(enabled); });
	});
	connection->makeConnectToModel(&CallModel::durationChanged, [toCore](int duration) {
		toCore([duration](CallCore &core) { core.setDuration(duration); });
	});
	connection->makeConnectToModel(&CallModel::qualityUpdated, [toCore](float quality) {
		toCore([quality](CallCore &core) { core.setCurrentQuality(quality); });
	});
	connection->makeConnectToModel(&CallModel::microphoneVolumeChanged, [toCore](float volume) {
		toCore([volume](CallCore &core) { core.setMicrophoneVolume(volume); });
	});
	connection->makeConnectToModel(&CallModel::errorMessageChanged, [toCore](const QString &error) {
		toCore([error](CallCore &core) { core.setLastErrorMessage(error); });
	});
	connection->makeConnectToModel(
	    &CallModel::stateChanged,
	    [toCore](const std::shared_ptr<tessaron::Call> &call, tessaron::Call::State state, const std::string &) {
		    // The conference and the paused state are read now, in the engine thread, and the GUI
		    // work below gets only the results. The state itself is the one the signal carried, so
		    // each report is passed on even if the call has moved further by then.
		    const auto conference = call->getConference();
		    const bool isConference = conference != nullptr;
		    const QString subject = conference ? Utils::coreStringToAppString(conference->getSubject()) : QString();
		    const bool paused = CallModel::isPaused(call);
		    toCore([state, isConference, subject, paused](CallCore &core) {
			    const auto appState = TessaronEnums::fromTessaron(state);
			    qDebug().noquote() << core.log().arg(QStringLiteral("::onStateChanged"))
			                       << QMetaEnum::fromType<TessaronEnums::CallState>().valueToKey(int(appState));
			    // Recording is offered in this one state; a report of any other, such as a paused
			    // call, withdraws it.
			    core.setRecordable(state == tessaron::Call::State::StreamsRunning);
			    core.setPaused(paused);
			    core.setIsConference(isConference);
			    if (core.mConferenceCore) core.mConferenceCore->setSubject(subject);
		    });
		    // The state is handed over last and by itself, after the properties that go with it.
		    // Listeners to the state change then find the paused, recordable and conference values
		    // already up to date. One of them, CallList::onStateChanged, removes the call from the
		    // list on Released, so nothing about this report should be left to set after it.
		    toCore([state](CallCore &core) { core.setState(TessaronEnums::fromTessaron(state)); });
	    });
	connection->makeConnectToModel(&CallModel::statusChanged, [toCore](tessaron::Call::Status status) {
		toCore([status](CallCore &core) { core.setStatus(TessaronEnums::fromTessaron(status)); });
	});
	connection->makeConnectToModel(&CallModel::transferStateChanged, [toCore](const std::shared_ptr<tessaron::Call> &,
	                                                                          tessaron::Call::State state) {
		// This is the progress of a transfer, kept in a property of its own, so the call's state
		// is not overwritten by it.
		toCore([state](CallCore &core) { core.setTransferState(TessaronEnums::fromTessaron(state)); });
	});
	// The two values that come with the signal are ignored; everything is read afresh from the
	// call and its model, so a repeated event simply sets the same values again.
	connection->makeConnectToModel(
	    &CallModel::encryptionChanged,
	    [this, toCore, setZrtpStatsIfKeyed](const std::shared_ptr<tessaron::Call> &call, bool, const std::string &) {
		    const auto encryption = CallModel::shownEncryption(call);
		    const bool keysSentInClear = CallModel::keysSentInClear(call);
		    // A conference's level follows its calls' encryption.
		    const auto conference = call->getConference();
		    const bool inConference = conference != nullptr;
		    const auto level =
		        conference ? conferenceSecurityLevelOf(conference) : TessaronEnums::ConferenceSecurityLevel::None;
		    const bool verified = mCallModel->getAuthenticationTokenVerified();
		    const bool mismatch = mCallModel->getZrtpCaseMismatch();
		    const QString localToken = Utils::coreStringToAppString(mCallModel->getLocalAtuhenticationToken());
		    const QStringList remoteTokens = mCallModel->getRemoteAtuhenticationTokens();
		    // Everything captured here is a copy read above. Tokens, mismatch and verification are
		    // set ahead of the encryption, so whoever reacts to the encryption change reads the
		    // values that belong to it.
		    toCore([=](CallCore &core) {
			    core.setLocalToken(localToken);
			    core.setRemoteTokens(remoteTokens);
			    core.setIsMismatch(mismatch);
			    core.setTokenVerified(verified);
			    core.setEncryption(encryption);
			    core.setKeysSentInClear(keysSentInClear);
			    // Outside a conference the None held in level is only a filler and is not applied,
			    // so the property keeps its value.
			    if (inConference) core.setConferenceSecurityLevel(level);
		    });
		    // The algorithms are asked for here and again on each audio report. If the report that
		    // carries them comes before this event, this call picks them up; if it comes after,
		    // the statsUpdated handler does.
		    setZrtpStatsIfKeyed(call);
	    });
	connection->makeConnectToModel(&CallModel::pausedChanged, [toCore](bool paused) {
		toCore([paused](CallCore &core) { core.setPaused(paused); });
	});
	connection->makeConnectToModel(
	    &CallModel::conferenceChanged, [this, toCore](const std::shared_ptr<tessaron::Conference> &conference) {
		    // Stays null when the call has left its conference, and is passed on all the same:
		    // that null is what clears the conference on the GUI side.
		    QSharedPointer<ConferenceCore> conferenceCore;
		    if (conference) {
			    // A conference shows its members' pictures: the call carries video from now on.
			    if (!mCallModel->videoEnabled()) mCallModel->enableVideo(true);
			    conferenceCore = ConferenceCore::create(conference);
			    const auto params = conference->getCurrentParams();
			    qInfo().noquote() << log().arg(QStringLiteral("Conference changed, security level:"))
			                      << (params ? TessaronEnums::toString(params->getSecurityLevel())
			                                 : QStringLiteral("no conference params"));
			    const auto level = conferenceSecurityLevelOf(conference);
			    // Sent before the conference itself, so the security level is already right when
			    // the change of conference is announced. It is sent only when there is a
			    // conference.
			    toCore([level](CallCore &core) { core.setConferenceSecurityLevel(level); });
		    }
		    // The microphone is the conference's while the call is in one, its own again afterwards.
		    const auto call = mCallModel->getMonitor();
		    // Without a call to question, the microphone counts as not muted.
		    const bool muted = call && CallModel::isMicrophoneMuted(call);
		    toCore([conferenceCore, muted](CallCore &core) {
			    core.setConference(conferenceCore);
			    core.setMicrophoneMuted(muted);
		    });
	    });
	connection->makeConnectToModel(&CallModel::conferenceVideoLayoutChanged,
	                               [toCore](TessaronEnums::ConferenceLayout layout) {
		                               toCore([layout](CallCore &core) { core.setConferenceVideoLayout(layout); });
	                               });
	connection->makeConnectToModel(&CallModel::videoDescriptorChanged, [this, toCore]() {
		const auto source = mCallModel->getMonitor() ? mCallModel->getMonitor()->getVideoSource() : nullptr;
		// The descriptor is built on a clone, separate from the source the call is using. A call
		// without a source still gets a descriptor, made from null, so the property is renewed and
		// does not keep the earlier source.
		auto descriptor = VideoSourceDescriptorCore::create(source ? source->clone() : nullptr);
		toCore([descriptor](CallCore &core) { core.setVideoSourceDescriptor(descriptor); });
	});
	connection->makeConnectToModel(
	    &CallModel::statsUpdated,
	    [toCore, setZrtpStatsIfKeyed](const std::shared_ptr<tessaron::Call> &call,
	                                  const std::shared_ptr<const tessaron::CallStats> &stats) {
		    if (!stats) return;
		    // The type only says which group to refresh; the figures are worked out from the call
		    // by audioStatsOf or videoStatsOf. Reports of another type match neither branch and
		    // change nothing.
		    if (stats->getType() == tessaron::StreamType::Audio) {
			    const AudioStats audio = audioStatsOf(call);
			    toCore([audio](CallCore &core) { core.setAudioStats(audio); });
			    setZrtpStatsIfKeyed(call);
		    } else if (stats->getType() == tessaron::StreamType::Video) {
			    const VideoStats video = videoStatsOf(call);
			    toCore([video](CallCore &core) { core.setVideoStats(video); });
		    }
	    });
	// The key answers the first ringing call in the list, which may not be the call whose model
	// reported it. The window is opened on that call first, then its own lAccept is emitted, so
	// the request reaches its model in the engine thread like one from the GUI. The false means
	// without video.
	connection->makeConnectToModel(&CallModel::headsetAnswerCallRequested, [toCore]() {
		toCore([](CallCore &) {
			auto pending = firstPendingCall();
			if (!pending) return;
			AppUtils::openCallsWindow(App::getInstance()->getCallList()->getCallGui(pending));
			emit pending->lAccept(false);
		});
	});
	connection->makeConnectToModel(&CallModel::headsetEndCallRequested, [toCore]() {
		toCore([](CallCore &core) {
			// The mark is put on the window before the end is requested, so it is already there
			// when the call's end is reported. If no window can be had, the call is still ended.
			if (auto window = AppUtils::getOrCreateCallsWindow()) window->setProperty("callTerminatedByUser", true);
			emit core.lTerminate();
		});
	});
	// Unlike answering and rejecting, holding, resuming and muting act on the call that reported
	// the key. They emit the same request signals as the GUI, and the properties follow once the
	// model reports the change.
	connection->makeConnectToModel(&CallModel::headsetHoldCallRequested,
	                               [toCore]() { toCore([](CallCore &core) { emit core.lSetPaused(true); }); });
	connection->makeConnectToModel(&CallModel::headsetMicrophoneMuteToggled, [toCore](bool mute) {
		toCore([mute](CallCore &core) { emit core.lSetMicrophoneMuted(mute); });
	});
	connection->makeConnectToModel(&CallModel::headsetRejectCallRequested, [toCore]() {
		toCore([](CallCore &) {
			if (auto pending = firstPendingCall()) emit pending->lDecline();
		});
	});
	connection->makeConnectToModel(&CallModel::headsetResumeCallRequested,
	                               [toCore]() { toCore([](CallCore &core) { emit core.lSetPaused(false); }); });
}
