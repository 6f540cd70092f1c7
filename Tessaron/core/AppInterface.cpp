// The engine start sequence and the creation of the interface.
#include "App.hpp"

#include <QDebug>
#include <QQmlContext>
#include <QQmlFileSelector>
#include <QQuickStyle>
#include <QSemaphore>
#include <QtQml>

#include "core/account-device/AccountDeviceGui.hpp"
#include "core/account-device/AccountDeviceProxy.hpp"
#include "core/account/AccountCore.hpp"
#include "core/account/AccountGui.hpp"
#include "core/account/AccountList.hpp"
#include "core/account/AccountProxy.hpp"
#include "core/address-books/carddav/CarddavGui.hpp"
#include "core/address-books/carddav/CarddavProxy.hpp"
#include "core/address-books/ldap/LdapGui.hpp"
#include "core/address-books/ldap/LdapProxy.hpp"
#include "core/call-history/CallHistoryCore.hpp"
#include "core/call-history/CallHistoryGui.hpp"
#include "core/call-history/CallHistoryList.hpp"
#include "core/call-history/CallHistoryProxy.hpp"
#include "core/call/CallCore.hpp"
#include "core/call/CallGui.hpp"
#include "core/call/CallList.hpp"
#include "core/call/CallProxy.hpp"
#include "core/camera/CameraGui.hpp"
#include "core/chat/ChatGui.hpp"
#include "core/chat/ChatList.hpp"
#include "core/chat/ChatProxy.hpp"
#include "core/chat/message/ChatMessageGui.hpp"
#include "core/chat/message/EventLogGui.hpp"
#include "core/chat/message/EventLogList.hpp"
#include "core/chat/message/EventLogProxy.hpp"
#include "core/chat/message/ImdnStatusProxy.hpp"
#include "core/chat/message/content/ChatMessageContentGui.hpp"
#include "core/chat/message/content/ChatMessageContentProxy.hpp"
#include "core/chat/message/content/ChatMessageFileProxy.hpp"
#include "core/conference/ConferenceCore.hpp"
#include "core/conference/ConferenceGui.hpp"
#include "core/conference/ConferenceInfoGui.hpp"
#include "core/conference/ConferenceInfoProxy.hpp"
#include "core/emoji/EmojiModel.hpp"
#include "core/emoji/EmojiProxy.hpp"
#include "core/fps-counter/FPSCounter.hpp"
#include "core/friend/FriendCore.hpp"
#include "core/friend/FriendGui.hpp"
#include "core/login/LoginPage.hpp"
#include "core/memory/HeapTrimmer.hpp"
#include "core/memory/IncubationController.hpp"
#include "core/participant/ParticipantCore.hpp"
#include "core/participant/ParticipantDeviceCore.hpp"
#include "core/participant/ParticipantDeviceGui.hpp"
#include "core/participant/ParticipantDeviceProxy.hpp"
#include "core/participant/ParticipantGui.hpp"
#include "core/participant/ParticipantInfoProxy.hpp"
#include "core/participant/ParticipantProxy.hpp"
#include "core/payload-type/DownloadablePayloadTypeCore.hpp"
#include "core/payload-type/PayloadTypeCore.hpp"
#include "core/payload-type/PayloadTypeGui.hpp"
#include "core/payload-type/PayloadTypeProxy.hpp"
#include "core/proxy/VariantList.hpp"
#include "core/recorder/RecorderGui.hpp"
#include "core/recording/RecordingGui.hpp"
#include "core/recording/RecordingProxy.hpp"
#include "core/register/RegisterPage.hpp"
#include "core/screen/ScreenList.hpp"
#include "core/screen/ScreenProxy.hpp"
#include "core/search/MagicSearchList.hpp"
#include "core/search/MagicSearchProxy.hpp"
#include "core/setting/SettingsCore.hpp"
#include "core/sound-player/SoundPlayerGui.hpp"
#include "core/timezone/TimeZoneModel.hpp"
#include "core/timezone/TimeZoneProxy.hpp"
#include "core/tray/SystemTrayIcon.hpp"
#include "core/ui/UiFoundation.hpp"
#include "core/utils/AppUtils.hpp"
#include "core/variant/VariantObject.hpp"
#include "core/videoSource/VideoSourceDescriptorCore.hpp"
#include "core/videoSource/VideoSourceDescriptorGui.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Constants.hpp"
#include "tool/EnumsToString.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/Utils.hpp"
#include "tool/accessibility/KeyboardShortcuts.hpp"
#include "tool/logger/QtLogger.hpp"
#include "tool/native/DesktopTools.hpp"
#include "tool/path/Paths.hpp"
#include "tool/ui/QmlModules.hpp"

