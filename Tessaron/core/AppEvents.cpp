// The engine's events in the application object, the orders of the command line and of a second instance,
// remote provisioning, the update check, and the stop and restart of the program.
#include "App.hpp"

#include <QDebug>
#include <QPlatformSurfaceEvent>
#include <QtQml>

#include "core/account/AccountCore.hpp"
#include "core/account/AccountList.hpp"
#include "core/call-history/CallHistoryList.hpp"
#include "core/call/CallCore.hpp"
#include "core/call/CallGui.hpp"
#include "core/call/CallList.hpp"
#include "core/chat/ChatList.hpp"
#include "core/memory/HeapTrimmer.hpp"
#include "core/notifier/Notifier.hpp"
#include "core/setting/SettingsCore.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/cli/CliModel.hpp"
#include "model/core/CoreModel.hpp"
#include "model/friend/FriendsManager.hpp"
#include "tool/Utils.hpp"
#include "tool/request/RequestDialog.hpp"
#include "tool/ui/CallbackHelper.hpp"
#include "tool/ui/FrameSerializer.hpp"
#include "tool/ui/SharedRenderCaches.hpp"

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/auth-info.hh>
#include <tessaron/config.hh>

namespace {
constexpr int LastEventPassMs = 500;
// A bound on the passes of the end's final delivery: events that keep posting new ones never end it.
constexpr int FinalDeliveryPasses = 100;

// Counts the events the application delivers while it is installed as its event filter.
class DeliveryCounter : public QObject {
public:
	bool eventFilter(QObject *, QEvent *) override {
		++delivered;
		return false;
	}
	int delivered = 0;
};

// Delivers what is still posted to this thread, and what that posts in turn, while the application object still
// stands. Left for its destruction, Qt would destroy those events under its post-event lock, and an event
// holding the last reference to an object released with deleteLater would post again under that lock and
// never return.
void deliverWhatIsPosted(QCoreApplication &application) {
	DeliveryCounter counter;
	application.installEventFilter(&counter);
	for (int pass = 0; pass < FinalDeliveryPasses; ++pass) {
		counter.delivered = 0;
		QCoreApplication::sendPostedEvents();
		QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
		if (counter.delivered == 0) break;
	}
	application.removeEventFilter(&counter);
}

QStringList redacted(const QStringList &orders) {
	QStringList texts;
	for (const QString &order : orders)
		texts << Utils::redactAddresses(order);
	return texts;
}
} // namespace

