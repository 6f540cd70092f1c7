// The application object: the Qt application of the GUI thread (the single instance of its user), owner of the
// engine thread, the QML engine, the windows, the tray icon and the translators, and the place from which work
// is posted between the two threads. QML sees it as the singleton AppCpp; native code as App::getInstance().
// Its sources: App.cpp (start-up, command line, locale, windows), AppInterface.cpp (engine start and
// interface), AppEvents.cpp (engine events, orders, provisioning, update check, stop and restart) and
// AppDesktop.cpp (tray icon, desktop entry and auto-start).
#pragma once

#include <QCommandLineParser>
#include <QDate>
#include <QLocale>
#include <QMetaObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSharedPointer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include <tessaron/core.hh>
#include <tessaron/enums.hh>

#include "core/singleapplication/SingleApplication.hpp"
#include "model/core/AppNotifications.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"
#include "tool/thread/Thread.hpp"

class AccountCore;
class AccountGui;
class AccountList;
class CallHistoryList;
class CallList;
class ConferenceInfoList;
class ChatGui;
class ChatList;
class QAction;
class SystemTrayIcon;
class CliModel;
class CoreModel;
class DefaultTranslatorCore;
class EventCountNotifier;
class NotificationBackend;
class Notifier;
class SettingsCore;

class App : public SingleApplication, public AppNotifications, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/account/AccountGui.hpp")
	Q_MOC_INCLUDE("core/account/AccountList.hpp")
	Q_MOC_INCLUDE("core/call/CallList.hpp")
	Q_MOC_INCLUDE("core/chat/ChatGui.hpp")
	Q_MOC_INCLUDE("core/chat/ChatList.hpp")
	Q_PROPERTY(bool coreStarted READ getCoreStarted WRITE setCoreStarted NOTIFY coreStartedChanged)
	// Why the engine could not use the configuration file (it then leaves it as it is and does not start); empty
	// otherwise.
	Q_PROPERTY(QString configurationError READ getConfigurationError NOTIFY configurationErrorChanged)
	Q_PROPERTY(QString shortApplicationVersion READ getShortApplicationVersion CONSTANT)
	Q_PROPERTY(QString qtVersion READ getQtVersion CONSTANT)
	Q_PROPERTY(QString gitBranchName READ getGitBranchName CONSTANT)
	Q_PROPERTY(QString sdkVersion READ getSdkVersion CONSTANT)
	Q_PROPERTY(QString localeAsString READ getLocaleAsString CONSTANT)
	Q_PROPERTY(AccountList *accounts READ getAccounts NOTIFY accountsChanged)
	Q_PROPERTY(AccountGui *currentAccount READ getCurrentAccount NOTIFY currentAccountChanged)
	Q_PROPERTY(CallList *calls READ getCalls NOTIFY callsChanged)
	Q_PROPERTY(ChatList *chats READ getChats NOTIFY chatsChanged)
	Q_PROPERTY(ChatGui *currentChat READ getCurrentChat WRITE setCurrentChat NOTIFY currentChatChanged)
	Q_PROPERTY(int remainingTimeBeforeOidcTimeout MEMBER mRemainingTimeBeforeOidcTimeout NOTIFY
	               remainingTimeBeforeOidcTimeoutChanged)