// Brings up the telephony core in its own thread while the main thread readies the QML engine,
// then joins the two to load and show the main window. initCore posts the core's start, runs
// prepareInterface meanwhile and then waits on a semaphore. The start's last step posts
// createInterface back to the main thread, which can run it only once that wait is over and the
// event loop turns. createInterface installs the new settings and loads the window, and
// onMainWindowCreated finishes the job in a later pass. The lists and the outcome of provisioning
// follow the core's own progress, so they may arrive before or after the window.
void App::initCore() {
	mustBeInMainThread(log().arg(QStringLiteral("void App::initCore()")));
	// The model is created before the start is posted, because the posted task fetches it with
	// getInstance() and uses it without a test.
	CoreModel::create(QString(), mTessaronThread)->setAppNotifications(this);
	if (mParser->isSet(QStringLiteral("verbose"))) QtLogger::enableVerbose(true);
	if (mParser->isSet(QStringLiteral("qt-logs-only"))) QtLogger::enableQtOnly(true);
	qDebug() << "tessaron thread is" << mTessaronThread;
	// The engine starts in its thread while this thread prepares the QML engine, then waits for the end of the
	// start: nothing in the start may wait for the GUI thread.
	auto started = std::make_shared<QSemaphore>();
	// The result tells whether the task was posted. It decides the wait at the end: without a task
	// nobody would release the semaphore, and acquire() would block the main thread for good. Both
	// sides hold the semaphore by shared pointer, so it outlives whichever finishes first.
	const bool starting = postModelAsync([this, started]() {
		// Releases the semaphore when the task's scope ends, however it ends. The count goes from
		// 0 to 1 there, and the main thread's acquire() takes it back to 0.
		const QSemaphoreReleaser done(*started);
		qInfo().noquote() << log().arg(QStringLiteral("Updating downloaded codec files"));
		// Codec files are updated before the core starts, and the downloaded codecs are loaded
		// only after start() has returned.
		ToolModel::updateCodecs();
		qInfo().noquote() << log().arg(QStringLiteral("Starting Core"));
		auto coreModel = CoreModel::getInstance();
		coreModel->start();
		ToolModel::loadDownloadedCodecs();
		qDebug().noquote() << log().arg(QStringLiteral("Creating SettingsModel"));
		SettingsModel::create();
		qDebug().noquote() << log().arg(QStringLiteral("Creating SettingsCore"));
		// Every start, the restarts included, gets a new settings object.
		auto settings = SettingsCore::create();
		coreModel->setPathsAfterCreation();
		qInfo().noquote() << log().arg(QStringLiteral("Checking downloaded codecs updates"));
		AppUtils::checkDownloadedCodecsUpdates();
		qDebug().noquote() << log().arg(QStringLiteral("Setting Video Codec Priority Policy"));
		coreModel->getCore()->setVideoCodecPriorityPolicy(tessaron::CodecPriorityPolicy::Auto);
		qDebug().noquote() << log().arg(QStringLiteral("Creating Ui"));
		// This must stay asynchronous: the main thread may already be blocked in acquire(), so a
		// call that waited for it would deadlock. The lambda's copy of the shared pointer keeps
		// the settings alive until createInterface takes them over.
		postCoreAsync([this, settings]() { createInterface(settings); });
	});
	// Runs side by side with the task above. createInterface needs the mEngine made here, and is
	// sure to find it, since it is queued to this same thread and can't run before this method
	// returns.
	prepareInterface();
	if (starting) started->acquire();
}