void App::setSelf(QSharedPointer<App> me) {
	mCoreModelConnection = SafeConnection<App, CoreModel>::create(me, CoreModel::getInstance());
	mCoreModelConnection->makeConnectToModel(&CoreModel::callCreated, &App::onCallCreated);
	// What a burst of messages or a call released goes back to the system once they have stopped.
	HeapTrimmer *trimmer = HeapTrimmer::instance();
	mCoreModelConnection->makeConnectToModel(&CoreModel::messageReceived, [trimmer]() { trimmer->noteActivity(); });
	mCoreModelConnection->makeConnectToModel(&CoreModel::messagesReceived, [trimmer]() { trimmer->noteActivity(); });
	mCoreModelConnection->makeConnectToModel(
	    &CoreModel::callStateChanged,
	    [this, trimmer](const std::shared_ptr<tessaron::Core> &core, const std::shared_ptr<tessaron::Call> &,
	                    tessaron::Call::State state, const std::string &) {
		    if (state == tessaron::Call::State::Released) trimmer->noteActivity();
		    const bool inCall = core->getCallsNb() > 0;
		    mCoreModelConnection->invokeToCore([this, inCall]() { followCalls(inCall); });
	    });
	mCoreModelConnection->makeConnectToModel(&CoreModel::requestRestart, [this]() {
		mCoreModelConnection->invokeToCore([this]() {
			qInfo().noquote() << log().arg(QStringLiteral("Restarting"));
			restart();
		});
	});
	mCoreModelConnection->makeConnectToModel(&CoreModel::requestFetchConfig,
	                                         [this](const QString &path, bool askForConfirmation) {
		                                         mCoreModelConnection->invokeToCore([this, path, askForConfirmation]() {
			                                         confirmFetchConfig(path, askForConfirmation);
		                                         });
	                                         });
	mCoreModelConnection->makeConnectToModel(
	    &CoreModel::globalStateChanged,
	    [this](const std::shared_ptr<tessaron::Core> &, tessaron::GlobalState state, const std::string &) {
		    mCoreModelConnection->invokeToCore([this, state]() { onGlobalStateChanged(state); });
	    });
	mCoreModelConnection->makeConnectToModel(
	    &CoreModel::configuringStatus,
	    [this](const std::shared_ptr<tessaron::Core> &, tessaron::ConfiguringState status, const std::string &message) {
		    mustBeInTessaronThread(log().arg(QStringLiteral("configuringStatus")));
		    // The engine's reason may quote a server or a file: shown as text.
		    const QString reason = Utils::coreStringToAppString(message).toHtmlEscaped();
		    mCoreModelConnection->invokeToCore([this, status, reason]() {
			    if (mProvisioningOutcomePending) {
				    mProvisioningOutcomePending = false;
				    checkRemoteProvisioning();
				    return;
			    }
			    if (status != tessaron::ConfiguringState::Failed || !mIsRestarting) return;
			    AppUtils::showInformationPopup(tr("info_popup_error_title"),
			                                   tr("info_popup_configuration_failed_message").arg(reason), false);
		    });
	    });
	mCoreModelConnection->makeConnectToModel(&CoreModel::fetchConfigFailed, [this](const QString &message) {
		mCoreModelConnection->invokeToCore([this, message]() {
			whenMainWindowExists(
			    [message]() { AppUtils::showInformationPopup(tr("info_popup_error_title"), message, false); });
		});
	});
	mCoreModelConnection->makeConnectToModel(&CoreModel::authenticationRequested, &App::onAuthenticationRequested);
	// The countdown of an OpenID Connect login: the engine reports, the interface ticks and cancels.
	mCoreModelConnection->makeConnectToModel(&CoreModel::oidcRemainingTimeBeforeTimeoutChanged, [this](int remaining) {
		mCoreModelConnection->invokeToCore([this, remaining]() {
			mRemainingTimeBeforeOidcTimeout = remaining;
			emit remainingTimeBeforeOidcTimeoutChanged();
		});
	});
	mCoreModelConnection->makeConnectToCore(&App::lForceOidcTimeout, [this]() {
		qDebug() << "App: force oidc timeout";
		mCoreModelConnection->invokeToModel([]() { emit CoreModel::getInstance()->forceOidcTimeout(); });
	});
	mCoreModelConnection->makeConnectToModel(&CoreModel::timeoutTimerStarted, [this]() {
		qDebug() << "App: oidc timer started";
		mCoreModelConnection->invokeToCore([this]() { mOIDCRefreshTimer.start(); });
	});
	mCoreModelConnection->makeConnectToModel(&CoreModel::timeoutTimerStopped, [this]() {
		qDebug() << "App: oidc timer stopped";
		mCoreModelConnection->invokeToCore([this]() { mOIDCRefreshTimer.stop(); });
	});
	connect(&mOIDCRefreshTimer, &QTimer::timeout, this, [this]() {
		mCoreModelConnection->invokeToModel([]() { CoreModel::getInstance()->refreshOidcRemainingTime(); });
	});
	mCoreModelConnection->makeConnectToModel(
	    &CoreModel::accountAdded,
	    [this](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::Account> &account) {
		    mustBeInTessaronThread(log().arg(QStringLiteral("accountAdded")));
		    if (CoreModel::getInstance()->getConfigStatus() != tessaron::ConfiguringState::Successful) return;
		    const bool registered = account && account->getState() == tessaron::RegistrationState::Ok;
		    mCoreModelConnection->invokeToCore([this, registered]() {
			    reloadSettings();
			    // Only the first account that a provisioning brings opens the main page.
			    if (mPossiblyLookForAddedAccount && mMainWindow)
				    QMetaObject::invokeMethod(mMainWindow, "openMainPage", Q_ARG(QVariant, registered));
			    mPossiblyLookForAddedAccount = false;
		    });
	    });
	mCoreModelConnection->makeConnectToModel(
	    &CoreModel::defaultAccountChanged,
	    [this](const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::Account> &) {
		    const bool provisioned =
		        CoreModel::getInstance()->getConfigStatus() == tessaron::ConfiguringState::Successful;
		    mCoreModelConnection->invokeToCore([this, provisioned]() {
			    if (provisioned) reloadSettings();
			    updateEventCount();
			    emit defaultAccountChanged();
		    });
	    });
	// The engine may have changed state before these relays existed. A configuration it could not read kept it
	// from starting: the user is told why.
	mCoreModelConnection->invokeToModel([this]() {
		const auto core = CoreModel::getInstance()->getCore();
		const auto state = core->getGlobalState();
		const auto config = core->getConfig();
		const QString error = config->isUsable() ? QString() : Utils::coreStringToAppString(config->getLoadError());
		mCoreModelConnection->invokeToCore([this, state, error]() {
			onGlobalStateChanged(state);
			if (error == mConfigurationError) return;
			mConfigurationError = error;
			emit configurationErrorChanged();
		});
	});
	mCoreModelConnection->makeConnectToModel(
	    &CoreModel::versionUpdateCheckResultReceived,
	    [this](const std::shared_ptr<tessaron::Core> &, tessaron::VersionUpdateCheckResult result,
	           const std::string &version, const std::string &url, bool requestedByUser) {
		    const QString newVersion = Utils::coreStringToAppString(version);
		    const QString address = Utils::coreStringToAppString(url);
		    mCoreModelConnection->invokeToCore([this, result, newVersion, address, requestedByUser]() {
			    showUpdateCheckResult(result, newVersion, address, requestedByUser);
		    });
	    });

	mCliModelConnection = SafeConnection<App, CliModel>::create(me, CliModel::getInstance());
	mCliModelConnection->makeConnectToCore(&SingleApplication::receivedMessage, [this](uint, QByteArray message) {
		const QString command = QString::fromUtf8(message);
		if (command.isEmpty()) {
			qInfo().noquote() << log().arg(QStringLiteral("Check with CliModel for commands"));
			mCliModelConnection->invokeToModel([]() { CliModel::getInstance()->runProcess(); });
			return;
		}
		qInfo().noquote() << log().arg(
		    QStringLiteral("Received command from other application: `%1`.").arg(Utils::redactAddresses(command)));
		mCliModelConnection->invokeToModel([command]() { CliModel::getInstance()->executeCommand(command); });
	});
	mCliModelConnection->makeConnectToModel(&CliModel::showMainWindow, [this]() {
		mCliModelConnection->invokeToCore([this]() { AppUtils::smartShowWindow(getMainWindow()); });
	});
	mCliModelConnection->makeConnectToModel(
	    &CliModel::callAccepted, [this](const std::shared_ptr<tessaron::Call> &call) {
		    const auto calls = mCallList;
		    if (!calls) return;
		    auto core = calls->coreOf(call);
		    mCliModelConnection->invokeToCore([calls, core]() { AppUtils::openCallsWindow(calls->getCallGui(core)); });
	    });
}

