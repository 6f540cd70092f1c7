// SettingsCore: the relays between the settings object (GUI thread) and SettingsModel and CoreModel (engine
// thread). A change relay takes a model signal in the engine thread and applies its value here in the GUI
// thread; a request relay takes a signal of this object in the GUI thread and calls the model in the engine
// thread. Every hop goes through the SafeConnection, so a relay toward an end that is gone does nothing.
#include "SettingsCore.hpp"

#include <tessaron/account.hh>

#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/Utils.hpp"

// Keeps the GUI-side copy of the settings in step with the engine by wiring pairs of signals once,
// when setSelf runs. setSelf creates the connection first and installRelays then hangs every relay
// on it, so nothing here works before that call. A requested value is not stored when it is asked
// for: it travels to the model, and the member changes when the model announces it back.
// Announcements end in one of three ways: through applyFromModel and a setter, through store with
// a notification on change, or as a direct write or plain setter call. Media requests are also
// counted in mPendingRequests while they are under way.
template <typename Value, typename Apply>
void SettingsCore::relayFromModel(void (SettingsModel::*changed)(Value), Apply &&apply) {
	// The relay holds the connection weakly. A strong pointer captured here would let the relay
	// prolong the life of the very connection it runs on.
	QWeakPointer<ModelConnection> weakConnection = mSettingsModelConnection;
	mSettingsModelConnection->makeConnectToModel(changed,
	                                             [weakConnection, apply = std::forward<Apply>(apply)](Value value) {
		                                             // The strong reference lasts for this call only. The
		                                             // inner lambda captures value by copy, even when
		                                             // Value is a const reference, because it runs later
		                                             // in another thread, when the signal's argument may
		                                             // be gone.
		                                             if (auto connection = weakConnection.toStrongRef())
			                                             connection->invokeToCore([apply, value]() { apply(value); });
	                                             });
}

// Round trip for one key: request signal, model setter, model announcement, member, notification.
// Value is deduced from both changed and member, so the model signal must carry exactly the
// member's type; a const reference there would not compile against a plain member. The request
// must be a real signal of SettingsCore, although those passed in are named like setters. With a
// member at false and a request for true, the member stays false until changed(true) comes back;
// if the model announces nothing, it stays false.
template <typename Value, typename Signal, typename ModelSetter>
void SettingsCore::relayInterfaceKey(Signal request,
                                     ModelSetter write,
                                     void (SettingsModel::*changed)(Value),
                                     Value SettingsCore::*member,
                                     void (SettingsCore::*notify)()) {
	QWeakPointer<ModelConnection> weakConnection = mSettingsModelConnection;
	// A plain pointer without ownership. It is dereferenced only inside invokeToModel, so it
	// relies on the connection to drop the call when the model is gone.
	SettingsModel *model = SettingsModel::getInstance().get();
	// The value is taken by const reference to fit signals of either style, then copied into the
	// inner lambda for the hop.
	mSettingsModelConnection->makeConnectToCore(request, [weakConnection, model, write](const Value &value) {
		if (auto connection = weakConnection.toStrongRef())
			connection->invokeToModel([model, write, value]() { (model->*write)(value); });
	});
	// The value shows once the model has stored it.
	relayFromModel(changed, [this, member, notify](const Value &value) {
		// store both writes the member and decides whether the interface hears of it: notify is
		// emitted only when it returns true. The notification carries no value, so listeners read
		// the member, which is already written by then.
		if (store(this->*member, value)) emit(this->*notify)();
	});
}

