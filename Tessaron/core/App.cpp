#include "App.hpp"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QQmlComponent>
#include <QStandardPaths>
#include <QSurfaceFormat>
#include <QTranslator>
#include <QtQml>
#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <malloc.h>

#include <tessaron/version.hh>

#include "core/account/AccountGui.hpp"
#include "core/account/AccountList.hpp"
#include "core/call-history/CallHistoryList.hpp"
#include "core/call/CallList.hpp"
#include "core/chat/ChatGui.hpp"
#include "core/chat/ChatList.hpp"
#include "core/event-count-notifier/EventCountNotifier.hpp"
#include "core/memory/HeapTrimmer.hpp"
#include "core/opener/LinkOpener.hpp"
#include "core/setting/SettingsCore.hpp"
#include "core/translator/DefaultTranslatorCore.hpp"
#include "core/ui/UiFoundation.hpp"
#include "core/utils/AppUtils.hpp"
#include "tool/Constants.hpp"
#include "tool/Utils.hpp"
#include "tool/accessibility/AccessibilityHelper.hpp"
#include "tool/ui/FrameSerializer.hpp"
#include "tool/ui/QmlModules.hpp"
#include "tool/ui/ScreenRatio.hpp"
#include "tool/ui/SharedRenderCaches.hpp"

namespace {
constexpr int DateWatchIntervalMs = 60000;
// Short: the interface waits for the engine thread to start, every millisecond counts at start-up.
constexpr int EngineThreadPollMs = 5;

// The C library reads text as UTF-8 whatever locale the environment names (its character set only).
void useUtf8Characters() {
	// The application object has set the C library's locale from the environment. The program's text is UTF-8
	// throughout: where the environment's character set is another (LANG=C, or no locale at all, as a service or a
	// bare session may start the program), the character functions of the C library and of the libraries below
	// (multibyte conversions, file names) would read it as ASCII, so the characters of C.UTF-8 are taken. A
	// locale named ".UTF8" is no such fallback here: glibc knows only whole names, and refuses it.
	if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
	if (!setlocale(LC_CTYPE, "C.UTF-8"))
		qWarning() << "The C.UTF-8 locale is missing: text outside ASCII may be misread by the C library";
}
} // namespace

App::App(int &argc, char *argv[]) :
    SingleApplication(argc, argv, true, Mode::User | Mode::ExcludeAppVersion | Mode::ExcludeAppPath, 1000),
    mLocale(QLocale::system()) {
	useUtf8Characters();
	QDir::setCurrent(QCoreApplication::applicationDirPath());
	QThread::currentThread()->setPriority(QThread::HighPriority);
	qDebug() << "app thread is" << QThread::currentThread();
	qDebug() << "Starting app with Qt version" << qVersion();
	// An installation from before the renaming keeps its data folders.
	setApplicationName(QString::fromLatin1(Constants::LegacyDataFolderName));
	const QString legacyDatabase = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
	                               QString::fromLatin1(Constants::PathDatabase);
	if (!QFileInfo::exists(legacyDatabase)) setApplicationName(QStringLiteral(EXECUTABLE_NAME));
	setOrganizationDomain(QStringLiteral("orvane"));
	setApplicationVersion(QStringLiteral(APPLICATION_VERSION));
	QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
	new FrameSerializer(this);
	new SharedRenderCaches(this);
	new LinkOpener(this);
	// Made before the QML engine is, so that the engine's garbage is collected before each trim from the first
	// start on.
	new HeapTrimmer(this);
	setWindowIcon(QIcon(QString::fromLatin1(Constants::WindowIconPath)));
	initFonts();
	mTessaronThread = new Thread(this);
	Thread::setTessaronThread(mTessaronThread);
	init();
	qInfo().noquote() << QStringLiteral("Starting application %1 %2 %3 %4")
	                         .arg(QStringLiteral(APPLICATION_NAME))
	                         .arg(QStringLiteral("(bin:"))
	                         .arg(QStringLiteral(EXECUTABLE_NAME))
	                         .arg(QStringLiteral("). Version:%1 Os:%2 Qt:%3"))
	                         .arg(applicationVersion())
	                         .arg(Utils::getOsProduct())
	                         .arg(QString::fromLatin1(qVersion()));
	qInfo().noquote() << "at " + QDir().absolutePath();
	mCurrentDate = QDate::currentDate();
	mAutoStart = autoStartEnabled();
	mDateUpdateTimer.setInterval(DateWatchIntervalMs);
	connect(&mDateUpdateTimer, &QTimer::timeout, this, [this]() {
		const QDate today = QDate::currentDate();
		if (today == mCurrentDate) return;
		mCurrentDate = today;
		emit currentDateChanged();
	});
	mDateUpdateTimer.start();
	mOIDCRefreshTimer.setInterval(1000);
	mEventCountNotifier = new EventCountNotifier(this);
	exportDesktopFile();
}

