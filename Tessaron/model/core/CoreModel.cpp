/*
 * Holds the application's single engine core: it creates, configures and starts the core in the
 * engine thread, drives it from a wake-up descriptor and a deadline timer, and relays its
 * callbacks as signals. create() comes first, then start() in the engine thread. Some callbacks do
 * more than relay: they drop chat events when chat is disabled, notify the application object or
 * choose a new default account. Accounts saved before a provisioning restart wait in memory until
 * the new core reports that it is on. The singleton and the configuring outcome sit behind
 * mutexes, so other threads can read them.
 */
#include "CoreModel.hpp"

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>
#include <QUrl>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/auth-info.hh>
#include <tessaron/call-log.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/config.hh>
#include <tessaron/factory.hh>
#include <tessaron/friend-list.hh>
#include <tessaron/version.hh>

#include "AppNotifications.hpp"
#include "model/auth/OIDCModel.hpp"
#include "model/logger/LoggerModel.hpp"
#include "model/search/MagicSearchModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Constants.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"

namespace {
// Guards the pointer below, not the model it points to. The model's own data has its own rules:
// engine thread, atomic or separate lock.
QMutex gCoreModelLock;
std::shared_ptr<CoreModel> gCoreModel;

constexpr int FriendListRemovalDelayMs = 500;

// Replacing the pointer may destroy the former model while the lock is still held, if this was its
// last reference. The mutex is not recursive, so the model's destructor must not call
// getInstance().
void setInstance(std::shared_ptr<CoreModel> model) {
	QMutexLocker locker(&gCoreModelLock);
	gCoreModel = std::move(model);
}

void logFactoryPath(const char *kind, const QString &path) {
	qInfo().noquote() << QStringLiteral("[CoreModel] Set `%1` factory path: `%2`").arg(QLatin1String(kind), path);
}
} // namespace

std::shared_ptr<CoreModel> CoreModel::create(const QString &configPath, QThread *parent) {
	// A second call returns the existing model and ignores both of its arguments.
	if (auto existing = getInstance()) return existing;
	auto model = std::make_shared<CoreModel>(configPath, parent);
	setInstance(model);
	// The model can get its own shared pointer only now, because none exists until the constructor
	// has returned.
	model->setSelf(model);
	return model;
}

std::shared_ptr<CoreModel> CoreModel::getInstance() {
	// The lock covers just the copy. The returned shared pointer then keeps the model alive even
	// if the end of the engine thread clears the singleton meanwhile. The result is null before
	// create() and after that end.
	QMutexLocker locker(&gCoreModelLock);
	return gCoreModel;
}

// Shortcut for engine-side code. Null means that there is no model or that start() has not created
// the core yet; with a model present, getCore() also checks that the caller is in the engine
// thread.
std::shared_ptr<tessaron::Core> CoreModel::engineCore() {
	auto coreModel = getInstance();
	return coreModel ? coreModel->getCore() : nullptr;
}

// The listener base starts with a null engine object, since the core does not exist before
// start(), which attaches it with setMonitor(). Despite its name, parent does not become the
// QObject parent: moveToThread() refuses an object that has one.
CoreModel::CoreModel(const QString &configPath, QThread *parent) :
    ::Listener<tessaron::Core, tessaron::CoreListener>(nullptr), mConfigPath(configPath) {
	// Runs in the engine thread as it finishes: a running core is stopped before the singleton goes.
	connect(parent, &QThread::finished, this, [this]() {
		// The state test leaves alone a core that is not on, for example one that was already
		// stopped.
		if (mCore && mCore->getGlobalState() == tessaron::GlobalState::On) mCore->stop();
		setInstance(nullptr);
	});
	mLogger = Utils::makeQObject_ptr<LoggerModel>();
	mLogger->init();
	mLogger->moveToThread(parent);
	// Comes last, because an object can be pushed to another thread only from the thread it lives
	// in. From here on, slots and timers of the model run in the engine thread, and the logger has
	// been moved there just before.
	moveToThread(parent);
}

CoreModel::~CoreModel() {
	for (const auto &login : std::as_const(mOpenIdConnections))
		if (login) login->deleteLater();
	// Takes back the self pointer handed over in start(), as start() itself does before replacing
	// an earlier search.
	if (mMagicSearch) mMagicSearch->setSelf(nullptr);
}