// Sends a user's media choice to the model and keeps a count for its kind until the model call has
// returned. The request callable runs in the engine thread and receives the model as an argument,
// so it must not touch members of this object.
template <typename Value, typename Request>
void SettingsCore::relayMediaRequest(void (SettingsCore::*signal)(Value), PendingRequest pending, Request &&request) {
	QWeakPointer<ModelConnection> weakConnection = mSettingsModelConnection;
	mSettingsModelConnection->makeConnectToCore(
	    signal, [this, weakConnection, pending, request = std::forward<Request>(request)](Value value) {
		    // Checked before anything is changed: a request that cannot be sent must not raise a
		    // count that no one would lower.
		    auto connection = weakConnection.toStrongRef();
		    if (!connection) return;
		    // The model's answer to this request is not an edit of the user.
		    mAutoSaved = true;
		    // A count and not a flag, because requests can overlap. Two quick gain changes take it
		    // from 0 to 1 to 2; the first completion leaves 1, so the second is still seen as
		    // pending, and the next one brings it to 0. It is raised and lowered in the GUI thread
		    // alone, so it needs no lock.
		    ++mPendingRequests[pending];
		    connection->invokeToModel([this, weakConnection, pending, request, value]() {
			    // Without a model the request is skipped, but the code below still lowers the
			    // count.
			    if (auto model = SettingsModel::getInstance()) request(*model, value);
			    // Posted after the request has returned. An answer the model emits during the call
			    // is therefore handed to the GUI thread before the decrement. Lowering the count
			    // in the engine thread instead would race with the increment.
			    if (auto connection = weakConnection.toStrongRef())
				    connection->invokeToCore([this, pending]() { --mPendingRequests[pending]; });
		    });
	    });
}

// Second stage of construction, needed because the connection takes a shared pointer to this
// object, which a constructor does not have yet. The pointer passed in must refer to this same
// object: the relays capture this, while the connection follows me.
void SettingsCore::setSelf(QSharedPointer<SettingsCore> me) {
	mustBeInTessaronThread(getClassName());
	// Has to come before installRelays and the weak pointer below, which both use
	// mSettingsModelConnection.
	mSettingsModelConnection = ModelConnection::create(me, SettingsModel::getInstance());
	installRelays();

	QWeakPointer<ModelConnection> weakConnection = mSettingsModelConnection;
	// These signals come from CoreModel, not from SettingsModel, so they are connected by hand.
	// The direct connection runs the lambda in the emitting thread; an automatic one would queue
	// the engine types in the arguments toward the GUI thread.
	connect(
	    CoreModel::getInstance().get(), &CoreModel::logCollectionUploadStateChanged, this,
	    [this, weakConnection](const std::shared_ptr<tessaron::Core> &, tessaron::Core::LogCollectionUploadState state,
	                           const std::string &info) {
		    // Progress reports are dropped so that logsUploadTerminated stands for an end of the
		    // upload. Every other state except Delivered is reported as a failure, with its text
		    // passed along.
		    if (state == tessaron::Core::LogCollectionUploadState::InProgress) return;
		    const bool delivered = state == tessaron::Core::LogCollectionUploadState::Delivered;
		    const QString text = Utils::coreStringToAppString(info);
		    if (auto connection = weakConnection.toStrongRef())
			    connection->invokeToCore([this, delivered, text]() { emit logsUploadTerminated(delivered, text); });
	    },
	    Qt::DirectConnection);
	// Direct for the same reason as above: the account's parameters are read in the emitting
	// thread, and only a QString crosses over.
	connect(
	    CoreModel::getInstance().get(), &CoreModel::defaultAccountChanged, this,
	    [this, weakConnection](const std::shared_ptr<tessaron::Core> &,
	                           const std::shared_ptr<tessaron::Account> &account) {
		    // The default account can be null, for instance once the last one is removed. The
		    // domain is then a null QString and goes through the same comparison.
		    const QString domain =
		        account ? Utils::coreStringToAppString(account->getParams()->getDomain()) : QString();
		    // The comparison waits for the GUI thread because mDefaultDomain belongs to this
		    // object.
		    if (auto connection = weakConnection.toStrongRef())
			    connection->invokeToCore([this, domain]() { setShowAccountDevices(domain == mDefaultDomain); });
	    },
	    Qt::DirectConnection);
}