public:
	// The exit code that makes the program run its event loop again after a restart.
	static constexpr int RestartCode = 1000;

	App(int &argc, char *argv[]);
	~App() override;

	// Null when no application object exists.
	static App *getInstance();
	static Thread *getTessaronThread();

	// ---- start-up (App.cpp)
	// The process-wide settings of the program: first thing in main(), before any thread starts; logs nothing.
	static void prepareProcess();
	// Answers "--help" and "--version" on the console and ends the process, before any window system or session
	// bus is needed; returns when the command line asks for neither. Before the application object exists.
	static void answerHelpAndVersion(int argc, char *argv[]);
	void init();
	void createCommandParser();
	QCommandLineParser *getParser() const;
	// The command that the desktop entries run.
	static QString getApplicationPath();
	bool getCoreStarted() const;
	void setCoreStarted(bool started);
	QString getConfigurationError() const;
	bool isRestarting() const;
	void setIsRestarting(bool restarting);
	QString getShortApplicationVersion() const;
	QString getGitBranchName() const;
	QString getSdkVersion() const;
	QString getQtVersion() const;
	float getScreenRatio() const;
	Q_INVOKABLE void setScreenRatio(float ratio);

	// ---- locale, translations and fonts (App.cpp)
	void initLocale();
	void setLocale(const QString &configLocale);
	// The locale that date texts are written in.
	QLocale getLocale() const;
	QString getLocaleAsString() const;
	static void initFonts();

	// ---- windows (App.cpp)
	QQuickWindow *getMainWindow() const;
	void setMainWindow(QQuickWindow *window);
	// The call window, created when missing; a call handle held by `callGui` becomes its "call". Null when it
	// cannot be created.
	QQuickWindow *getOrCreateCallsWindow(const QVariant &callGui = QVariant());
	// Closes and releases the call window once no call is left.
	void closeCallsWindow();
	QQuickWindow *getLastActiveWindow() const;
	void setLastActiveWindow(QQuickWindow *window);
	QQmlApplicationEngine *getEngine() const;
	// The QML modules the program needs that were found missing at start.
	QStringList getMissingQmlModules() const;
	// The modules Qt's file and folder dialogs need that cannot be loaded, checked when a dialog first opens:
	// loading them costs the start two libraries and their plugins that most sessions never use.
	QStringList getMissingDialogModules();
	// The settings object of the running interface; null before it exists.
	QSharedPointer<SettingsCore> getSettings() const;
	// The tray icon follows the exit-on-close choice, and the auto-start entry is applied again.
	void onExitOnCloseChanged();

	// ---- the shared account list (App.cpp): never replaced once set, a restart empties it in place
	QSharedPointer<AccountList> getAccountList() const;
	void setAccountList(QSharedPointer<AccountList> list);
	Q_INVOKABLE AccountList *getAccounts() const;
	// A new handle on the list's default account; null without list or default account.
	AccountGui *getCurrentAccount() const;

	// ---- the shared call list and call history (App.cpp): set once, a restart empties them in place
	QSharedPointer<CallList> getCallList() const;
	void setCallList(QSharedPointer<CallList> list);
	CallList *getCalls() const;
	// The meetings list, made by the first meetings proxy.
	QSharedPointer<ConferenceInfoList> getConferenceInfoList() const;
	void setConferenceInfoList(QSharedPointer<ConferenceInfoList> list);
	// The call history without filter, made by the first call-history proxy and shared by the views without filter.
	QSharedPointer<CallHistoryList> getCallHistoryList() const;
	void setCallHistoryList(QSharedPointer<CallHistoryList> list);

	// ---- the shared conversation list (App.cpp): set once, a restart empties it in place
	QSharedPointer<ChatList> getChatList() const;
	void setChatList(QSharedPointer<ChatList> list);
	ChatList *getChats() const;
	// The conversation on screen, published by the conversations page while it shows one; null otherwise.
	ChatGui *getCurrentChat() const;
	void setCurrentChat(ChatGui *chat);

	// ---- engine start and interface (AppInterface.cpp)
	void initCore();
	// Every QML type and singleton of the native side.
	void initCppInterfaces();
	// The shared lists follow the engine: built (or reloaded) once it runs, emptied while it does not.
	void initLists();

	// ---- engine events, orders and provisioning (AppEvents.cpp)
	// Joins the application to the engine-side core model and order executor; once, before the first loop.
	void setSelf(QSharedPointer<App> me);
	// Hands the command-line orders on (to the primary from a secondary); after a restart, runs one waiting
	// order. False when a secondary could not hand every order to the primary.
	bool sendCommand();
	// Runs the event loop, again after each restart; the exit code of the last run.
	int run();
	Q_INVOKABLE void checkForUpdate(bool requestedByUser = false);
	// A server asks for the password of one of the user's identities: the main window asks the user for it.
	// Engine thread.
	void onAuthenticationRequested(const std::shared_ptr<tessaron::Core> &core,
	                               const std::shared_ptr<tessaron::AuthInfo> &authInfo,
	                               tessaron::AuthMethod method);

	// ---- stop and restart (AppEvents.cpp)
	void clean();
	void restart();
	bool notify(QObject *receiver, QEvent *event) override;

	// ---- desktop (AppDesktop.cpp)
	void setSysTrayIcon();
	SystemTrayIcon *getSystemTrayIcon() const;
	// The notification windows of the running interface; null before it exists. Any thread may ask whether
	// there is one.
	Notifier *getNotifier() const;
	// Engine thread: the notifier's decisions, once the interface has a notifier.
	void notifyReceivedCall(const std::shared_ptr<tessaron::Call> &call) override;
	void notifyMissedCall(const std::shared_ptr<tessaron::CallLog> &callLog) override;
	void notifyReceivedMessages(const std::shared_ptr<tessaron::ChatRoom> &room,
	                            const std::list<std::shared_ptr<tessaron::ChatMessage>> &messages) override;
	void showInformationPopup(const QString &title, const QString &description, bool isSuccess) override;
	// The desktop notification service's back end of the running interface; null before it exists.
	NotificationBackend *getNotificationBackend() const;
	// The tray icon's count of waiting events.
	EventCountNotifier *getEventCountNotifier() const;
	// Engine thread: missed calls and unread messages.
	int getEventCount() const;
	// A new "mark all as read" action owned by the window: every account's missed calls are reset and its
	// conversations read.
	QAction *createMarkAsReadAction(QQuickWindow *window);
	// The accounts that are Online become Away while no window of the program is active, and come back.
	Q_INVOKABLE void handleAppActivity();
	void handleAccountActivity(const QSharedPointer<AccountCore> &account);
	// Busy while the engine has a call, Online after the last one.
	void followCalls(bool inCall);
	bool generateDesktopFile(const QString &confPath, bool remove, bool openInBackground);
	void setAutoStart(bool enabled);
	bool autoStartEnabled();
	Q_INVOKABLE void exportDesktopFile();

	// ---- posting between the threads
	// Runs the callable in the engine thread: queued from another thread, at once from the engine thread.
	// Work posted while no engine thread runs (before it starts, after clean()) is refused and logged: false then.
	template <typename Func> static bool postModelAsync(Func &&callable) {
		QObject *context = getEngineContext();
		if (context) QMetaObject::invokeMethod(context, std::forward<Func>(callable), Qt::AutoConnection);
		return context != nullptr;
	}
	// Runs the callable in the engine thread and returns once it has run; the waiting thread keeps
	// processing its own events meanwhile.
	template <typename Func> static void postModelSync(Func &&callable) {
		QObject *context = getEngineContext();
		if (!context) return;
		if (QThread::currentThread() == context->thread()) {
			callable();
			return;
		}
		auto done = std::make_shared<std::atomic_bool>(false);
		QMetaObject::invokeMethod(
		    context,
		    [done, callable = std::forward<Func>(callable)]() mutable {
			    callable();
			    *done = true;
		    },
		    Qt::QueuedConnection);
		while (!*done)
			QCoreApplication::processEvents();
	}
	// Runs the callable in the engine thread, the calling thread being suspended until it has returned.
	template <typename Func> static void postModelBlock(Func &&callable) {
		QObject *context = getEngineContext();
		if (!context) return;
		if (QThread::currentThread() == context->thread())
			callable();
		else
			QMetaObject::invokeMethod(context, std::forward<Func>(callable), Qt::BlockingQueuedConnection);
	}
	// Runs the callable in the GUI thread.
	template <typename Func> static void postCoreAsync(Func &&callable) {
		QMetaObject::invokeMethod(getInstance(), std::forward<Func>(callable), Qt::AutoConnection);
	}

	DECLARE_ABSTRACT_OBJECT(App)