// Can run again for a new core: the search and the wake-up notifier are rebuilt, while the
// deadline timer is kept. The order matters: factory paths, core, listener, engine start,
// migration, then the paths that are read back from the running core.
void CoreModel::start() {
	mustBeInTessaronThread(log().arg(QStringLiteral("void CoreModel::start()")));
	setPathBeforeCreation();
	const QString factoryPath = Paths::getFactoryConfigFilePath();
	const QString configPath = Paths::getConfigFilePath(mConfigPath, true);
	mCore = tessaron::Factory::get()->createCore(Utils::appStringToCoreString(configPath),
	                                             Utils::appStringToCoreString(factoryPath), nullptr);
	// Attached before the engine starts, so that what the core reports while starting, such as its
	// global state and configuring status, already reaches the callbacks below.
	setMonitor(mCore);
	mCore->usePreviewWindow(true);
	mCore->setVideoDisplayFilter("TSQOGL");
	mCore->enableVideoPreview(false);
	auto config = mCore->getConfig();
	mCore->setUserAgent(Utils::appStringToCoreString(ToolModel::computeUserAgent(config)), TESSARON_VERSION);
	{
		// The outcome kept is this start's: none until the engine reports it.
		QMutexLocker locker(&mConfigStatusLock);
		mConfigStatus.reset();
		mConfigMessage.clear();
	}
	// A failed start is logged and does not end the function: the setup below still runs and
	// isInitialized() becomes true. The core's global state tells whether the engine is really on.
	if (mCore->start() != 0)
		qWarning().noquote() << log().arg(QStringLiteral("The engine core could not start with `%1`.").arg(configPath));
	// A configuration the engine could not read holds none of the user's settings: nothing to migrate.
	if (config->isUsable()) migrate();
	setPathAfterStart();
	if (SettingsModel::clearLocalLdapFriendsUponStartup(config)) {
		if (auto ldapFriends = mCore->getFriendListByName("ldap_friends")) mCore->removeFriendList(ldapFriends);
	}
	mCore->enableFriendListSubscription(true);
	if (mCore->getLogCollectionUploadServerUrl().empty())
		mCore->setLogCollectionUploadServerUrl(Constants::DefaultUploadLogsServer);
	// Nothing polls the core: it wakes this thread through its descriptor when it queues work, or when an API call
	// arms a timer, and the single-shot timer waits for its next deadline.
	if (!mDeadlineTimer) {
		// Created in the engine thread, where it must also be started and stopped. A later start()
		// reuses it, so that iterate is not connected twice.
		mDeadlineTimer = new QTimer(this);
		mDeadlineTimer->setSingleShot(true);
		mDeadlineTimer->setTimerType(Qt::PreciseTimer);
		connect(mDeadlineTimer, &QTimer::timeout, this, &CoreModel::iterate, Qt::DirectConnection);
	}
	auto search = mCore->createMagicSearch();
	search->setLimitedSearch(true);
	if (mMagicSearch) mMagicSearch->setSelf(nullptr);
	mMagicSearch = Utils::makeQObject_ptr<MagicSearchModel>(search);
	mMagicSearch->setSelf(mMagicSearch);
	// Requests still waiting were meant for the former search and are dropped. The flag must be
	// reset with them: the replaced search will no longer trigger runNextMagicSearch(), and a flag
	// left true would make searchInMagicSearch() queue new requests without starting one.
	mWaitingMagicSearches.clear();
	mMagicSearchRunning = false;
	// The lambda captures a raw pointer on purpose: a shared one would be stored in the sender's
	// own connection and keep the search alive. The pointer is valid whenever the lambda runs,
	// since the search itself is the sender.
	connect(mMagicSearch.get(), &MagicSearchModel::searchResultsReceived, this, [this, model = mMagicSearch.get()]() {
		// Announced before the next search starts, because that search may replace mLastSearch.
		emit magicSearchResultReceived(model->mLastSearch);
		runNextMagicSearch();
	});
	// The former notifier watches the descriptor of the former core and has to go before the new
	// one is made. On the first start the pointer is null and the delete does nothing.
	delete mWakeUpNotifier;
	mWakeUpNotifier = new QSocketNotifier(mCore->getWakeUpFd(), QSocketNotifier::Read, this);
	connect(mWakeUpNotifier, &QSocketNotifier::activated, this, &CoreModel::iterate, Qt::DirectConnection);
	// Set at the very end, so isInitialized() does not answer true while the search or the
	// notifier is still missing.
	mStarted = true;
}

// One round of engine work, entered from the descriptor or from the timer. Each round sets the
// timer anew: with a delay of 250 the next round comes after 250 ms at the latest, or sooner if
// the descriptor wakes the thread, and with 0 it comes on the next pass of the event loop.
void CoreModel::iterate() {
	mCore->iterate();
	// Asked after the round, which may itself have used up or armed engine timers. A negative
	// delay means that no deadline is pending, so the timer is stopped and the descriptor alone
	// wakes the thread.
	const int delay = mCore->getNextTimerDelayMs();
	if (delay < 0)
		mDeadlineTimer->stop();
	else
		mDeadlineTimer->start(delay);
}

void CoreModel::searchInMagicSearch(QString filter,
                                    int sourceFlags,
                                    TessaronEnums::MagicSearchAggregation aggregation,
                                    int maxResults) {
	// Requests run one at a time in order of arrival and are not merged: three quick calls lead to
	// three searches. While one is running, a new request just waits for its results.
	mWaitingMagicSearches.push_back({filter, sourceFlags, aggregation, maxResults});
	if (!mMagicSearchRunning) runNextMagicSearch();
}

void CoreModel::runNextMagicSearch() {
	// Computes the running flag anew. With A running and B waiting, the results of A bring us
	// here, the flag stays true and B starts; the results of B find an empty queue, the flag turns
	// false, and the next request starts at once.
	mMagicSearchRunning = mMagicSearch && !mWaitingMagicSearches.empty();
	if (!mMagicSearchRunning) return;
	// A copy, not a reference, because pop_front() destroys the element. The request is also off
	// the queue before search() is called, so a search that answers immediately finds the queue
	// and the flag consistent.
	const MagicSearchRequest next = mWaitingMagicSearches.front();
	mWaitingMagicSearches.pop_front();
	mMagicSearch->search(next.filter, next.sourceFlags, next.aggregation, next.maxResults);
}

std::shared_ptr<tessaron::Core> CoreModel::getCore() {
	mustBeInTessaronThread(log().arg(QStringLiteral("std::shared_ptr<tessaron::Core> CoreModel::getCore()")));
	return mCore;
}

std::shared_ptr<LoggerModel> CoreModel::getLogger() {
	mustBeInTessaronThread(log().arg(QStringLiteral("std::shared_ptr<LoggerModel> CoreModel::getLogger()")));
	return mLogger;
}

bool CoreModel::isInitialized() const {
	return mStarted;
}