// Builds the QML engine in an order that matters: style, engine, import path and selectors,
// context properties, type registrations, and only then the loading of files, which depends on all
// of them.
void App::prepareInterface() {
	qWarning() << "[Main] The application doesn't support the CrashReporter.";
	// The program's own controls are of the Basic style, imported by name. Qt's file and folder dialogs take the
	// application's style: Fusion draws them wholly in the window's palette, which follows the theme (Basic keeps
	// white parts in the dark mode). A style the user chose in the environment stays.
	if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE")) QQuickStyle::setStyle(QStringLiteral("Fusion"));
	// Qt Quick Controls reads the style when its module is first imported, so the choice above has
	// to precede any loading by this engine. The application is the engine's parent.
	mEngine = new QQmlApplicationEngine(this);
	if (HeapTrimmer *trimmer = HeapTrimmer::instance()) trimmer->collectGarbageOf(mEngine);
	IncubationController::install(mEngine);
	mEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
	// The selector belongs to the engine and goes with it. With the extra selector, a file in a
	// "+custom" directory is taken in place of the file of the same name beside that directory.
	auto selector = new QQmlFileSelector(mEngine, mEngine);
	selector->setExtraSelectors({QStringLiteral("custom")});
	qInfo().noquote() << log().arg(QStringLiteral("Activated selectors:")) << selector->selector()->allSelectors();

	// These values are set before any QML object exists, so that bindings find them at their first
	// evaluation rather than being evaluated again for each late addition.
	QQmlContext *context = mEngine->rootContext();
	context->setContextProperty(QStringLiteral("applicationDirPath"), QCoreApplication::applicationDirPath());
	context->setContextProperty(QStringLiteral("applicationVendor"), QString::fromUtf8(Constants::ApplicationVendor));
	context->setContextProperty(QStringLiteral("applicationLicence"), QString::fromUtf8(Constants::ApplicationLicence));
	context->setContextProperty(QStringLiteral("applicationLicenceUrl"),
	                            QString::fromUtf8(Constants::ApplicationLicenceUrl));
	context->setContextProperty(QStringLiteral("copyrightRangeDate"), QString::fromUtf8(Constants::CopyrightRangeDate));
	context->setContextProperty(QStringLiteral("applicationName"), QStringLiteral(APPLICATION_NAME));
	context->setContextProperty(QStringLiteral("executableName"), QStringLiteral(EXECUTABLE_NAME));
	// A QML engine takes ownership of the object a singleton provider returns unless the object is
	// marked otherwise. Without this mark, deleting the engine would delete the application object
	// that initCppInterfaces hands out.
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	// The registrations come before the load because the window's files import these modules, and
	// compiling them would fail on an unknown module or type.
	initCppInterfaces();
	loadMainWindowFiles();
}

// Works in two steps: a small document made only of imports is compiled synchronously in this
// thread, then the real window file is handed to the loading thread. Nothing is shown or created
// here; createInterface does that with the same URL.
void App::loadMainWindowFiles() {
	// The QML engine sets up each Qt module's plugin in the GUI thread, which the engine start sequence is about to
	// block: the modules are imported first, at once, so that the loading thread then reads and compiles the main
	// window's files while the engine thread starts the core, and the window's creation finds them compiled.
	QByteArray imports;
	// Each module becomes one import line: an entry such as QtQuick would give "import QtQuick".
	for (const char *module : Constants::InterfaceModules)
		imports += QByteArray("import ") + module + '\n';
	QQmlComponent modules(mEngine);
	// A QML document needs a root object, hence the QtObject after the imports. The component is
	// only compiled for the effect of its imports and is never instantiated, so it can be a local
	// that ends with this method.
	modules.setData(imports + "QtObject {}\n", QUrl());
	// The modules missing from the machine are named to the user once the window shows, or before the program
	// stops when the window itself needs them. Those Qt loads only for its dialogs are checked when one first opens
	// (getMissingDialogModules).
	QStringList needed;
	// One failed import makes the whole document fail, so on an error every module of the list
	// becomes a candidate for the check below. Without an error the list stays empty.
	if (modules.isError())
		for (const char *module : Constants::InterfaceModules)
			needed << QString::fromLatin1(module);
	mMissingQmlModules = QmlModules::missing(mEngine, needed);
	// No pointer is kept: the engine is the parent and frees the component. The asynchronous mode
	// lets this call return at once, so that initCore goes on to its wait while the files are
	// being compiled.
	new QQmlComponent(mEngine, QUrl(QString::fromLatin1(Constants::MainWindowUrl)), QQmlComponent::Asynchronous,
	                  mEngine);
}