// Needs a valid mSettingsModelConnection. The helpers declared inside are locals, but the
// callables they return hold copies of this and of the member pointers, so the relays can outlive
// this call.
void SettingsCore::installRelays() {
	// A buffered value announced by the model.
	const auto buffered = [this](auto setter) {
		// The inner lambda captures by reference, so applyFromModel has to run it before
		// returning. Calling a setter outside applyFromModel would make a model announcement look
		// like any other call of that setter.
		return [this, setter](const auto &value) { applyFromModel([&]() { (this->*setter)(value); }); };
	};

	// Live state and not a setting: it bypasses applyFromModel and is signalled each time, even
	// when the value repeats.
	relayFromModel(&SettingsModel::captureGraphRunningChanged, [this](bool running) {
		mCaptureGraphRunning = running;
		emit captureGraphRunningChanged(running);
	});
	relayFromModel(&SettingsModel::vfsEnabledChanged, buffered(&SettingsCore::setVfsEnabled));
	relayFromModel(&SettingsModel::videoEnabledChanged, buffered(&SettingsCore::setVideoEnabled));
	relayFromModel(&SettingsModel::echoCancellationEnabledChanged, buffered(&SettingsCore::setEchoCancellationEnabled));
	relayFromModel(&SettingsModel::noiseSuppressionEnabledChanged, buffered(&SettingsCore::setNoiseSuppressionEnabled));
	relayFromModel(&SettingsModel::ipv6EnabledChanged, buffered(&SettingsCore::setIpv6Enabled));
	relayFromModel(&SettingsModel::callForwardToAddressChanged, buffered(&SettingsCore::setCallForwardToAddress));
	relayFromModel(&SettingsModel::hideFpsChanged, buffered(&SettingsCore::setHideFps));
	relayFromModel(&SettingsModel::autoStartChanged, [this](bool autoStart) {
		// The old value has to be read before the setter can overwrite it. With false held and
		// true arriving, before differs and the signal is emitted; with true held and true
		// arriving, this relay emits nothing.
		const bool before = mAutoStart;
		applyFromModel([&]() { setAutoStart(autoStart); });
		if (before != autoStart) emit autoStartChanged();
	});
	relayFromModel(&SettingsModel::autoDownloadReceivedFilesChanged,
	               buffered(&SettingsCore::setAutoDownloadReceivedFiles));
	relayFromModel(&SettingsModel::displayNotificationContentChanged,
	               buffered(&SettingsCore::setDisplayNotificationContent));
	relayFromModel(&SettingsModel::downloadFolderChanged, buffered(&SettingsCore::setDownloadFolder));
	relayFromModel(&SettingsModel::automaticallyRecordCallsEnabledChanged,
	               buffered(&SettingsCore::setAutomaticallyRecordCallsEnabled));

	// Devices, gains and layout: the call window's requests act at once; the model's answers come back
	// through the buffered setters.
	// The devices are first read when the audio page asks for them: that first reading is no change.
	const auto device = [this, buffered](QVariantMap SettingsCore::*member, void (SettingsCore::*notify)(QVariantMap),
	                                     void (SettingsCore::*setter)(const QVariantMap &)) {
		// The setter is wrapped by buffered once, here, and the wrapped copy is kept in the relay.
		return [this, member, notify, change = buffered(setter)](const QVariantMap &value) {
			// An empty map means that no device was read yet. The first device is then stored and
			// signalled directly, without the setter or applyFromModel; the second one finds a
			// filled map and takes the buffered path. If the first announcement is itself empty,
			// the next one still counts as the first reading.
			if (!(this->*member).isEmpty()) return change(value);
			this->*member = value;
			emit(this->*notify)(value);
		};
	};
	// The chosen device is not stored here. It reaches mCaptureDevice through the
	// captureDeviceChanged relay just below.
	relayMediaRequest(&SettingsCore::lSetCaptureDevice, CaptureDeviceRequest,
	                  [](SettingsModel &model, const QVariantMap &device) { model.setCaptureDevice(device); });
	relayFromModel(
	    &SettingsModel::captureDeviceChanged,
	    device(&SettingsCore::mCaptureDevice, &SettingsCore::captureDeviceChanged, &SettingsCore::setCaptureDevice));
	relayMediaRequest(&SettingsCore::lSetPlaybackDevice, PlaybackDeviceRequest,
	                  [](SettingsModel &model, const QVariantMap &device) { model.setPlaybackDevice(device); });
	relayFromModel(
	    &SettingsModel::playbackDeviceChanged,
	    device(&SettingsCore::mPlaybackDevice, &SettingsCore::playbackDeviceChanged, &SettingsCore::setPlaybackDevice));
	// The ringer has no media request in this function, so its relay only follows the model and no
	// pending count goes with it.
	relayFromModel(
	    &SettingsModel::ringerDeviceChanged,
	    device(&SettingsCore::mRingerDevice, &SettingsCore::ringerDeviceChanged, &SettingsCore::setRingerDevice));
	relayMediaRequest(&SettingsCore::lSetPlaybackGain, PlaybackGainRequest,
	                  [](SettingsModel &model, float gain) { model.setPlaybackGain(gain); });
	// Gains have setters of their own for values coming from the model, in place of the buffered
	// wrapper.
	relayFromModel(&SettingsModel::playbackGainChanged, [this](float gain) { setPlaybackGainFromModel(gain); });
	relayMediaRequest(&SettingsCore::lSetCaptureGain, CaptureGainRequest,
	                  [](SettingsModel &model, float gain) { model.setCaptureGain(gain); });
	relayFromModel(&SettingsModel::captureGainChanged, [this](float gain) { setCaptureGainFromModel(gain); });
	// Passed straight through and kept in no member: a listener that misses one value has to wait
	// for the next.
	relayFromModel(&SettingsModel::micVolumeChanged, [this](float volume) { emit micVolumeChanged(volume); });
	// The lists say what can be chosen, not what is chosen, so they go to plain setters outside
	// applyFromModel.
	relayFromModel(&SettingsModel::captureDevicesChanged,
	               [this](const QVariantList &list) { setCaptureDevices(list); });
	relayFromModel(&SettingsModel::playbackDevicesChanged,
	               [this](const QVariantList &list) { setPlaybackDevices(list); });
	relayFromModel(&SettingsModel::ringerDevicesChanged, [this](const QVariantList &list) { setRingerDevices(list); });
	relayMediaRequest(&SettingsCore::lSetVideoDevice, VideoDeviceRequest,
	                  [](SettingsModel &model, const QString &device) { model.setVideoDevice(device); });
	relayFromModel(&SettingsModel::ringtoneChanged, buffered(&SettingsCore::setRingtone));
	relayFromModel(&SettingsModel::videoDeviceChanged, buffered(&SettingsCore::setVideoDevice));
	relayFromModel(&SettingsModel::videoDevicesChanged,
	               [this](const QStringList &devices) { setVideoDevices(devices); });
	relayMediaRequest(&SettingsCore::lSetConferenceLayout, ConferenceLayoutRequest,
	                  [](SettingsModel &model, const QVariantMap &layout) {
		                  // Only the "id" entry of the map counts. It goes from integer to the
		                  // application's enum and then to the engine's. A map without "id" yields
		                  // 0, hence the enumerator with value 0, and no error.
		                  model.setDefaultConferenceLayout(TessaronEnums::toTessaron(
		                      static_cast<TessaronEnums::ConferenceLayout>(layout.value("id").toInt())));
	                  });

	// Engine-held choices announced without their value: read back in the engine thread.
	QWeakPointer<ModelConnection> weakConnection = mSettingsModelConnection;
	SettingsModel *model = SettingsModel::getInstance().get();
	// For signals without an argument, which relayFromModel cannot take. The read callable must
	// return something that can be copied across threads, since apply receives that copy in the
	// GUI thread.
	const auto readBack = [this, weakConnection, model](void (SettingsModel::*changed)(), auto read, auto apply) {
		mSettingsModelConnection->makeConnectToModel(changed, [weakConnection, model, read, apply]() {
			// Read before the hop, while still in the engine thread. Reading inside the GUI lambda
			// would call the model from the wrong thread.
			auto value = read(*model);
			if (auto connection = weakConnection.toStrongRef())
				connection->invokeToCore([apply, value]() { apply(value); });
		});
	};
	readBack(
	    &SettingsModel::conferenceLayoutChanged,
	    [](SettingsModel &model) { return TessaronEnums::fromTessaron(model.getDefaultConferenceLayout()); },
	    [this](TessaronEnums::ConferenceLayout layout) {
		    applyFromModel([&]() { setConferenceLayout(TessaronEnums::toVariant(layout)); });
	    });
	// Unlike the layout, which crosses as an enum and becomes a variant in the GUI thread, the
	// encryption is already turned into its map on the engine side.
	readBack(
	    &SettingsModel::mediaEncryptionChanged,
	    [](SettingsModel &model) {
		    return TessaronEnums::toVariant(TessaronEnums::fromTessaron(model.getDefaultMediaEncryption()));
	    },
	    [this](const QVariantMap &encryption) { applyFromModel([&]() { setMediaEncryption(encryption); }); });
	readBack(
	    &SettingsModel::mediaEncryptionMandatoryChanged,
	    [](SettingsModel &model) { return model.getMediaEncryptionMandatory(); },
	    [this](bool mandatory) { applyFromModel([&]() { setMediaEncryptionMandatory(mandatory); }); });
	relayFromModel(&SettingsModel::createEndToEndEncryptedMeetingsAndGroupCallsChanged,
	               buffered(&SettingsCore::setCreateEndToEndEncryptedMeetingsAndGroupCalls));

	// Logs: the crash reporter follows the logs switch.
	relayFromModel(&SettingsModel::logsEnabledChanged, [this](bool enabled) {
		// Both setters share one applyFromModel call, so the pair is handled as a single
		// announcement: a false from the model switches both off.
		applyFromModel([&]() {
			setCrashReporterEnabled(enabled);
			setLogsEnabled(enabled);
		});
	});
	relayFromModel(&SettingsModel::fullLogsEnabledChanged, buffered(&SettingsCore::setFullLogsEnabled));

	// Do-not-disturb: written at once, shown when the model confirms it.
	mSettingsModelConnection->makeConnectToCore(&SettingsCore::lEnableDnd, [weakConnection](bool enable) {
		// No pending count and no mAutoSaved here, unlike media requests: do-not-disturb is not
		// one of the buffered values.
		if (auto connection = weakConnection.toStrongRef())
			connection->invokeToModel([enable]() {
				// The model is fetched again in the engine thread, and the request is dropped if
				// there is none.
				if (auto model = SettingsModel::getInstance()) model->enableDnd(enable);
			});
	});
	relayFromModel(&SettingsModel::dndChanged, [this](bool enabled) { setDndEnabled(enabled); });
	relayFromModel(&SettingsModel::cardDAVMinCharResearchChanged,
	               [this](int min) { setCardDAVMinCharForResearch(min); });

	// Interface keys: written at once, shown when the model confirms them.
	relayInterfaceKey(&SettingsCore::setDisableChatFeature, &SettingsModel::setDisableChatFeature,
	                  &SettingsModel::disableChatFeatureChanged, &SettingsCore::mDisableChatFeature,
	                  &SettingsCore::disableChatFeatureChanged);
	relayInterfaceKey(&SettingsCore::setDisableMeetingsFeature, &SettingsModel::setDisableMeetingsFeature,
	                  &SettingsModel::disableMeetingsFeatureChanged, &SettingsCore::mDisableMeetingsFeature,
	                  &SettingsCore::disableMeetingsFeatureChanged);
	// Buffered values whose model announcement always reaches the interface, equal or not.
	const auto announced = [this](auto member, auto notify) {
		// Writes the member directly, without a setter, store or applyFromModel. The notification
		// must take no argument, and listeners find the new value in the member.
		return [this, member, notify](const auto &value) {
			this->*member = value;
			emit(this->*notify)();
		};
	};
	relayFromModel(&SettingsModel::showPastMeetingsChanged,
	               announced(&SettingsCore::mShowPastMeetings, &SettingsCore::showPastMeetingsChanged));
	relayInterfaceKey(&SettingsCore::setDisableBroadcastFeature, &SettingsModel::setDisableBroadcastFeature,
	                  &SettingsModel::disableBroadcastFeatureChanged, &SettingsCore::mDisableBroadcastFeature,
	                  &SettingsCore::disableBroadcastFeatureChanged);
	relayInterfaceKey(&SettingsCore::setDisableCallForward, &SettingsModel::setDisableCallForward,
	                  &SettingsModel::disableCallForwardChanged, &SettingsCore::mDisableCallForward,
	                  &SettingsCore::disableCallForwardChanged);
	// The compiler checks that the types agree, not that the five members belong to the same key.
	// With two keys of the same type, a mixed-up member or signal still compiles and updates the
	// wrong one.
	relayInterfaceKey(&SettingsCore::setHideSettings, &SettingsModel::setHideSettings,
	                  &SettingsModel::hideSettingsChanged, &SettingsCore::mHideSettings,
	                  &SettingsCore::hideSettingsChanged);
	relayInterfaceKey(&SettingsCore::setHideAccountSettings, &SettingsModel::setHideAccountSettings,
	                  &SettingsModel::hideAccountSettingsChanged, &SettingsCore::mHideAccountSettings,
	                  &SettingsCore::hideAccountSettingsChanged);
	relayFromModel(&SettingsModel::hideFpsChanged, announced(&SettingsCore::mHideFps, &SettingsCore::hideFpsChanged));
	relayInterfaceKey(&SettingsCore::setDisableCallRecordings, &SettingsModel::setDisableCallRecordings,
	                  &SettingsModel::disableCallRecordingsChanged, &SettingsCore::mDisableCallRecordings,
	                  &SettingsCore::disableCallRecordingsChanged);
	relayInterfaceKey(&SettingsCore::setAssistantHideCreateAccount, &SettingsModel::setAssistantHideCreateAccount,
	                  &SettingsModel::assistantHideCreateAccountChanged, &SettingsCore::mAssistantHideCreateAccount,
	                  &SettingsCore::assistantHideCreateAccountChanged);
	relayInterfaceKey(&SettingsCore::setAssistantDisableQrCode, &SettingsModel::setAssistantDisableQrCode,
	                  &SettingsModel::assistantDisableQrCodeChanged, &SettingsCore::mAssistantDisableQrCode,
	                  &SettingsCore::assistantDisableQrCodeChanged);
	relayInterfaceKey(
	    &SettingsCore::setAssistantHideThirdPartyAccount, &SettingsModel::setAssistantHideThirdPartyAccount,
	    &SettingsModel::assistantHideThirdPartyAccountChanged, &SettingsCore::mAssistantHideThirdPartyAccount,
	    &SettingsCore::assistantHideThirdPartyAccountChanged);
	relayInterfaceKey(&SettingsCore::setHideSipAddresses, &SettingsModel::setHideSipAddresses,
	                  &SettingsModel::hideSipAddressesChanged, &SettingsCore::mHideSipAddresses,
	                  &SettingsCore::hideSipAddressesChanged);
	relayInterfaceKey(&SettingsCore::setDarkModeAllowed, &SettingsModel::setDarkModeAllowed,
	                  &SettingsModel::darkModeAllowedChanged, &SettingsCore::mDarkModeAllowed,
	                  &SettingsCore::darkModeAllowedChanged);
	relayInterfaceKey(&SettingsCore::setMaxAccount, &SettingsModel::setMaxAccount, &SettingsModel::maxAccountChanged,
	                  &SettingsCore::mMaxAccount, &SettingsCore::maxAccountChanged);
	relayInterfaceKey(&SettingsCore::setAssistantGoDirectlyToThirdPartySipAccountLogin,
	                  &SettingsModel::setAssistantGoDirectlyToThirdPartySipAccountLogin,
	                  &SettingsModel::assistantGoDirectlyToThirdPartySipAccountLoginChanged,
	                  &SettingsCore::mAssistantGoDirectlyToThirdPartySipAccountLogin,
	                  &SettingsCore::assistantGoDirectlyToThirdPartySipAccountLoginChanged);
	relayInterfaceKey(&SettingsCore::setFileTransferServerUrl, &SettingsModel::setFileTransferServerUrl,
	                  &SettingsModel::fileTransferServerUrlChanged, &SettingsCore::mFileTransferServerUrl,
	                  &SettingsCore::fileTransferServerUrlChanged);
	// Domain and transport are separate keys with separate round trips. Between the two answers
	// the interface can show the new domain with the old transport.
	relayInterfaceKey(
	    &SettingsCore::setAssistantThirdPartySipAccountDomain, &SettingsModel::setAssistantThirdPartySipAccountDomain,
	    &SettingsModel::assistantThirdPartySipAccountDomainChanged, &SettingsCore::mAssistantThirdPartySipAccountDomain,
	    &SettingsCore::assistantThirdPartySipAccountDomainChanged);
	relayInterfaceKey(&SettingsCore::setAssistantThirdPartySipAccountTransport,
	                  &SettingsModel::setAssistantThirdPartySipAccountTransport,
	                  &SettingsModel::assistantThirdPartySipAccountTransportChanged,
	                  &SettingsCore::mAssistantThirdPartySipAccountTransport,
	                  &SettingsCore::assistantThirdPartySipAccountTransportChanged);
	relayFromModel(&SettingsModel::autoStartChanged,
	               announced(&SettingsCore::mAutoStart, &SettingsCore::autoStartChanged));
	relayInterfaceKey(&SettingsCore::setExitOnClose, &SettingsModel::setExitOnClose, &SettingsModel::exitOnCloseChanged,
	                  &SettingsCore::mExitOnClose, &SettingsCore::exitOnCloseChanged);
	relayInterfaceKey(&SettingsCore::setSyncLdapContacts, &SettingsModel::setSyncLdapContacts,
	                  &SettingsModel::syncLdapContactsChanged, &SettingsCore::mSyncLdapContacts,
	                  &SettingsCore::syncLdapContactsChanged);
	// Code that reads mConfigLocale right after asking for a change still gets the old locale; it
	// has to wait for configLocaleChanged.
	relayInterfaceKey(&SettingsCore::setConfigLocale, &SettingsModel::setConfigLocale,
	                  &SettingsModel::configLocaleChanged, &SettingsCore::mConfigLocale,
	                  &SettingsCore::configLocaleChanged);
	relayFromModel(&SettingsModel::downloadFolderChanged, [this](const QString &folder) {
		{
			// The lock covers the assignment only and is released before the signal. A directly
			// connected slot that took the same mutex to read the folder would otherwise block on
			// it.
			QMutexLocker locker(&mDownloadFolderMutex);
			mDownloadFolder = folder;
		}
		emit downloadFolderChanged();
	});
	// Announcing the same count twice signals twice, so listeners must tolerate a notification
	// without a change.
	relayFromModel(&SettingsModel::shortcutCountChanged,
	               announced(&SettingsCore::mShortcutCount, &SettingsCore::shortcutCountChanged));
	relayFromModel(&SettingsModel::shortcutsChanged,
	               announced(&SettingsCore::mShortcuts, &SettingsCore::shortcutsChanged));
	relayInterfaceKey(&SettingsCore::setCallToneIndicationsEnabled, &SettingsModel::setCallToneIndicationsEnabled,
	                  &SettingsModel::callToneIndicationsEnabledChanged, &SettingsCore::mCallToneIndicationsEnabled,
	                  &SettingsCore::callToneIndicationsEnabledChanged);
	relayInterfaceKey(&SettingsCore::setCommandLine, &SettingsModel::setCommandLine, &SettingsModel::commandLineChanged,
	                  &SettingsCore::mCommandLine, &SettingsCore::commandLineChanged);
	relayInterfaceKey(&SettingsCore::setDisableCommandLine, &SettingsModel::setDisableCommandLine,
	                  &SettingsModel::disableCommandLineChanged, &SettingsCore::mDisableCommandLine,
	                  &SettingsCore::disableCommandLineChanged);
	relayInterfaceKey(&SettingsCore::setThemeAboutPictureUrl, &SettingsModel::setThemeAboutPictureUrl,
	                  &SettingsModel::themeAboutPictureUrlChanged, &SettingsCore::mThemeAboutPictureUrl,
	                  &SettingsCore::themeAboutPictureUrlChanged);
	// The colour and the mode below are announced independently, so a listener that needs both has
	// to handle either signal arriving first.
	relayInterfaceKey(&SettingsCore::setThemeMainColor, &SettingsModel::setThemeMainColor,
	                  &SettingsModel::themeMainColorChanged, &SettingsCore::mThemeMainColor,
	                  &SettingsCore::themeMainColorChanged);
	relayInterfaceKey(&SettingsCore::setThemeMode, &SettingsModel::setThemeMode, &SettingsModel::themeModeChanged,
	                  &SettingsCore::mThemeMode, &SettingsCore::themeModeChanged);
}