void CoreModel::setAppNotifications(AppNotifications *notifications) {
	// The object is not owned, so it has to outlive its use here or be replaced by null first. The
	// callbacks load the pointer once into a local variable, so that the null test and the call
	// see the same value.
	mAppNotifications = notifications;
}

AppNotifications *CoreModel::getAppNotifications() const {
	return mAppNotifications.load();
}

void CoreModel::setConfigPath(const QString &path) {
	if (path == mConfigPath) return;
	// Read by start() alone: with a core already created, the new path is stored but the running
	// core keeps its configuration.
	mConfigPath = path;
	if (mCore)
		qWarning().noquote() << log().arg(
		    QStringLiteral("Setting config path after core creation is not yet supported"));
}

// ---- engine paths

void CoreModel::setPathBeforeCreation() {
	// The factory must know its directories before start() asks it for a core. The download
	// directory set here is the default one, not the folder chosen in the settings.
	auto factory = tessaron::Factory::get();
	const QString tsPlugins = Paths::getPackageTsPluginsDirPath();
	logFactoryPath("Tsplugins", tsPlugins);
	factory->setTspluginsDir(Utils::appStringToCoreString(tsPlugins));
	const QString topResources = Paths::getPackageTopDirPath();
	logFactoryPath("TopResources", topResources);
	factory->setTopResourcesDir(Utils::appStringToCoreString(topResources));
	const QString data = Paths::getAppLocalDirPath();
	logFactoryPath("Data", data);
	factory->setDataDir(Utils::appStringToCoreString(data));
	const QString download = Paths::getDownloadDirPath();
	logFactoryPath("Download", download);
	factory->setDownloadDir(Utils::appStringToCoreString(download));
	const QString config = Paths::getConfigDirPath(true);
	logFactoryPath("Config", config);
	factory->setConfigDir(Utils::appStringToCoreString(config));
}

void CoreModel::setPathsAfterCreation() {
	// The folder from the settings wins over the default; without a settings model, or with an
	// empty folder, the default is used. A closing slash is added when it is missing: /tmp/dl
	// becomes /tmp/dl/, while /tmp/dl/ stays as it is.
	auto settings = SettingsModel::getInstance();
	QString download = settings ? settings->getDownloadFolder() : QString();
	if (download.isEmpty()) download = Paths::getDownloadDirPath();
	if (!download.endsWith(QLatin1Char('/'))) download += QLatin1Char('/');
	logFactoryPath("Download", download);
	tessaron::Factory::get()->setDownloadDir(Utils::appStringToCoreString(download));
}

void CoreModel::setPathAfterStart() {
	// A path the core already has from its configuration is kept as long as it exists; an empty or
	// vanished one is replaced by the application's own. The user certificates below follow the
	// same rule. The log reads the value back from the core, so it shows what is really in use.
	const QString zrtp = Utils::coreStringToAppString(mCore->getZrtpSecretsFile());
	if (zrtp.isEmpty() || !Paths::filePathExists(zrtp, true))
		mCore->setZrtpSecretsFile(Utils::appStringToCoreString(Paths::getZrtpSecretsFilePath()));
	qInfo().noquote() << "[CoreModel] Using ZrtpSecrets path : " +
	                         Utils::coreStringToAppString(mCore->getZrtpSecretsFile());

	const QString certificates = Utils::coreStringToAppString(mCore->getUserCertificatesPath());
	if (certificates.isEmpty() || !Paths::filePathExists(certificates, true))
		mCore->setUserCertificatesPath(Utils::appStringToCoreString(Paths::getUserCertificatesDirPath()));
	qInfo().noquote() << "[CoreModel] Using UserCertificate path : " +
	                         Utils::coreStringToAppString(mCore->getUserCertificatesPath());

	// The application's root CA file is put in place when the configured file is missing, or when
	// it counts as the same relative file as the application's. Another file that exists is kept,
	// and nothing changes if the application's own file is absent.
	const QString rootCa = Utils::coreStringToAppString(mCore->getRootCa());
	const QString appRootCa = Paths::getAppRootCaFilePath();
	qDebug().noquote() << "[CoreModel] Getting rootCa paths: " + rootCa + " VS " + appRootCa;
	// A root CA file that is not there would make every TLS exchange fail: the engine then keeps its own
	// (the system's certificates).
	if ((!Paths::filePathExists(rootCa, false) || Paths::isSameRelativeFile(rootCa, appRootCa)) &&
	    Paths::filePathExists(appRootCa, false)) {
		mCore->setRootCa(Utils::appStringToCoreString(appRootCa));
		qInfo().noquote() << "[CoreModel] Reset rootCa path to: " + appRootCa;
	}
	qInfo().noquote() << "[CoreModel] Using RootCa path : " + Utils::coreStringToAppString(mCore->getRootCa());
}

// ---- configuration migration

void CoreModel::migrate() {
	auto config = mCore->getConfig();
	// A configuration without this entry counts as version 0, so the whole series of steps applies
	// to it.
	const int version = config->getInt("ui", "rc_version", 0);
	if (version == Constants::RcVersionCurrent) return;
	// A file from a newer application is left untouched, version number included.
	if (version > Constants::RcVersionCurrent) {
		qWarning().noquote() << log().arg(QStringLiteral("RC file version (%1) is more recent than app rc file version "
		                                                 "(%2)!!!")
		                                      .arg(version)
		                                      .arg(Constants::RcVersionCurrent));
		return;
	}
	qInfo().noquote() << log().arg(
	    QStringLiteral("Migrate from old rc file (%1 to %2).").arg(version).arg(Constants::RcVersionCurrent));
	for (const auto &account : mCore->getAccountList())
		migrateAccount(account, version);
	// These two policies are written only where the configuration has no entry, which keeps a
	// choice already made. The accept direction after them is overwritten in any case.
	if (!config->hasEntry("video", "automatically_accept")) config->setInt("video", "automatically_accept", 1);
	if (!config->hasEntry("video", "automatically_initiate")) config->setInt("video", "automatically_initiate", 0);
	config->setInt("video", "automatically_accept_direction", 2);
	qInfo().noquote() << log().arg(QStringLiteral("Migrating) Video Policy for version 7."));
	// Written last, so a migration cut short starts again from the old version next time. New
	// steps must therefore give the same result when they are repeated.
	config->setInt("ui", "rc_version", Constants::RcVersionCurrent);
}