App::~App() {
	// A run that ends without clean() (a bench, a test) still delivers its queued calls while this object stands.
	endThreads();
	delete mParser;
}

App *App::getInstance() {
	return qobject_cast<App *>(QCoreApplication::instance());
}

Thread *App::getTessaronThread() {
	auto app = getInstance();
	return app ? app->mTessaronThread : nullptr;
}

// ---- the shared account list

QSharedPointer<AccountList> App::getAccountList() const {
	return mAccountList;
}

void App::setAccountList(QSharedPointer<AccountList> list) {
	if (list == mAccountList) return;
	if (mAccountList) disconnect(mAccountList.get(), nullptr, this, nullptr);
	mAccountList = list;
	if (mAccountList) {
		connect(mAccountList.get(), &AccountList::defaultAccountChanged, this, &App::currentAccountChanged);
		connect(mAccountList.get(), &AccountList::unreadNotificationsChanged, this, &App::updateEventCount);
	}
	emit accountsChanged();
}

AccountList *App::getAccounts() const {
	return mAccountList.get();
}

AccountGui *App::getCurrentAccount() const {
	return mAccountList ? mAccountList->getDefaultAccount() : nullptr;
}

QSharedPointer<CallList> App::getCallList() const {
	return mCallList;
}

void App::setCallList(QSharedPointer<CallList> list) {
	if (list == mCallList) return;
	mCallList = list;
	emit callsChanged();
}

CallList *App::getCalls() const {
	return mCallList.get();
}

QSharedPointer<ConferenceInfoList> App::getConferenceInfoList() const {
	return mConferenceInfoList;
}

void App::setConferenceInfoList(QSharedPointer<ConferenceInfoList> list) {
	if (list == mConferenceInfoList) return;
	mConferenceInfoList = list;
	emit conferenceInfosChanged();
}

QSharedPointer<CallHistoryList> App::getCallHistoryList() const {
	return mCallHistoryList;
}

void App::setCallHistoryList(QSharedPointer<CallHistoryList> list) {
	if (list == mCallHistoryList) return;
	mCallHistoryList = list;
	emit callHistoryChanged();
}

QSharedPointer<ChatList> App::getChatList() const {
	return mChatList;
}

void App::setChatList(QSharedPointer<ChatList> list) {
	if (list == mChatList) return;
	mChatList = list;
	emit chatsChanged();
}

ChatList *App::getChats() const {
	return mChatList.get();
}

ChatGui *App::getCurrentChat() const {
	return mCurrentChat;
}

void App::setCurrentChat(ChatGui *chat) {
	if (chat == mCurrentChat) return;
	mCurrentChat = chat;
	emit currentChatChanged();
}

QObject *App::getEngineContext() {
	const Thread *thread = getTessaronThread();
	QObject *context = thread ? thread->getThreadId() : nullptr;
	if (!context)
		qWarning().noquote() << QStringLiteral("[App]: No engine thread runs: the work posted to it is refused.");
	return context;
}