// Runs in the main thread once for each completed start, with that start's own settings object. It
// needs the mEngine of prepareInterface, with the types already registered.
void App::createInterface(QSharedPointer<SettingsCore> settings) {
	qDebug().noquote() << log().arg(QStringLiteral("Starting HID devices detection"));
	// The core belongs to its own thread, so the call is posted there. The instance is looked up
	// again when the task runs, as it may be gone by then.
	postModelAsync([]() {
		if (auto coreModel = CoreModel::getInstance()) coreModel->getCore()->startHidDevicesDetection();
	});
	// The shared pointer owns this object. Without the mark, QML could take it for its own and
	// delete it, and the shared pointer would later delete it a second time.
	QJSEngine::setObjectOwnership(settings.get(), QJSEngine::CppOwnership);
	mSettings = settings;
	// The singleton was registered with the other types, before these settings existed: QML gets this object.
	SettingsCore::registerQmlSingleton(mSettings);
	createNotifiers();
	// The shared lists, once the engine runs.
	disconnect(mListsConnection);
	// The core may or may not have reported its start by now. If it has, the signal is already
	// past and the lists are filled directly; if not, the signal fills them. The disconnect above
	// drops a connection left by an earlier pass, so initLists isn't called twice for one change.
	if (mCoreStarted)
		initLists();
	else
		mListsConnection = connect(this, &App::coreStartedChanged, this, &App::initLists);

	// The stored values are applied once by hand, since the connections below only react to later
	// changes.
	setLocale(mSettings->getConfigLocale());
	setAutoStart(mSettings->getAutoStart());
	QGuiApplication::setQuitOnLastWindowClosed(mSettings->getExitOnClose());
	connect(mSettings.get(), &SettingsCore::exitOnCloseChanged, this, &App::onExitOnCloseChanged, Qt::UniqueConnection);
	// The settings object is both sender and context, so the connection disappears with it, and a
	// new start's settings get connections of their own. The lambda reads the current mSettings,
	// which may have been reset, hence the test.
	connect(
	    mSettings.get(), &SettingsCore::autoStartChanged, mSettings.get(),
	    [this]() {
		    mustBeInMainThread(log().arg(QStringLiteral("autoStartChanged")));
		    if (mSettings) setAutoStart(mSettings->getAutoStart());
	    },
	    Qt::DirectConnection);
	connect(
	    mSettings.get(), &SettingsCore::configLocaleChanged, mSettings.get(),
	    [this]() {
		    mustBeInMainThread(log().arg(QStringLiteral("configLocaleChanged")));
		    if (mSettings) setLocale(mSettings->getConfigLocale());
	    },
	    Qt::DirectConnection);

	const QUrl url(QString::fromLatin1(Constants::MainWindowUrl));
	// The window is handled in a later pass. The QML engine, and the window with it, may be deleted before that
	// pass (clean(), restart()): the pass holds the window by a guard and skips a window that is gone.
	connect(
	    mEngine, &QQmlApplicationEngine::objectCreated, this,
	    [this, url](QObject *object, const QUrl &objectUrl) {
		    // The engine emits this signal for each root file it loads; only the main window's
		    // file matters here.
		    if (objectUrl != url) return;
		    // The two null cases must stay apart. If loading failed, object is null, loaded is
		    // false, and onMainWindowCreated(nullptr) reports the failure. If the window was made
		    // but deleted before this pass, loaded is true with an empty guard, and the pass does
		    // nothing.
		    QMetaObject::invokeMethod(
		        this,
		        [this, window = QPointer<QObject>(object), loaded = object != nullptr]() {
			        if (loaded && !window) return;
			        onMainWindowCreated(window);
		        },
		        Qt::QueuedConnection);
	    },
	    Qt::DirectConnection);
	// Comes after the connection: the files may already be compiled, in which case load() creates
	// the window and emits objectCreated before it returns.
	mEngine->load(url);
}