void CoreModel::migrateAccount(const std::shared_ptr<tessaron::Account> &account, int version) {
	// Works on a clone of the parameters, and the account sees the changes together at the closing
	// setParams(). The steps add up: an account of the default domain coming from version 4 skips
	// the first four and gets those for 5, 6 and 7.
	auto params = account->getParams()->clone();
	const auto identityAddress = params->getIdentityAddress();
	const QString identity =
	    identityAddress ? Utils::coreStringToAppString(identityAddress->asString()) : QStringLiteral("no-identity");
	auto migrating = [this, &identity]() {
		return qInfo().noquote() << log().arg(QStringLiteral("Migrating")) << identity;
	};
	if (params->getDomain() == Constants::DefaultDomain) {
		if (version < 1) {
			params->setContactParameters("message-expires=2419200");
			params->setExpires(600);
			migrating() << "for version 1. contact parameters ="
			            << "message-expires=2419200"
			            << ", expires =" << 600;
		}
		if (version < 2) {
			// A factory address already present is kept; only an empty one gets the default. The
			// step for version 5 treats the audio and video factory in the same way.
			if (params->getConferenceFactoryUri().empty()) {
				params->setConferenceFactoryAddress(ToolModel::interpretUrl(Constants::DefaultConferenceFactoryUri));
				migrating() << "for version 2. Conference factory URI"
				            << "= " + QString(Constants::DefaultConferenceFactoryUri);
			} else {
				migrating() << "for version 2. Conference factory URI"
				            << "unchanged";
			}
		}
		if (version < 3) {
			params->enableCpimInBasicChatRoom(true);
			migrating() << "for version 3. Enable Cpim in basic chat rooms";
		}
		if (version < 4) {
			params->enableRtpBundle(true);
			migrating() << "for version 4. Enable RTP bundle mode";
		}
		if (version < 5) {
			if (!params->getAudioVideoConferenceFactoryAddress()) {
				params->setAudioVideoConferenceFactoryAddress(
				    ToolModel::interpretUrl(Constants::DefaultVideoConferenceFactoryUri));
				migrating() << "for version 5. Video conference factory URI"
				            << "= " + QString(Constants::DefaultVideoConferenceFactoryUri);
			} else {
				migrating() << "for version 5. Video conference factory URI"
				            << "unchanged";
			}
		}
		if (version < 6) {
			params->setPublishExpires(120);
			migrating() << "for version 6. publish expires =" << 120;
		}
		if (version < 7) {
			// The default route is added only to an account without routes. If the address cannot
			// be created, the account stays without one and nothing is logged.
			if (params->getRoutesAddresses().empty()) {
				if (auto route = tessaron::Factory::get()->createAddress(Constants::DefaultTlsRoute)) {
					params->setRoutesAddresses({route});
					migrating() << "for version 7. Setting route to: "
					            << Utils::coreStringToAppString(route->asString());
				}
			}
			// This is a setting of the core, not of the account. The first account that gets here
			// replaces the retired server, after which the comparison fails for the others. It
			// needs at least one account of the default domain.
			if (mCore->getLogCollectionUploadServerUrl() == Constants::RetiredUploadLogsServer) {
				mCore->setLogCollectionUploadServerUrl(Constants::DefaultUploadLogsServer);
				migrating() << "for version 7. Setting Log collection upload server rul to: "
				            << QString(Constants::DefaultUploadLogsServer);
			}
		}
	}
	// Outside the domain test and without a version test, so it reaches each migrated account: one
	// on another domain gets this change and none of the steps above.
	params->setVeskAlgo("c25519");
	migrating() << "for version 7. vesk algo = c25519";
	account->setParams(params);
}

// ---- accounts across a provisioning restart

void CoreModel::saveAccountsForRestore() {
	// A new save replaces the former one, so that accounts from an earlier provisioning attempt
	// are not restored.
	mAccountsToRestore.clear();
	for (const auto &account : mCore->getAccountList()) {
		const auto params = account->getParams();
		const auto identity = params ? params->getIdentityAddress() : nullptr;
		// Without an identity the account could not be compared with the provisioned ones later,
		// so it is not saved.
		if (!identity) continue;
		const auto authInfo = mCore->findAuthInfo("", identity->getUsername(), identity->getDomain());
		// Clones, so that later changes to the live account do not reach the saved one. An account
		// without stored credentials is saved too, with a null second value.
		mAccountsToRestore.emplace_back(params->clone(), authInfo ? authInfo->clone() : nullptr);
		qInfo().noquote() << log().arg(QStringLiteral("Saving account before provisioning restart: ")) +
		                         Utils::coreStringToAppString(identity->asStringUriOnly());
	}
}