void App::init() {
	// The catalogues are installed before the command line's texts are looked up.
	mTranslatorCore = new DefaultTranslatorCore(this);
	mDefaultTranslatorCore = new DefaultTranslatorCore(this);
	initLocale();
	createCommandParser();
	// The help and the version were answered before the application object (answerHelpAndVersion).
	mParser->process(*this);
	// A second instance only hands its orders over to the running one: it starts no engine.
	if (isPrimary() && !mTessaronThread->isRunning()) {
		qInfo().noquote() << log().arg(QStringLiteral("Starting Thread"));
		mTessaronThread->start(QThread::InheritPriority);
		// Nothing may be posted to the engine thread before its context object exists.
		while (!mTessaronThread->getThreadId())
			QThread::msleep(EngineThreadPollMs);
	}
	qInfo().noquote() << log().arg(QStringLiteral("Display server : %1").arg(QGuiApplication::platformName()));
}

void App::prepareProcess() {
	// Each thread that allocates would get a malloc arena of its own (up to eight per core), each keeping its freed
	// blocks for itself: the interface's, the QML loader's, the renderers' and the engine's threads share one
	// instead. The blocks freed in one arena serve none of another's requests, so that each keeps its own partly used
	// pages, which no trim hands back: after 40 cycles of use the heaps held 33 MiB more than their blocks in use with
	// two arenas (and with eight), 18 MiB with one. A thread still reuses its freed small blocks from a cache of its
	// own, without a lock; the audio threads do not allocate. A number of arenas the user or the packager chose
	// (MALLOC_ARENA_MAX, or glibc's tunable), which the allocator read at the start, is kept.
	if (!qEnvironmentVariableIsSet("MALLOC_ARENA_MAX") &&
	    !qEnvironmentVariable("GLIBC_TUNABLES").contains(QLatin1String("glibc.malloc.arena_max")))
		mallopt(M_ARENA_MAX, 1);
	QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
	QSurfaceFormat format = QSurfaceFormat::defaultFormat();
	format.setSwapInterval(0);
	QSurfaceFormat::setDefaultFormat(format);
	// The build compiles every QML file into the program, and Qt runs that code as it is: it neither reads nor
	// writes a QML cache on disk for such a file. QML_DISABLE_DISK_CACHE is not set: in Qt 6.4 it also makes Qt
	// throw that code away and compile each file from its source again at every start, the main window's about 40
	// of them before it can be shown.
	// The scene graph packs the small pictures of a window into one texture, by default the power of two above the
	// window's size: 2048x1024 for the main window, 8 MB held for the program's life with a screen of icons in it.
	// 512x512 holds the icons; a larger picture gets a texture of its own, as it would anyway.
	for (const char *side : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"})
		if (!qEnvironmentVariableIsSet(side)) qputenv(side, "512");
	// Where the only OpenGL is Mesa's software rasteriser, it splits each frame among as many threads as there are
	// cores, and waking them all costs more than the drawing of a frame that changes a few digits: a call window
	// that only counts its seconds costs about twice as much processor time with eight threads as with two. Two
	// still share a large frame. Read by llvmpipe alone; a setting of the user's is kept.
	if (!qEnvironmentVariableIsSet("LP_NUM_THREADS")) qputenv("LP_NUM_THREADS", "2");
	// The scene graph draws opaque items into a depth buffer so that they hide what lies under them, and clears it
	// every frame. The interface's items are nearly all translucent (rounded, antialiased or faded), drawn back to
	// front anyway: the buffer saves almost nothing, and its clear was a third of the software rasteriser's time in a
	// frame of the call window that changes a few digits. Without it the scene graph draws everything back to front,
	// the same picture. A setting of the user's is kept.
	if (!qEnvironmentVariableIsSet("QSG_NO_DEPTH_BUFFER")) qputenv("QSG_NO_DEPTH_BUFFER", "1");
}

void App::answerHelpAndVersion(int argc, char *argv[]) {
	// Only a command line that may ask for them pays for a console application: "--help", "--version", or
	// short options that hold "h" or "v" ("-Vh").
	bool mayAsk = false;
	for (int i = 1; i < argc && !mayAsk; ++i) {
		const QByteArray argument(argv[i]);
		if (argument == "--") break;
		mayAsk = argument == "--help" || argument == "--version" ||
		         (argument.startsWith('-') && !argument.startsWith("--") &&
		          (argument.contains('h') || argument.contains('v')));
	}
	if (!mayAsk) return;
	QCoreApplication console(argc, argv);
	QCoreApplication::setApplicationName(QStringLiteral(EXECUTABLE_NAME));
	QCoreApplication::setApplicationVersion(QStringLiteral(APPLICATION_VERSION));
	const QString folder = QString::fromLatin1(Constants::LanguagePath);
	QTranslator english, system;
	if (english.load(QLocale(QLocale::English).name(), folder)) QCoreApplication::installTranslator(&english);
	if (system.load(QLocale::system().name(), folder)) QCoreApplication::installTranslator(&system);
	std::unique_ptr<QCommandLineParser> parser(newCommandParser());
	// A command line that the parser refuses ends here too, with its message and the code 1.
	parser->process(console);
	if (parser->isSet(QStringLiteral("help"))) parser->showHelp(0);
	if (parser->isSet(QStringLiteral("version"))) parser->showVersion();
}

void App::createCommandParser() {
	delete mParser;
	mParser = newCommandParser();
}

QCommandLineParser *App::newCommandParser() {
	auto parser = new QCommandLineParser();
	parser->setApplicationDescription(tr("application_description"));
	parser->addPositionalArgument(
	    QStringLiteral("command"),
	    tr("command_line_arg_order").replace(QLatin1String("%1"), QStringLiteral(APPLICATION_NAME)),
	    QStringLiteral("[command]"));
	parser->addOptions({
	    {{QStringLiteral("h"), QStringLiteral("help")}, tr("command_line_option_show_help")},
	    {{QStringLiteral("v"), QStringLiteral("version")}, tr("command_line_option_show_app_version")},
	    {QStringLiteral("fetch-config"),
	     tr("command_line_option_config_to_fetch").replace(QLatin1String("%1"), QStringLiteral(EXECUTABLE_NAME)),
	     tr("command_line_option_config_to_fetch_arg")},
	    {QStringLiteral("minimized"), tr("command_line_option_minimized")},
	    {{QStringLiteral("V"), QStringLiteral("verbose")}, tr("command_line_option_log_to_stdout")},
	    {QStringLiteral("qt-logs-only"), tr("command_line_option_print_app_logs_only")},
	});
	return parser;
}

QCommandLineParser *App::getParser() const {
	return mParser;
}

bool App::getCoreStarted() const {
	return mCoreStarted;
}

void App::setCoreStarted(bool started) {
	if (mCoreStarted == started) return;
	mCoreStarted = started;
	emit coreStartedChanged(started);
}

QString App::getConfigurationError() const {
	return mConfigurationError;
}

bool App::isRestarting() const {
	return mIsRestarting;
}

void App::setIsRestarting(bool restarting) {
	if (mIsRestarting == restarting) return;
	mIsRestarting = restarting;
	emit isRestartingChanged(restarting);
}

QString App::getShortApplicationVersion() const {
	return applicationVersion().section(QLatin1Char('+'), 0, 0).section(QLatin1Char('-'), 0, 0);
}

QString App::getGitBranchName() const {
	return QStringLiteral(GIT_BRANCH_NAME);
}

QString App::getSdkVersion() const {
	return QStringLiteral(TESSARON_VERSION);
}

QString App::getQtVersion() const {
	return QString::fromLatin1(qVersion());
}

float App::getScreenRatio() const {
	return mScreenRatio;
}

void App::setScreenRatio(float ratio) {
	mScreenRatio = ratio;
	ScreenRatio::set(ratio);
}

// ---- locale, translations and fonts

void App::initLocale() {
	const QString folder = QString::fromLatin1(Constants::LanguagePath);
	mLocale = QLocale(QLocale::English);
	if (!mDefaultTranslatorCore->load(mLocale.name(), folder) || !installTranslator(mDefaultTranslatorCore))
		qFatal("Unable to install default translator.");
	QLocale::setDefault(mLocale);
	const QLocale systemLocale(QLocale::system().name());
	if (mTranslatorCore->load(systemLocale.name(), folder) && installTranslator(mTranslatorCore)) {
		QLocale::setDefault(systemLocale);
		qDebug() << "installed sys locale" << systemLocale.name();
		setLocale(systemLocale.name());
	}
}

void App::setLocale(const QString &configLocale) {
	mLocale = configLocale.isEmpty() ? QLocale(QLocale::system().name()) : QLocale(configLocale);
	emit localeChanged();
}

QLocale App::getLocale() const {
	return mLocale;
}

QString App::getLocaleAsString() const {
	return mLocale.name();
}

void App::initFonts() {
	qInfo() << "Loading Fonts";
	UiFoundation::registerFonts();
}

// ---- windows

QQuickWindow *App::getMainWindow() const {
	return mMainWindow;
}

void App::setMainWindow(QQuickWindow *window) {
	if (window == mMainWindow) return;
	// Only the current main window tells the program's activity.
	if (mMainWindow) disconnect(mMainWindow, &QWindow::activeChanged, this, &App::handleAppActivity);
	mMainWindow = window;
	AccessibilityHelper::setMainWindow(window);
	if (window) connect(window, &QWindow::activeChanged, this, &App::handleAppActivity);
	emit mainWindowChanged();
	handleAppActivity();
}

QQuickWindow *App::getOrCreateCallsWindow(const QVariant &callGui) {
	mustBeInMainThread(log().arg(QStringLiteral("QQuickWindow *App::getOrCreateCallsWindow(QVariant)")));
	if (!mCallsWindow) {
		if (!mEngine) return nullptr;
		const QUrl url(QString::fromLatin1(Constants::CallsWindowUrl));
		qInfo().noquote() << log().arg(QStringLiteral("Creating subwindow: `%1`.").arg(url.toString()));
		QQmlComponent component(mEngine, url, QQmlComponent::PreferSynchronous);
		if (component.isError()) {
			// The window is part of the program: a broken one is reported, and the program goes on without it.
			qCritical().noquote() << log().arg(QStringLiteral("Calls window could not be created."));
			AppUtils::reportUnloadable(url.toString(), component.errorString());
			return nullptr;
		}
		qInfo().noquote() << log().arg(QStringLiteral("Subwindow status: `%1`.").arg(int(component.status())));
		QObject *object = component.create();
		auto window = qobject_cast<QQuickWindow *>(object);
		if (!window) {
			delete object;
			qCritical().noquote() << log().arg(QStringLiteral("Calls window could not be created."));
			return nullptr;
		}
		static_cast<QObject *>(window)->setParent(mEngine);
		connect(window, &QWindow::activeChanged, this, &App::handleAppActivity);
		mCallsWindow = window;
	}
	if (callGui.isValid() && callGui.value<QObject *>()) mCallsWindow->setProperty("call", callGui);
	return mCallsWindow;
}

void App::closeCallsWindow() {
	if (!mCallsWindow || !mCallList || mCallList->getHaveCall()) return;
	mCallsWindow->close();
	mCallsWindow->deleteLater();
	mCallsWindow = nullptr;
}

QQuickWindow *App::getLastActiveWindow() const {
	return mLastActiveWindow;
}

void App::setLastActiveWindow(QQuickWindow *window) {
	if (mLastActiveWindow != window) mLastActiveWindow = window;
}

QQmlApplicationEngine *App::getEngine() const {
	return mEngine;
}

QStringList App::getMissingQmlModules() const {
	return mMissingQmlModules;
}

QStringList App::getMissingDialogModules() {
	if (!mMissingDialogModules) mMissingDialogModules = QmlModules::missing(mEngine, QmlModules::runTimeModules());
	QStringList missing = *mMissingDialogModules;
	// The dialogs' own module, imported at start with the window's.
	if (mMissingQmlModules.contains(QStringLiteral("QtQuick.Dialogs")))
		missing.prepend(QStringLiteral("QtQuick.Dialogs"));
	return missing;
}

QSharedPointer<SettingsCore> App::getSettings() const {
	return mSettings;
}

void App::onExitOnCloseChanged() {
	setSysTrayIcon();
	if (!mSettings) return;
	QGuiApplication::setQuitOnLastWindowClosed(mSettings->getExitOnClose());
	setAutoStart(mSettings->getAutoStart());
}