// Takes the window from created to usable. The object is null when loading failed.
void App::onMainWindowCreated(QObject *object) {
	if (!object) {
		qCritical().noquote() << log().arg(QStringLiteral("MainWindow.qml couldn't be load. The app will exit"));
		if (!mMissingQmlModules.isEmpty())
			QtLogger::showCriticalBox(QStringLiteral(APPLICATION_NAME),
			                          AppUtils::modulesMissingMessage(mMissingQmlModules));
		// exit() only asks the event loop to end and then returns, so the rest of this method
		// still runs with a null window. The tests of window below cover that case.
		QCoreApplication::exit(-1);
	}
	auto window = qobject_cast<QQuickWindow *>(object);
	setMainWindow(window);
	// The window loaded although modules are missing, so the user is told within it and the
	// program goes on.
	if (window && !mMissingQmlModules.isEmpty()) AppUtils::showModulesMissing(mMissingQmlModules, window);
	// When the interface is first on screen (the start-up time that users see), and at which size.
	if (window)
		connect(
		    window, &QQuickWindow::frameSwapped, window,
		    [window]() {
			    // With a threaded render loop, frameSwapped comes from the render thread. The
			    // direct connection logs at that very moment instead of when the main thread is
			    // next free, and the single-shot flag leaves later frames out.
			    qInfo().noquote() << QStringLiteral("[App]: Main window's first frame drawn (%1x%2)")
			                             .arg(window->width())
			                             .arg(window->height());
		    },
		    static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::SingleShotConnection));
	if (SystemTrayIcon::isSystemTrayAvailable())
		setSysTrayIcon();
	else
		qWarning() << "System tray not found on this system.";
	// The option counts for the first window only. Started with "minimized", the window stays
	// hidden and mFirstOpening turns false; after a restart the same option no longer applies and
	// the window is shown.
	const bool stayMinimized = mFirstOpening && mParser->isSet(QStringLiteral("minimized"));
	if (stayMinimized) {
		qInfo().noquote() << log().arg(QStringLiteral("Stay minimized"));
	} else {
		qDebug().noquote() << log().arg(QStringLiteral("Openning window"));
		if (window) window->show();
	}
	mFirstOpening = false;
	qInfo().noquote() << log().arg(QStringLiteral("Checking remote provisioning"));
	// Cleared before the check below, which may set it again; clearing it afterwards would lose a
	// pending outcome.
	mProvisioningOutcomePending = false;
	// Only a restart checks the outcome here. mIsRestarting must be read before
	// setIsRestarting(false) below clears it.
	if (mIsRestarting) whenMainWindowExists([this]() { checkRemoteProvisioning(); });
	if (mSettings && mSettings->autoCheckForUpdateOnStart()) checkForUpdate(false);
	setIsRestarting(false);
	// The window was already made visible above; this step also asks for the focus, now that the
	// restart is marked as over.
	if (!stayMinimized) {
		if (window) {
			window->show();
			window->requestActivate();
		} else {
			qCritical().noquote() << log().arg(QStringLiteral("MainWindow's QQuickWindow is null, cannot show/activate "
			                                                  "it."));
		}
	}
	qDebug().noquote() << log().arg(QStringLiteral("Creating KeyboardShortcuts"));
	KeyboardShortcuts::create(getMainWindow());
	// The headset keys' shortcuts answer (audio only) and decline the first ringing call.
	KeyboardShortcuts::setCallActions(
	    [this]() {
		    // initLists creates the call list only once the core runs, so a key pressed earlier
		    // finds none and does nothing. The call is looked up at each press, not when the
		    // shortcut is set.
		    auto call = mCallList ? mCallList->getFirstIncommingPendingCall() : nullptr;
		    if (!call) return;
		    AppUtils::openCallsWindow(mCallList->getCallGui(call));
		    emit call->lAccept(false);
	    },
	    [this]() {
		    if (auto call = mCallList ? mCallList->getFirstIncommingPendingCall() : nullptr) emit call->lDecline();
	    });
}

// Handles three cases: no outcome yet, which is noted as pending; a failure, shown in a popup; and
// a success, which leads to the main page. Any other state needs no reaction.
void App::checkRemoteProvisioning() {
	auto coreModel = CoreModel::getInstance();
	// A missing core model is treated like an outcome that hasn't come. Past the test below,
	// coreModel is therefore known not to be null.
	const auto status = coreModel ? coreModel->getConfigStatus() : std::nullopt;
	// The engine fetches the configuration while the interface is made: its outcome may come after the window.
	if (!status) {
		mProvisioningOutcomePending = true;
		return;
	}
	if (status == tessaron::ConfiguringState::Failed) {
		QString reason = coreModel->getConfigMessage();
		if (reason.isEmpty()) reason = tr("configuration_error_detail");
		qWarning().noquote() << log().arg(QStringLiteral("Configuration failed (reason: %1)").arg(reason));
		// The engine's reason may quote a server or a file: shown as text.
		AppUtils::showInformationPopup(tr("info_popup_error_title"),
		                               tr("info_popup_configuration_failed_message").arg(reason.toHtmlEscaped()),
		                               false);
	} else if (status == tessaron::ConfiguringState::Successful) {
		qInfo().noquote() << log().arg(QStringLiteral("Configuration succeed"));
		mPossiblyLookForAddedAccount = true;
		openMainPageWhenAccountsLoaded();
	}
}

// Waits in stages by calling itself again. After a restart, for example, the first call finds the
// core stopped and waits for coreStartedChanged; the second finds the account list still loading
// and waits for initializedChanged; the third opens the page.
void App::openMainPageWhenAccountsLoaded() {
	// The lists are loaded again once the new core runs: the accounts are known when the account list says so.
	if (!mCoreStarted || !mAccountList) {
		// The signal also comes when the core stops, in which case the new call simply waits
		// again. A single-shot connection is broken before its slot runs, so waiting again never
		// leaves two connections.
		connect(
		    this, &App::coreStartedChanged, this, [this]() { openMainPageWhenAccountsLoaded(); },
		    Qt::SingleShotConnection);
		return;
	}
	if (!mAccountList->isInitialized()) {
		// The signal's value isn't relied on: the new call tests isInitialized() itself, and the
		// core's state before it.
		connect(
		    mAccountList.get(), &AccountList::initializedChanged, this, [this]() { openMainPageWhenAccountsLoaded(); },
		    Qt::SingleShotConnection);
		return;
	}
	// Without an account the main window chooses its page itself.
	if (!mMainWindow || !mAccountList->getHaveAccount()) return;
	const auto account = mAccountList->getDefaultAccountCore();
	// False when there is no default account as well as when its registration is in any state but
	// Ok.
	const bool registered = account && account->getRegistrationState() == TessaronEnums::RegistrationState::Ok;
	// openMainPage is found by name at run time, so renaming it in the QML file breaks this call
	// without a compile error. An untyped QML function takes its arguments as QVariant.
	QMetaObject::invokeMethod(mMainWindow, "openMainPage", Q_ARG(QVariant, registered));
}