void CoreModel::restoreSavedAccounts() {
	if (mAccountsToRestore.empty() || !mCore) return;
	// The list is emptied before the work starts, so a second call cannot restore the same
	// accounts again. This also means that an account gets one attempt: a failure is logged and
	// not retried. The clear() is needed because a moved-from container has no guaranteed content.
	const auto saved = std::move(mAccountsToRestore);
	mAccountsToRestore.clear();
	bool restored = false;
	for (const auto &[params, authInfo] : saved) {
		const auto identity = params ? params->getIdentityAddress() : nullptr;
		if (!identity) continue;
		const QString uri = Utils::coreStringToAppString(identity->asStringUriOnly());
		// The try block stands inside the loop, so an exception for one account does not keep the
		// following ones from being restored.
		try {
			bool present = false;
			for (const auto &account : mCore->getAccountList()) {
				const auto existing = account->getParams() ? account->getParams()->getIdentityAddress() : nullptr;
				present = present || (existing && existing->weakEqual(identity));
			}
			// The account survived the provisioning.
			if (present) continue;
			// The saved policy belonged to the previous core.
			params->setNatPolicy(nullptr);
			// Credentials go in before the account, so that they are available as soon as the
			// added account has to authenticate.
			if (authInfo) mCore->addAuthInfo(authInfo);
			auto account = mCore->createAccount(params);
			if (account && mCore->addAccount(account) == 0) {
				qInfo().noquote() << log().arg(QStringLiteral("Restored account after provisioning: ")) + uri;
				restored = true;
			} else {
				qWarning().noquote() << log().arg(QStringLiteral("Failed to restore accont after provisioning ")) + uri;
			}
		} catch (const std::exception &exception) {
			qWarning().noquote() << log().arg(QStringLiteral("Exception while restoring account after provisioning ")) +
			                            uri
			                     << QString::fromUtf8(exception.what());
		}
	}
	// Sent once after the loop, however many accounts came back, and not at all when they were
	// already present or failed.
	if (restored) emit bearerAccountAdded();
}

// ---- remote provisioning

QString CoreModel::getFetchConfig(QString filePath, bool *error) {
	*error = false;
	// An empty path is not an error here; the caller has to test for it separately, as
	// useFetchConfig() does.
	if (filePath.isEmpty()) return filePath;
	if (QUrl(filePath, QUrl::TolerantMode).scheme().isEmpty()) {
		filePath = Paths::getConfigFilePath(filePath, false);
		if (!filePath.isEmpty()) filePath = QStringLiteral("file://") + filePath;
	}
	// An empty input has already returned above, so an empty path at this point means that the
	// local file could not be resolved.
	if (filePath.isEmpty()) {
		qWarning() << "Remote provisioning path cannot be retrieved. Command have been cleaned";
		*error = true;
	}
	return filePath;
}

// Ends in one of three ways: a request to the application when the core is on, a wait for the next
// global state change when it is not, or fetchConfigFailed when there is no usable path.
void CoreModel::useFetchConfig(const QString &filePath, bool askForConfirmation) {
	bool error = false;
	const QString path = getFetchConfig(filePath, &error);
	if (!error && !path.isEmpty()) {
		if (mCore && mCore->getGlobalState() == tessaron::GlobalState::On) {
			emit requestFetchConfig(path, askForConfirmation);
		} else {
			// The connection fires once and calls this method again. If the new state is still not
			// On, that call waits for the following change. The second pass asks for confirmation
			// whatever the first caller wanted, and the path is already resolved by then.
			connect(
			    this, &CoreModel::globalStateChanged, this, [this, path]() { useFetchConfig(path, true); },
			    Qt::SingleShotConnection);
		}
		return;
	}
	qWarning().noquote() << log().arg(QStringLiteral("Could not get file path for fetching config ") +
	                                  Utils::redactAddresses(filePath));
	emit fetchConfigFailed(tr("fetching_config_empty_path_failure_error_message"));
}

// True means that the address was accepted and a restart requested, not that the configuration has
// been fetched. The outcome of the fetch arrives later through onConfiguringStatus().
bool CoreModel::setFetchConfig(QString filePath) {
	qDebug().noquote() << QStringLiteral("setFetchConfig with ") + Utils::redactAddresses(filePath);
	if (!filePath.isEmpty() && mCore) {
		filePath.replace(QLatin1Char('\\'), QLatin1Char('/'));
		// Percent-encodes what a URL may not hold as it is: a file named my conf.xml is passed on
		// as my%20conf.xml. Backslashes were turned into slashes first, so they are not encoded as
		// characters of a name.
		const QByteArray encoded = QUrl(filePath, QUrl::TolerantMode).toEncoded(QUrl::FullyEncoded);
		if (mCore->setProvisioningUri(encoded.toStdString()) == 0) {
			// Must come before requestRestart: a directly connected slot may restart the core at
			// once, and the accounts can be read only while the present core still has them.
			saveAccountsForRestore();
			emit requestRestart();
			return true;
		}
	}
	qWarning() << "Remote provisionning cannot be retrieved. Command have been cleaned";
	return false;
}

std::optional<tessaron::ConfiguringState> CoreModel::getConfigStatus() const {
	// The status is written by a callback in the engine thread. An empty result means that the
	// engine has reported nothing since the latest start().
	QMutexLocker locker(&mConfigStatusLock);
	return mConfigStatus;
}

QString CoreModel::getConfigMessage() const {
	QMutexLocker locker(&mConfigStatusLock);
	return mConfigMessage;
}

// ---- update check

void CoreModel::checkForUpdate(const std::string &applicationVersion, bool requestedByUser) {
	// Remembered because the engine's answer does not say who asked;
	// onVersionUpdateCheckResultReceived() adds it to the signal. With two checks under way, both
	// answers carry the value of the later one.
	mCheckVersionRequestedByUser = requestedByUser;
	auto settings = SettingsModel::getInstance();
	if (!mCore || !settings) return;
	if (!settings->isCheckForUpdateEnabled()) {
		qInfo().noquote() << log().arg(QStringLiteral("Check for update settings is not set"));
		return;
	}
	// The engine reads the release-check address from the configuration; an empty one is given the build's.
	settings->getVersionCheckUrl();
	qInfo().noquote() << log().arg(QStringLiteral("Checking for update for version ")) +
	                         Utils::coreStringToAppString(applicationVersion);
	mCore->checkForUpdate(applicationVersion);
}