void App::onCallCreated(const std::shared_ptr<tessaron::Call> &call) {
	// An incoming call is the notifier's: it shows the call's own window.
	if (call->getDir() == tessaron::Call::Dir::Incoming) return;
	const auto calls = mCallList;
	if (!calls) return;
	auto core = calls->coreOf(call);
	mCoreModelConnection->invokeToCore([this, calls, core]() {
		auto callGui = calls->getCallGui(core);
		auto window = getOrCreateCallsWindow(QVariant::fromValue(callGui));
		AppUtils::smartShowWindow(window);
		if (mMainWindow) QMetaObject::invokeMethod(mMainWindow, "callCreated", Qt::AutoConnection);
		qDebug() << "App : call created" << callGui;
	});
}

void App::onGlobalStateChanged(tessaron::GlobalState state) {
	setCoreStarted(state == tessaron::GlobalState::On);
	if (state == tessaron::GlobalState::Configuring) openSSOPage();
	if (state == tessaron::GlobalState::Off)
		postModelAsync([]() {
			auto coreModel = CoreModel::getInstance();
			if (coreModel && coreModel->getCore()) coreModel->getCore()->stopHidDevicesDetection();
		});
}

void App::openSSOPage() {
	if (mMainWindow) {
		QMetaObject::invokeMethod(mMainWindow, "openSSOPage");
		return;
	}
	// The window comes later: the page is opened then, if the engine is still configuring.
	connect(
	    this, &App::mainWindowChanged, this,
	    [this]() {
		    mCoreModelConnection->invokeToModel([this]() {
			    const auto core = CoreModel::getInstance()->getCore();
			    if (!core || core->getGlobalState() != tessaron::GlobalState::Configuring) return;
			    mCoreModelConnection->invokeToCore([this]() {
				    if (mMainWindow) QMetaObject::invokeMethod(mMainWindow, "openSSOPage");
			    });
		    });
	    },
	    Qt::SingleShotConnection);
}