// Follows the core's state in both directions: it empties the lists when the core isn't running
// and fills or creates them when it is.
void App::initLists() {
	if (!mCoreStarted) {
		// The list objects are kept and only their content goes, so whatever holds them stays
		// valid. The early return leaves the connection in place, and the next coreStartedChanged
		// can then fill them.
		if (mAccountList) mAccountList->resetData();
		if (mCallList) mCallList->resetData();
		if (mCallHistoryList) mCallHistoryList->resetData();
		if (mChatList) mChatList->resetData();
		return;
	}
	if (mAccountList) {
		// Marked as not loaded before the update is asked for. Otherwise
		// openMainPageWhenAccountsLoaded could take the previous core's accounts for the new ones.
		mAccountList->setInitialized(false);
		emit mAccountList->lUpdate(true);
	} else {
		setAccountList(AccountList::create());
	}
	if (mCallList)
		emit mCallList->lUpdate();
	else
		setCallList(CallList::create());
	// Unlike the other lists, the call history is only refreshed if it exists; it isn't created
	// here.
	if (mCallHistoryList) emit mCallHistoryList->lUpdate(true);
	if (mChatList)
		emit mChatList->lUpdate();
	else
		setChatList(ChatList::create());
	// The lists are filled, so later changes of the core's state no longer come here through this
	// connection. The next createInterface sets it up again if needed.
	disconnect(mListsConnection);
}