bool CoreModel::isCheckVersionRequestedByUser() const {
	return mCheckVersionRequestedByUser;
}

bool CoreModel::chatFeatureDisabled() const {
	// Without a settings model, chat counts as enabled.
	auto settings = SettingsModel::getInstance();
	return settings && settings->getDisableChatFeature();
}

// ---- engine callbacks

void CoreModel::onAccountAdded(const std::shared_ptr<tessaron::Core> &core,
                               const std::shared_ptr<tessaron::Account> &account) {
	emit accountAdded(core, account);
}

void CoreModel::onAccountRemoved(const std::shared_ptr<tessaron::Core> &core,
                                 const std::shared_ptr<tessaron::Account> &account) {
	// The new default is chosen before the signal, so its slots already see it. With A, B and C,
	// removing the default A makes B the default if the engine has named none itself. When the
	// last account goes, there is no default.
	const auto accounts = core->getAccountList();
	if (!core->getDefaultAccount() && !accounts.empty()) core->setDefaultAccount(accounts.front());
	emit accountRemoved(core, account);
}

void CoreModel::onAccountRegistrationStateChanged(const std::shared_ptr<tessaron::Core> &core,
                                                  const std::shared_ptr<tessaron::Account> &account,
                                                  tessaron::RegistrationState state,
                                                  const std::string &message) {
	emit accountRegistrationStateChanged(core, account, state, message);
}

void CoreModel::onAuthenticationRequested(const std::shared_ptr<tessaron::Core> &core,
                                          const std::shared_ptr<tessaron::AuthInfo> &authInfo,
                                          tessaron::AuthMethod method) {
	// Only a bearer request that names an authorization server opens a login here. Whatever the
	// method, authenticationRequested is emitted at the end, so other listeners still hear of the
	// request.
	if (method == tessaron::AuthMethod::Bearer && authInfo) {
		const QString server = Utils::coreStringToAppString(authInfo->getAuthorizationServer());
		const QString username = Utils::coreStringToAppString(authInfo->getUsername());
		const QString realm = Utils::coreStringToAppString(authInfo->getRealm());
		if (!server.isEmpty()) {
			qDebug().noquote()
			    << QStringLiteral("onAuthenticationRequested for Bearer. Initialize OpenID connection for %1@%2 at %3")
			           .arg(username, realm, Utils::redactAddresses(server));
			auto login = new OIDCModel(authInfo, this);
			// The key joins user name, realm and server, so the same user on two servers has two
			// entries.
			mOpenIdConnections.insert(username + QLatin1Char('@') + realm + QLatin1Char(' ') + server, login);
			connect(login, &OIDCModel::timeoutTimerStarted, this, [this]() {
				mustBeInTessaronThread(log().arg(QStringLiteral("timeoutTimerStarted")));
				emit timeoutTimerStarted();
				qDebug() << "start refresh timer";
			});
			// The error is passed on before the login is forced into its timeout, so listeners
			// know the reason before the timer's end reaches them.
			connect(login, &OIDCModel::requestFailed, this, [this, login](const QString &error) {
				mustBeInTessaronThread(log().arg(QStringLiteral("requestFailed")));
				qWarning().noquote() << log().arg(QStringLiteral("Request failed %1").arg(error));
				emit oidcRequestFailed(error);
				login->forceTimeout();
			});
			connect(login, &OIDCModel::finished, this, [this]() {
				mustBeInTessaronThread(log().arg(QStringLiteral("finished")));
				qInfo().noquote() << log().arg(QStringLiteral("Request finished"));
			});
			// The login may have started its timer in its constructor, before the connection above
			// existed. That first start would go unnoticed, so it is announced here by hand.
			if (login->isTimerRunning()) emit timeoutTimerStarted();
			connect(login, &OIDCModel::timeoutTimerStopped, this, &CoreModel::timeoutTimerStopped);
			// The login is the context object of this connection, so Qt removes the connection
			// when the login is destroyed and the captured pointer is not used afterwards.
			connect(this, &CoreModel::forceOidcTimeout, login, [login]() {
				if (login->isTimerRunning()) login->forceTimeout();
			});
		}
	}
	emit authenticationRequested(core, authInfo, method);
}

void CoreModel::refreshOidcRemainingTime() {
	// Sends one signal for each login whose timer is running. Nothing here repeats the call, so a
	// countdown needs a caller that asks regularly.
	for (const auto &login : std::as_const(mOpenIdConnections))
		if (login && login->isTimerRunning())
			emit oidcRemainingTimeBeforeTimeoutChanged(login->getRemainingTimeBeforeTimeOut());
}

void CoreModel::onCallEncryptionChanged(const std::shared_ptr<tessaron::Core> &core,
                                        const std::shared_ptr<tessaron::Call> &call,
                                        bool on,
                                        const std::string &authenticationToken) {
	emit callEncryptionChanged(core, call, on, authenticationToken);
}

void CoreModel::onCallLogUpdated(const std::shared_ptr<tessaron::Core> &core,
                                 const std::shared_ptr<tessaron::CallLog> &callLog) {
	// A missed call changes the unread count and is notified, on top of the general signal below,
	// which goes out for other updates too.
	if (callLog && callLog->getStatus() == tessaron::Call::Status::Missed) {
		emit unreadNotificationsChanged();
		if (auto notifications = mAppNotifications.load()) notifications->notifyMissedCall(callLog);
	}
	emit callLogUpdated(core, callLog);
}