bool App::sendCommand() {
	static bool firstStart = true;
	QStringList arguments = mParser->positionalArguments();
	if (mParser->isSet(QStringLiteral("fetch-config")))
		arguments << QStringLiteral("fetch-config=") + mParser->value(QStringLiteral("fetch-config"));
	if (!firstStart) {
		qDebug().noquote() << log().arg(QStringLiteral("Run waiting process"));
		emit receivedMessage(0, QByteArray());
		return true;
	}
	firstStart = false;
	if (isSecondary()) {
		if (arguments.isEmpty()) {
			qDebug().noquote() << log().arg(QStringLiteral("No arguments. Sending show command"));
			return sendMessage("show", -1, NonBlocking);
		}
		qDebug().noquote() << log().arg(QStringLiteral("Sending")) << redacted(arguments);
		bool sent = true;
		for (const QString &argument : arguments)
			sent = sendMessage(argument.toLocal8Bit(), -1, NonBlocking) && sent;
		return sent;
	}
	if (!arguments.isEmpty()) {
		qDebug().noquote() << log().arg(QStringLiteral("Executing ")) << redacted(arguments);
		for (const QString &argument : arguments)
			emit receivedMessage(0, argument.toLocal8Bit());
	}
	return true;
}

int App::run() {
	int result = 0;
	do {
		qDebug() << "[Main] Sending command from primary application";
		sendCommand();
		qInfo() << "[Main] Running application";
		result = exec();
	} while (result == RestartCode);
	return result;
}

void App::reloadSettings() {
	// The settings object reads the engine's values in the engine thread.
	if (auto settings = mSettings) mCoreModelConnection->invokeToModel([settings]() { settings->reloadSettings(); });
}

// ---- authentication requests

void App::onAuthenticationRequested(const std::shared_ptr<tessaron::Core> &core,
                                    const std::shared_ptr<tessaron::AuthInfo> &authInfo,
                                    tessaron::AuthMethod method) {
	if (!authInfo) return;
	bool ours = false;
	for (const auto &account : core->getAccountList()) {
		if (const auto accountAuthInfo = account->findAuthInfo()) {
			ours = authInfo->isEqualButAlgorithms(accountAuthInfo);
		} else if (const auto identity = account->getParams() ? account->getParams()->getIdentityAddress() : nullptr) {
			ours = identity->getUsername() == authInfo->getUsername() && identity->getDomain() == authInfo->getDomain();
		}
		if (ours) break;
	}
	if (!ours) return;
	mCoreModelConnection->invokeToCore([this, core, authInfo, method]() {
		if (!mMainWindow) {
			// Asked again, in the engine thread, once there is a window to ask in.
			connect(
			    this, &App::mainWindowChanged, this,
			    [this, core, authInfo, method]() {
				    mCoreModelConnection->invokeToModel(
				        [this, core, authInfo, method]() { onAuthenticationRequested(core, authInfo, method); });
			    },
			    Qt::SingleShotConnection);
			return;
		}
		if (method != tessaron::AuthMethod::HttpDigest) return;
		qInfo().noquote() << log().arg(QStringLiteral("Received HttpDigest"));
		auto callback = new CallbackHelper();
		connect(
		    callback, &CallbackHelper::cb, callback,
		    [this, core, authInfo](QVariant value) {
			    const QString password = value.toString();
			    mCoreModelConnection->invokeToModel([this, core, authInfo, password]() {
				    mustBeInTessaronThread(QStringLiteral("[App] reauthenticate"));
				    if (password.isEmpty()) {
					    qDebug().noquote() << log().arg(QStringLiteral("ERROR : empty password"));
					    return;
				    }
				    qDebug().noquote() << log()
				                              .arg(QStringLiteral("Reset password for %1"))
				                              .arg(Utils::coreStringToAppString(authInfo->getUsername()));
				    authInfo->setPassword(Utils::appStringToCoreString(password));
				    core->addAuthInfo(authInfo);
				    core->refreshRegisters();
			    });
		    },
		    Qt::DirectConnection);
		QMetaObject::invokeMethod(mMainWindow, "reauthenticateAccount",
		                          Q_ARG(QVariant, Utils::coreStringToAppString(authInfo->getUsername())),
		                          Q_ARG(QVariant, Utils::coreStringToAppString(authInfo->getDomain())),
		                          Q_ARG(QVariant, QVariant::fromValue<QObject *>(callback)));
	});
}