// Makes the C++ types known to QML in three ways. Creatable types can be instantiated by the
// views, uncreatable ones can only be received from C++ and named, and singletons come from a
// provider that an engine calls when it first needs them.
void App::initCppInterfaces() {
	const char *uri = Constants::MainQmlUri;
	auto app = [](QQmlEngine *, QJSEngine *) -> QObject * { return App::getInstance(); };
	qmlRegisterSingletonType<App>(uri, 1, 0, "AppCpp", app);
	// The views import the application object as a module of its own too.
	qmlRegisterSingletonType<App>("AppCpp", 1, 0, "AppCpp", app);
	// A new object for each engine, with the engine as parent, so it ends with it. The application
	// and page singletons instead give every engine the same object.
	qmlRegisterSingletonType<Constants>(
	    "ConstantsCpp", 1, 0, "ConstantsCpp",
	    [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new Constants(engine); });
	// The tools' helpers and those that need the application, as one singleton.
	qmlRegisterSingletonType<AppUtils>("UtilsCpp", 1, 0, "UtilsCpp", [](QQmlEngine *engine, QJSEngine *) -> QObject * {
		return new AppUtils(engine);
	});
	// mSettings doesn't hold this start's settings yet, but the type has to be known before the
	// window's files are compiled. createInterface registers the final object.
	SettingsCore::registerQmlSingleton(mSettings);
	DesktopTools::registerQmlSingleton();
	qmlRegisterSingletonType<EnumsToString>(
	    "EnumsToStringCpp", 1, 0, "EnumsToStringCpp",
	    [](QQmlEngine *engine, QJSEngine *) -> QObject * { return new EnumsToString(engine); });
	// FocusHelper, DashRectangle, RequestDialog, AccessibilityHelperCpp, FocusNavigator and the image providers.
	UiFoundation::install(mEngine, Paths::getAvatarsDirPath());
	// The text is the error message QML reports when a view tries to create such an object.
	qmlRegisterUncreatableType<VariantObject>(uri, 1, 0, "VariantObject", QStringLiteral("Uncreatable"));
	qmlRegisterType<VariantList>(uri, 1, 0, "VariantList");
	qmlRegisterType<FPSCounter>(uri, 1, 0, "FPSCounter");
	qmlRegisterType<AccountProxy>(uri, 1, 0, "AccountProxy");
	qmlRegisterUncreatableType<AccountGui>(uri, 1, 0, "AccountGui", QStringLiteral("Uncreatable"));
	qmlRegisterUncreatableType<AccountCore>(uri, 1, 0, "AccountCore", QStringLiteral("Uncreatable"));
	qmlRegisterType<AccountDeviceProxy>(uri, 1, 0, "AccountDeviceProxy");
	qmlRegisterType<FriendGui>(uri, 1, 0, "FriendGui");
	qmlRegisterUncreatableType<FriendCore>(uri, 1, 0, "FriendCore", QStringLiteral("Uncreatable"));
	qmlRegisterType<MagicSearchProxy>(uri, 1, 0, "MagicSearchProxy");
	qmlRegisterType<MagicSearchList>(uri, 1, 0, "MagicSearchList");
	qmlRegisterUncreatableType<AccountDeviceGui>(uri, 1, 0, "AccountDeviceGui", QStringLiteral("Uncreatable"));
	// The address books: QML makes a handle for a directory or book to add, and a proxy to list them.
	qmlRegisterType<LdapGui>(uri, 1, 0, "LdapGui");
	qmlRegisterType<LdapProxy>(uri, 1, 0, "LdapProxy");
	qmlRegisterType<CarddavGui>(uri, 1, 0, "CarddavGui");
	qmlRegisterType<CarddavProxy>(uri, 1, 0, "CarddavProxy");
	qmlRegisterUncreatableType<CallList>(uri, 1, 0, "CallList", QStringLiteral("Uncreatable"));
	qmlRegisterType<CallProxy>(uri, 1, 0, "CallProxy");
	qmlRegisterUncreatableType<CallGui>(uri, 1, 0, "CallGui", QStringLiteral("Uncreatable"));
	qmlRegisterUncreatableType<CallCore>(uri, 1, 0, "CallCore", QStringLiteral("Uncreatable"));
	qmlRegisterType<ConferenceGui>(uri, 1, 0, "ConferenceGui");
	qmlRegisterType<ConferenceInfoGui>(uri, 1, 0, "ConferenceInfoGui");
	qmlRegisterUncreatableType<ConferenceInfoCore>(uri, 1, 0, "ConferenceInfoCore", QStringLiteral("Uncreatable"));
	qmlRegisterType<ConferenceInfoProxy>(uri, 1, 0, "ConferenceInfoProxy");
	qmlRegisterType<TimeZoneProxy>(uri, 1, 0, "TimeZoneProxy");
	qmlRegisterUncreatableType<TimeZoneModel>(uri, 1, 0, "TimeZoneModel", QStringLiteral("Uncreatable"));
	qmlRegisterUncreatableType<ConferenceCore>(uri, 1, 0, "ConferenceCore", QStringLiteral("Uncreatable"));
	qmlRegisterType<ParticipantGui>(uri, 1, 0, "ParticipantGui");
	qmlRegisterUncreatableType<ParticipantCore>(uri, 1, 0, "ParticipantCore", QStringLiteral("Uncreatable"));
	qmlRegisterType<ParticipantProxy>(uri, 1, 0, "ParticipantProxy");
	qmlRegisterType<ParticipantInfoProxy>(uri, 1, 0, "ParticipantInfoProxy");
	qmlRegisterType<ParticipantDeviceProxy>(uri, 1, 0, "ParticipantDeviceProxy");
	qmlRegisterUncreatableType<ParticipantDeviceGui>(uri, 1, 0, "ParticipantDeviceGui", QStringLiteral("Uncreatable"));
	qmlRegisterUncreatableType<ParticipantDeviceCore>(uri, 1, 0, "ParticipantDeviceCore",
	                                                  QStringLiteral("Uncreatable"));
	qmlRegisterType<CallHistoryProxy>(uri, 1, 0, "CallHistoryProxy");
	qmlRegisterUncreatableType<CallHistoryGui>(uri, 1, 0, "CallHistoryGui", QStringLiteral("Uncreatable"));
	qmlRegisterUncreatableType<CallHistoryCore>(uri, 1, 0, "CallHistoryCore", QStringLiteral("Uncreatable"));
	qmlRegisterType<CameraGui>(uri, 1, 0, "CameraGui");
	qmlRegisterType<SoundPlayerGui>(uri, 1, 0, "SoundPlayerGui");
	qmlRegisterUncreatableType<SoundPlayerCore>(uri, 1, 0, "SoundPlayerCore", QStringLiteral("Uncreatable"));
	qmlRegisterType<RecorderGui>(uri, 1, 0, "RecorderGui");
	qmlRegisterUncreatableType<RecorderCore>(uri, 1, 0, "RecorderCore", QStringLiteral("Uncreatable"));
	qmlRegisterType<RecordingProxy>(uri, 1, 0, "RecordingProxy");
	qmlRegisterType<PayloadTypeProxy>(uri, 1, 0, "PayloadTypeProxy");
	qmlRegisterUncreatableType<PayloadTypeGui>(uri, 1, 0, "PayloadTypeGui", QStringLiteral("Uncreatable"));
	qmlRegisterUncreatableType<PayloadTypeCore>(uri, 1, 0, "PayloadTypeCore", QStringLiteral("Uncreatable"));
	qmlRegisterUncreatableType<DownloadablePayloadTypeCore>(uri, 1, 0, "DownloadablePayloadTypeCore",
	                                                        QStringLiteral("Uncreatable"));
	qmlRegisterUncreatableType<RecordingGui>(uri, 1, 0, "RecordingGui", QStringLiteral("Uncreatable"));
	qmlRegisterUncreatableType<RecordingCore>(uri, 1, 0, "RecordingCore", QStringLiteral("Uncreatable"));
	qmlRegisterType<ScreenProxy>(uri, 1, 0, "ScreenProxy");
	qmlRegisterUncreatableType<ScreenList>(uri, 1, 0, "ScreenList", QStringLiteral("Uncreatable"));
	qmlRegisterUncreatableType<VideoSourceDescriptorGui>(uri, 1, 0, "VideoSourceDescriptorGui",
	                                                     QStringLiteral("Uncreatable"));
	qmlRegisterUncreatableType<VideoSourceDescriptorCore>(uri, 1, 0, "VideoSourceDescriptorCore",
	                                                      QStringLiteral("Uncreatable"));
	qmlRegisterUncreatableType<ChatList>(uri, 1, 0, "ChatList", QStringLiteral("Uncreatable"));
	qmlRegisterType<ChatProxy>(uri, 1, 0, "ChatProxy");
	qmlRegisterType<EmojiModel>(uri, 1, 0, "EmojiModel");
	qmlRegisterType<EmojiProxy>(uri, 1, 0, "EmojiProxy");
	qmlRegisterUncreatableType<ChatGui>(uri, 1, 0, "ChatGui", QStringLiteral("Uncreatable"));
	qmlRegisterUncreatableType<ChatMessageGui>(uri, 1, 0, "ChatMessageGui", QStringLiteral("Uncreatable"));
	qmlRegisterUncreatableType<EventLogGui>(uri, 1, 0, "EventLogGui", QStringLiteral("Uncreatable"));
	qmlRegisterUncreatableType<EventLogList>(uri, 1, 0, "EventLogList", QStringLiteral("Uncreatable"));
	qmlRegisterType<EventLogProxy>(uri, 1, 0, "EventLogProxy");
	qmlRegisterType<ImdnStatusProxy>(uri, 1, 0, "ImdnStatusProxy");
	qmlRegisterUncreatableType<ChatMessageContentGui>(uri, 1, 0, "ChatMessageContentGui",
	                                                  QStringLiteral("Uncreatable"));
	qmlRegisterType<ChatMessageContentProxy>(uri, 1, 0, "ChatMessageContentProxy");
	qmlRegisterType<ChatMessageFileProxy>(uri, 1, 0, "ChatMessageFileProxy");
	// One controller of each page for the whole run, whatever QML engine asks for it. The views import each one as
	// a module of its own too.
	auto loginPage = [](QQmlEngine *, QJSEngine *) -> QObject * {
		// Created at the first request and kept for the whole run. The C++ ownership matters as
		// much as the static: an engine that owned the page would delete it at its own end, and
		// the next engine would be given a dangling pointer.
		static LoginPage *page = new LoginPage();
		QJSEngine::setObjectOwnership(page, QJSEngine::CppOwnership);
		return page;
	};
	// Both registrations use the same provider, so a view gets the same page, with the same state,
	// whichever module it imports.
	qmlRegisterSingletonType<LoginPage>(uri, 1, 0, "LoginPageCpp", loginPage);
	qmlRegisterSingletonType<LoginPage>("LoginPageCpp", 1, 0, "LoginPageCpp", loginPage);
	auto registerPage = [](QQmlEngine *, QJSEngine *) -> QObject * {
		// Same lifetime rule as the login page: one object, made on demand, that no engine may
		// delete.
		static RegisterPage *page = new RegisterPage();
		QJSEngine::setObjectOwnership(page, QJSEngine::CppOwnership);
		return page;
	};
	qmlRegisterSingletonType<RegisterPage>(uri, 1, 0, "RegisterPageCpp", registerPage);
	qmlRegisterSingletonType<RegisterPage>("RegisterPageCpp", 1, 0, "RegisterPageCpp", registerPage);
	TessaronEnums::registerMetaTypes();
}