signals:
	void coreStartedChanged(bool coreStarted);
	void configurationErrorChanged();
	void mainWindowChanged();
	void isRestartingChanged(bool restarting);
	void defaultAccountChanged();
	void currentDateChanged();
	void localeChanged();
	void accountsChanged();
	void currentAccountChanged();
	void callsChanged();
	void chatsChanged();
	void currentChatChanged();
	void conferenceInfosChanged();
	void callHistoryChanged();
	// The countdown of a running OpenID Connect login (milliseconds), and the user's cancel of it.
	void remainingTimeBeforeOidcTimeoutChanged();
	void lForceOidcTimeout();

private:
	// The parser of the command line, its texts from the installed catalogues.
	static QCommandLineParser *newCommandParser();
	// The engine thread's context object; null, with a warning, while no engine thread runs.
	static QObject *getEngineContext();
	// The QML engine and its types, made while the engine starts, before the settings exist; the main window's files
	// load meanwhile.
	void prepareInterface();
	void loadMainWindowFiles();
	// The interface creation, in the GUI thread, with the settings object made for it.
	void createInterface(QSharedPointer<SettingsCore> settings);
	void onMainWindowCreated(QObject *object);
	// After a restart, tells the outcome of the engine's remote provisioning: at once when the engine has reported
	// it, otherwise when it does.
	void checkRemoteProvisioning();
	// The settings object reads the configuration again (a provisioning brought new values).
	void reloadSettings();
	void onGlobalStateChanged(tessaron::GlobalState state);
	// The single-sign-on waiting page of the main window, while the engine configures itself.
	void openSSOPage();
	// After a successful provisioning: the main page, once the reloaded account list holds an account.
	void openMainPageWhenAccountsLoaded();
	// A click in the main window resets the default account's missed calls.
	void resetMissedCallsOnClick(QObject *receiver);
	// Every window of the program, once it exists on screen: its frames are activity for the heap trimmer (the
	// pages and lists opened and closed in it release their items), and they take turns with the other windows'
	// where the renderer needs it.
	static void followFrames(QQuickWindow *window);
	void confirmFetchConfig(const QString &path, bool askForConfirmation);
	void showUpdateCheckResult(tessaron::VersionUpdateCheckResult result,
	                           const QString &version,
	                           const QString &url,
	                           bool requestedByUser);
	// Runs `action` now when the main window exists, else once one is set.
	void whenMainWindowExists(const std::function<void()> &action);
	// An outgoing call gets the call window, shown on it. Engine thread.
	void onCallCreated(const std::shared_ptr<tessaron::Call> &call);
	// The notification objects of a new interface, in place of the previous interface's.
	void createNotifiers();
	// The QML engine and what it made go (at the end of the run, before a restart).
	void deleteEngine();
	// The end of the engine thread (when it runs), then of what is still posted to this thread: the last step of
	// clean(), and of the application object's end when no clean() came before.
	void endThreads();
	// The tray badge follows the count of waiting events, read in the engine thread.
	void updateEventCount();

	QQmlApplicationEngine *mEngine = nullptr;
	QCommandLineParser *mParser = nullptr;
	Thread *mTessaronThread = nullptr;
	SystemTrayIcon *mSystemTrayIcon = nullptr;
	std::atomic<Notifier *> mNotifier{nullptr};
	QPointer<NotificationBackend> mNotificationBackend;
	EventCountNotifier *mEventCountNotifier = nullptr;
	QPointer<QQuickWindow> mMainWindow;
	QPointer<QQuickWindow> mCallsWindow;
	QPointer<QQuickWindow> mLastActiveWindow;
	QSharedPointer<SettingsCore> mSettings;
	QSharedPointer<AccountList> mAccountList;
	QSharedPointer<ConferenceInfoList> mConferenceInfoList;
	QSharedPointer<CallList> mCallList;
	QSharedPointer<CallHistoryList> mCallHistoryList;
	QSharedPointer<ChatList> mChatList;
	QPointer<ChatGui> mCurrentChat;
	QMetaObject::Connection mListsConnection;
	QSharedPointer<SafeConnection<App, CoreModel>> mCoreModelConnection;
	QSharedPointer<SafeConnection<App, CliModel>> mCliModelConnection;
	bool mAutoStart = false;
	bool mCoreStarted = false;
	QString mConfigurationError;
	bool mIsRestarting = false;
	bool mPossiblyLookForAddedAccount = false;
	// The restart's provisioning check found no outcome yet: the engine's report runs it again.
	bool mProvisioningOutcomePending = false;
	bool mFirstOpening = true;
	QStringList mMissingQmlModules;
	std::optional<QStringList> mMissingDialogModules;
	QLocale mLocale;
	DefaultTranslatorCore *mTranslatorCore = nullptr;
	DefaultTranslatorCore *mDefaultTranslatorCore = nullptr;
	QTimer mDateUpdateTimer;
	QTimer mOIDCRefreshTimer;
	int mRemainingTimeBeforeOidcTimeout = 0;
	QDate mCurrentDate;
	float mScreenRatio = 1.0f;
};