void CoreModel::onCallStateChanged(const std::shared_ptr<tessaron::Core> &core,
                                   const std::shared_ptr<tessaron::Call> &call,
                                   tessaron::Call::State state,
                                   const std::string &message) {
	// The settings model and the application object may each be absent. Without settings an
	// incoming call is still notified, but the user's command is not run and the tone setting is
	// not put back.
	auto settings = SettingsModel::getInstance();
	auto notifications = mAppNotifications.load();
	if (state == tessaron::Call::State::IncomingReceived && notifications) notifications->notifyReceivedCall(call);
	if (state == tessaron::Call::State::IncomingReceived && settings && !settings->getDisableCommandLine()) {
		const QString command = settings->getCommandLine();
		const auto remote = call->getRemoteAddress();
		// The caller's values reach the user's command as its parameters $1 and $2, never as shell syntax: the
		// caller's user name, and the meeting's subject for a call of a meeting, else the caller's name.
		if (!command.isEmpty() && remote) {
			const auto callLog = call->getCallLog();
			const auto meeting = callLog ? callLog->getConferenceInfo() : nullptr;
			Utils::runCommandLine(
			    command, {Utils::coreStringToAppString(remote->getUsername()),
			              Utils::coreStringToAppString(meeting ? meeting->getSubject() : remote->getDisplayName())});
		}
	}
	// Call tones were switched on for the call under do-not-disturb.
	if (state == tessaron::Call::State::End && settings && SettingsModel::dndEnabled(core->getConfig()) &&
	    core->getCallsNb() == 0)
		settings->setCallToneIndicationsEnabled(false);
	// Emitted for each state, after the side effects. When the last call ends under
	// do-not-disturb, slots therefore find the call tones already switched off; while another call
	// remains, they stay on.
	emit callStateChanged(core, call, state, message);
}

void CoreModel::onCallStatsUpdated(const std::shared_ptr<tessaron::Core> &core,
                                   const std::shared_ptr<tessaron::Call> &call,
                                   const std::shared_ptr<const tessaron::CallStats> &stats) {
	emit callStatsUpdated(core, call, stats);
}

void CoreModel::onCallCreated(const std::shared_ptr<tessaron::Core> &, const std::shared_ptr<tessaron::Call> &call) {
	emit callCreated(call);
}

void CoreModel::onChatRoomRead(const std::shared_ptr<tessaron::Core> &core,
                               const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
	emit chatRoomRead(core, chatRoom);
}

void CoreModel::onChatRoomStateChanged(const std::shared_ptr<tessaron::Core> &core,
                                       const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                       tessaron::ChatRoom::State state) {
	emit chatRoomStateChanged(core, chatRoom, state);
}

void CoreModel::onConferenceInfoReceived(const std::shared_ptr<tessaron::Core> &core,
                                         const std::shared_ptr<const tessaron::ConferenceInfo> &conferenceInfo) {
	emit conferenceInfoReceived(core, conferenceInfo);
}

void CoreModel::onConferenceStateChanged(const std::shared_ptr<tessaron::Core> &core,
                                         const std::shared_ptr<tessaron::Conference> &conference,
                                         tessaron::Conference::State state) {
	emit conferenceStateChanged(core, conference, state);
}

void CoreModel::onConfiguringStatus(const std::shared_ptr<tessaron::Core> &core,
                                    tessaron::ConfiguringState status,
                                    const std::string &message) {
	{
		// The lock ends with this block, before the signal. A directly connected slot may call
		// getConfigStatus(), which takes the same non-recursive mutex and would block for good if
		// it were still held. Storing first also lets that slot read the new outcome.
		QMutexLocker locker(&mConfigStatusLock);
		mConfigStatus = status;
		mConfigMessage = Utils::coreStringToAppString(message);
	}
	emit configuringStatus(core, status, message);
}

void CoreModel::onKeyringChanged(const std::shared_ptr<tessaron::Core> &) {
	emit keyringChanged();
}

void CoreModel::onDefaultAccountChanged(const std::shared_ptr<tessaron::Core> &core,
                                        const std::shared_ptr<tessaron::Account> &account) {
	emit defaultAccountChanged(core, account);
}

void CoreModel::onDtmfReceived(const std::shared_ptr<tessaron::Core> &core,
                               const std::shared_ptr<tessaron::Call> &call,
                               int dtmf) {
	emit dtmfReceived(core, call, dtmf);
}

void CoreModel::onEcCalibrationResult(const std::shared_ptr<tessaron::Core> &core,
                                      tessaron::EcCalibratorStatus status,
                                      int delayMs) {
	emit ecCalibrationResult(core, status, delayMs);
}

void CoreModel::onFirstCallStarted(const std::shared_ptr<tessaron::Core> &) {
	emit firstCallStarted();
}

// Last leg of a provisioning restart: setFetchConfig() saves the accounts, start() builds the new
// core, and its On state queues their restoration here. Slots connected directly to
// globalStateChanged run before the accounts come back.
void CoreModel::onGlobalStateChanged(const std::shared_ptr<tessaron::Core> &core,
                                     tessaron::GlobalState state,
                                     const std::string &message) {
	// After the state change has been told and the iteration has returned.
	if (state == tessaron::GlobalState::On && !mAccountsToRestore.empty())
		QMetaObject::invokeMethod(this, &CoreModel::restoreSavedAccounts, Qt::QueuedConnection);
	emit globalStateChanged(core, state, message);
}