// ---- remote provisioning

void App::confirmFetchConfig(const QString &path, bool askForConfirmation) {
	whenMainWindowExists([this, path, askForConfirmation]() {
		if (!askForConfirmation) {
			mCoreModelConnection->invokeToModel([path]() { CoreModel::getInstance()->setFetchConfig(path); });
			return;
		}
		auto dialog = new RequestDialog(tr("remote_provisioning_dialog"), path);
		connect(dialog, &RequestDialog::result, this, [this, dialog, path](int result) {
			if (result == 1)
				mCoreModelConnection->invokeToModel([path]() { CoreModel::getInstance()->setFetchConfig(path); });
			else
				mCliModelConnection->invokeToModel([]() { CliModel::getInstance()->resetProcesses(); });
			dialog->deleteLater();
		});
		QMetaObject::invokeMethod(mMainWindow, "showConfirmationPopup", Q_ARG(QVariant, QVariant::fromValue(dialog)));
	});
}

void App::whenMainWindowExists(const std::function<void()> &action) {
	if (mMainWindow) {
		action();
		return;
	}
	// The window may be set to none first (a restart): the action then waits for the next one.
	connect(
	    this, &App::mainWindowChanged, this, [this, action]() { whenMainWindowExists(action); },
	    Qt::SingleShotConnection);
}

// ---- update check

void App::checkForUpdate(bool requestedByUser) {
	mustBeInMainThread(log().arg(QStringLiteral("void App::checkForUpdate(bool)")));
	if (!CoreModel::getInstance() || !mCoreModelConnection) return;
	const std::string version = Utils::appStringToCoreString(applicationVersion());
	mCoreModelConnection->invokeToModel([version, requestedByUser]() {
		if (auto coreModel = CoreModel::getInstance()) coreModel->checkForUpdate(version, requestedByUser);
	});
}

void App::showUpdateCheckResult(tessaron::VersionUpdateCheckResult result,
                                const QString &version,
                                const QString &url,
                                bool requestedByUser) {
	switch (result) {
		case tessaron::VersionUpdateCheckResult::NewVersionAvailable: {
			// The release server's answer is shown as rich text: its texts are escaped, and only a web address
			// becomes a link.
			const QUrl address(url);
			const bool web = address.isValid() &&
			                 (address.scheme() == QLatin1String("https") || address.scheme() == QLatin1String("http"));
			const QString label = tr("info_popup_new_version_download_label");
			const QString link = web ? QStringLiteral("<a href='%1'><font color='DefaultStyle.main2_600'>%2</font></a>")
			                               .arg(address.toString(QUrl::FullyEncoded).toHtmlEscaped(), label)
			                         : QString();
			AppUtils::showInformationPopup(
			    tr("info_popup_new_version_available_title"),
			    tr("info_popup_new_version_available_message").arg(version.toHtmlEscaped(), link), true);
			break;
		}
		case tessaron::VersionUpdateCheckResult::Error:
			// A check the user did not ask for fails quietly: offline, every start would show an error.
			if (requestedByUser)
				AppUtils::showInformationPopup(tr("info_popup_error_title"), tr("info_popup_error_checking_update"),
				                               false);
			else
				qWarning().noquote() << log().arg(QStringLiteral("The update check at start failed."));
			break;
		case tessaron::VersionUpdateCheckResult::UpToDate:
			if (requestedByUser)
				AppUtils::showInformationPopup(tr("info_popup_version_up_to_date_title"),
				                               tr("info_popup_version_up_to_date_message"), true);
			break;
	}
}

// ---- stop and restart

void App::clean() {
	mDateUpdateTimer.stop();
	// The windows go with the QML engine: nothing that the last pass runs may find them.
	setMainWindow(nullptr);
	deleteEngine();
	mSettings.reset();
	// Queued calls from the engine thread and deferred deletions get one last pass (a second instance, which
	// started no engine and showed nothing, has none). It ends when a hop to the engine thread comes back, all
	// that thread queued before it delivered, or at the latest after LastEventPassMs.
	if (isPrimary()) {
		QTimer::singleShot(LastEventPassMs, this, []() { QCoreApplication::exit(0); });
		if (mCoreModelConnection)
			mCoreModelConnection->invokeToModel(
			    [this]() { mCoreModelConnection->invokeToCore([]() { QCoreApplication::exit(0); }); });
		exec();
	}
	endThreads();
}

void App::endThreads() {
	if (mTessaronThread) {
		mTessaronThread->exit(0);
		mTessaronThread->wait();
		Thread::setTessaronThread(nullptr);
		delete mTessaronThread;
		mTessaronThread = nullptr;
	}
	// What the engine thread posted as it stopped, and what waits here still.
	deliverWhatIsPosted(*this);
}

void App::restart() {
	mCoreModelConnection->invokeToModel([this]() {
		// The remembered contacts are objects of the core that stops.
		FriendsManager::getInstance()->clearMaps();
		if (auto core = CoreModel::getInstance()->getCore()) core->stop();
		mCoreModelConnection->invokeToCore([this]() {
			setIsRestarting(true);
			setMainWindow(nullptr);
			setCoreStarted(false);
			// The lists stay, emptied: every view keeps its source.
			if (mAccountList) mAccountList->resetData();
			if (mCallList) mCallList->resetData();
			if (mCallHistoryList) mCallHistoryList->resetData();
			if (mChatList) mChatList->resetData();
			setCurrentChat(nullptr);
			closeCallsWindow();
			deleteEngine();
			initCore();
			QCoreApplication::exit(RestartCode);
		});
	});
}

void App::deleteEngine() {
	if (!mEngine) return;
	// The notification windows and the call window use the engine's bindings: they go first, before the engine
	// collects the objects those bindings watch.
	if (Notifier *notifier = getNotifier()) notifier->deleteNotifications();
	delete mCallsWindow.data();
	// The main window too: its views' last handlers (the settings page ending its microphone test) would otherwise
	// run once the singletons are gone, and make the style again in an engine that no longer gives the Qt object.
	qDeleteAll(mEngine->rootObjects());
	mEngine->clearComponentCache();
	mEngine->clearSingletons();
	delete mEngine;
	mEngine = nullptr;
}

bool App::notify(QObject *receiver, QEvent *event) {
	// An exception that escapes a handler is reported; the event loop goes on.
	bool result = true;
	try {
		result = QGuiApplication::notify(receiver, event);
	} catch (const std::exception &exception) {
		qCritical().noquote() << log().arg(
		    QStringLiteral("Exception has been catch in notify: %1").arg(QString::fromUtf8(exception.what())));
	} catch (...) {
		qCritical().noquote() << log().arg(QStringLiteral("Generic exeption has been catch in notify"));
	}
	if (event->type() == QEvent::MouseButtonPress) resetMissedCallsOnClick(receiver);
	if (event->type() == QEvent::PlatformSurface &&
	    static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
		if (auto window = qobject_cast<QQuickWindow *>(receiver)) followFrames(window);
	return result;
}

void App::followFrames(QQuickWindow *window) {
	if (auto serializer = FrameSerializer::instance()) serializer->follow(window);
	if (auto trimmer = HeapTrimmer::instance()) trimmer->followFramesOf(window);
	if (auto caches = SharedRenderCaches::instance()) caches->follow(window);
}

void App::resetMissedCallsOnClick(QObject *receiver) {
	QObject *window = receiver;
	while (window && !window->isWindowType())
		window = window->parent();
	if (!window || window != mMainWindow || !mAccountList) return;
	// A click in the main window: the user has seen the default account's missed calls.
	const auto account = mAccountList->getDefaultAccountCore();
	if (account && account->getUnreadCallNotifications() > 0) emit account->lResetMissedCalls();
}