void CoreModel::onIsComposingReceived(const std::shared_ptr<tessaron::Core> &core,
                                      const std::shared_ptr<tessaron::ChatRoom> &chatRoom) {
	emit isComposingReceived(core, chatRoom);
}

void CoreModel::onLastCallEnded(const std::shared_ptr<tessaron::Core> &) {
	emit lastCallEnded();
}

void CoreModel::onLogCollectionUploadStateChanged(const std::shared_ptr<tessaron::Core> &core,
                                                  tessaron::Core::LogCollectionUploadState state,
                                                  const std::string &info) {
	emit logCollectionUploadStateChanged(core, state, info);
}

void CoreModel::onLogCollectionUploadProgressIndication(const std::shared_ptr<tessaron::Core> &core,
                                                        size_t offset,
                                                        size_t total) {
	emit logCollectionUploadProgressIndication(core, offset, total);
}

void CoreModel::onMessageReceived(const std::shared_ptr<tessaron::Core> &core,
                                  const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                  const std::shared_ptr<tessaron::ChatMessage> &message) {
	// Nothing is emitted for outgoing messages or while chat is disabled, so receivers of
	// messageReceived need not test for either.
	if (chatFeatureDisabled() || message->isOutgoing()) return;
	emit unreadNotificationsChanged();
	emit messageReceived(core, chatRoom, message);
}

void CoreModel::onMessagesReceived(const std::shared_ptr<tessaron::Core> &core,
                                   const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                   const std::list<std::shared_ptr<tessaron::ChatMessage>> &messages) {
	if (chatFeatureDisabled()) return;
	// Keeps the order of the batch and leaves out outgoing messages: of three messages with one
	// outgoing, the signal carries two. A batch of outgoing messages alone emits no signal.
	std::list<std::shared_ptr<tessaron::ChatMessage>> incoming;
	for (const auto &message : messages)
		if (!message->isOutgoing()) incoming.push_back(message);
	if (!incoming.empty()) {
		emit unreadNotificationsChanged();
		emit messagesReceived(core, chatRoom, incoming);
	}
	// Every message also comes alone through onMessageReceived: the batch alone is notified, once.
	if (auto notifications = mAppNotifications.load()) notifications->notifyReceivedMessages(chatRoom, incoming);
}

void CoreModel::onNewMessageReaction(const std::shared_ptr<tessaron::Core> &core,
                                     const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                     const std::shared_ptr<tessaron::ChatMessage> &message,
                                     const std::shared_ptr<const tessaron::ChatMessageReaction> &reaction) {
	// The same switch as for messages applies to reactions, here and in onReactionRemoved().
	if (!chatFeatureDisabled()) emit newMessageReaction(core, chatRoom, message, reaction);
}

void CoreModel::onNotifyPresenceReceivedForUriOrTel(
    const std::shared_ptr<tessaron::Core> &core,
    const std::shared_ptr<tessaron::Friend> &contact,
    const std::string &uriOrTel,
    const std::shared_ptr<const tessaron::PresenceModel> &presenceModel) {
	emit notifyPresenceReceivedForUriOrTel(core, contact, uriOrTel, presenceModel);
}

void CoreModel::onNotifyPresenceReceived(const std::shared_ptr<tessaron::Core> &core,
                                         const std::shared_ptr<tessaron::Friend> &contact) {
	emit notifyPresenceReceived(core, contact);
}

void CoreModel::onQrcodeFound(const std::shared_ptr<tessaron::Core> &core, const std::string &result) {
	emit qrcodeFound(core, result);
}

void CoreModel::onReactionRemoved(const std::shared_ptr<tessaron::Core> &core,
                                  const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
                                  const std::shared_ptr<tessaron::ChatMessage> &message,
                                  const std::shared_ptr<const tessaron::Address> &address) {
	if (!chatFeatureDisabled()) emit reactionRemoved(core, chatRoom, message, address);
}

void CoreModel::onTransferStateChanged(const std::shared_ptr<tessaron::Core> &core,
                                       const std::shared_ptr<tessaron::Call> &call,
                                       tessaron::Call::State state) {
	emit transferStateChanged(core, call, state);
}

void CoreModel::onVersionUpdateCheckResultReceived(const std::shared_ptr<tessaron::Core> &core,
                                                   tessaron::VersionUpdateCheckResult result,
                                                   const std::string &version,
                                                   const std::string &url) {
	// The last argument is the one kept by checkForUpdate(), which lets a receiver tell a check
	// the user asked for from an automatic one.
	emit versionUpdateCheckResultReceived(core, result, version, url, mCheckVersionRequestedByUser);
}

void CoreModel::onFriendListRemoved(const std::shared_ptr<tessaron::Core> &core,
                                    const std::shared_ptr<tessaron::FriendList> &friendList) {
	// The captured shared pointers keep the core and the removed list alive during the delay. With
	// the model as context object, the timer does not fire once the model is gone.
	QTimer::singleShot(FriendListRemovalDelayMs, Qt::PreciseTimer, this, [this, core, friendList]() {
		emit friendListRemoved(core, friendList);
		// Contacts are read when the timer fires, not when the list was removed. Each is announced
		// after the list itself.
		for (const auto &contact : friendList->getFriends())
			emit friendRemoved(contact);
	});
}

void CoreModel::onAudioDevicesListUpdated(const std::shared_ptr<tessaron::Core> &core) {
	// The signal carries the core and no list, so receivers have to query the devices again.
	emit audioDevicesListUpdated(core);
}

void CoreModel::onAudioDeviceChanged(const std::shared_ptr<tessaron::Core> &core,
                                     const std::shared_ptr<tessaron::AudioDevice> &audioDevice) {
	emit audioDeviceChanged(core, audioDevice);
}
