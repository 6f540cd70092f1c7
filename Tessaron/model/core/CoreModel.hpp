// The engine-thread owner of the engine core: creates it from the configuration files, starts it, migrates
// the configuration, iterates it when it wakes the engine thread or its next timer is due, and turns each of its events
// into a Qt signal of the same name without "on". Every engine-side object reaches the engine through
// CoreModel::getInstance()->getCore().
#pragma once

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QString>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include <tessaron/core.hh>

#include "model/listener/Listener.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"

class AppNotifications;
class LoggerModel;
class MagicSearchModel;
class OIDCModel;

class CoreModel : public ::Listener<tessaron::Core, tessaron::CoreListener>,
                  public tessaron::CoreListener,
                  public AbstractObject {
	Q_OBJECT
public:
	// The existing instance when there is one (the arguments are then ignored); otherwise a new one, created
	// in the calling thread and moved to `parent`, the engine thread.
	static std::shared_ptr<CoreModel> create(const QString &configPath, QThread *parent);
	// Null before create() and once the engine thread has finished.
	static std::shared_ptr<CoreModel> getInstance();
	// The instance's engine core; null without an instance. Engine thread.
	static std::shared_ptr<tessaron::Core> engineCore();

	CoreModel(const QString &configPath, QThread *parent);
	~CoreModel() override;

	// Creates the engine core (again after a restart), starts it and arms the iteration. Engine thread.
	void start();
	std::shared_ptr<tessaron::Core> getCore();
	std::shared_ptr<LoggerModel> getLogger();
	// Whether start() has run to its end.
	bool isInitialized() const;
	// Takes effect at the next start().
	void setConfigPath(const QString &path);
	// Who shows the notifications of engine events; null for nobody. Any thread; the object must outlive the
	// engine thread.
	void setAppNotifications(AppNotifications *notifications);
	AppNotifications *getAppNotifications() const;
	// The application's shared contact search (limited); its results are announced by magicSearchResultReceived.
	// A search asked for while another runs waits for it: the engine would drop the one running.
	void searchInMagicSearch(QString filter,
	                         int sourceFlags,
	                         TessaronEnums::MagicSearchAggregation aggregation,
	                         int maxResults);

	void setPathBeforeCreation();
	// The download folder chosen by the user, once the configuration can be read.
	void setPathsAfterCreation();
	void setPathAfterStart();

	// Brings a configuration written by an older version up to the current configuration version.
	void migrate();
	// Keeps a copy of every account (parameters and credentials) before a provisioning restart...
	void saveAccountsForRestore();
	// ...and creates again, once the new core runs, those the new configuration does not hold.
	void restoreSavedAccounts();

	// ---- remote provisioning
	// The address to hand to the engine: a URL as it is, a file path made absolute and prefixed with "file://".
	QString getFetchConfig(QString filePath, bool *error);
	// Asks the application to apply the address (with or without the user's confirmation) once the engine runs.
	void useFetchConfig(const QString &filePath, bool askForConfirmation);
	// Hands the address to the engine and asks for the restart that applies it; false when refused.
	bool setFetchConfig(QString filePath);
	// The configuring status the engine reported for the current start, none until it reports; readable from any
	// thread.
	std::optional<tessaron::ConfiguringState> getConfigStatus() const;
	QString getConfigMessage() const;

	// ---- OpenID Connect logins
	// Reports (oidcRemainingTimeBeforeTimeoutChanged) the remaining time of each login whose time-out runs.
	void refreshOidcRemainingTime();

	// The chat room last asked for by the conversation helpers: the conversation list knows it by it when the
	// room reaches its created state. Engine thread.
	std::shared_ptr<tessaron::ChatRoom> mChatRoomBeingCreated;

	// ---- update check
	void checkForUpdate(const std::string &applicationVersion, bool requestedByUser);
	bool isCheckVersionRequestedByUser() const;

	// ---- engine callbacks
	void onAccountAdded(const std::shared_ptr<tessaron::Core> &core,
	                    const std::shared_ptr<tessaron::Account> &account) override;
	void onAccountRemoved(const std::shared_ptr<tessaron::Core> &core,
	                      const std::shared_ptr<tessaron::Account> &account) override;
	void onAccountRegistrationStateChanged(const std::shared_ptr<tessaron::Core> &core,
	                                       const std::shared_ptr<tessaron::Account> &account,
	                                       tessaron::RegistrationState state,
	                                       const std::string &message) override;
	void onAuthenticationRequested(const std::shared_ptr<tessaron::Core> &core,
	                               const std::shared_ptr<tessaron::AuthInfo> &authInfo,
	                               tessaron::AuthMethod method) override;
	void onCallEncryptionChanged(const std::shared_ptr<tessaron::Core> &core,
	                             const std::shared_ptr<tessaron::Call> &call,
	                             bool on,
	                             const std::string &authenticationToken) override;
	void onCallLogUpdated(const std::shared_ptr<tessaron::Core> &core,
	                      const std::shared_ptr<tessaron::CallLog> &callLog) override;
	void onCallStateChanged(const std::shared_ptr<tessaron::Core> &core,
	                        const std::shared_ptr<tessaron::Call> &call,
	                        tessaron::Call::State state,
	                        const std::string &message) override;
	void onCallStatsUpdated(const std::shared_ptr<tessaron::Core> &core,
	                        const std::shared_ptr<tessaron::Call> &call,
	                        const std::shared_ptr<const tessaron::CallStats> &stats) override;
	void onCallCreated(const std::shared_ptr<tessaron::Core> &core,
	                   const std::shared_ptr<tessaron::Call> &call) override;
	void onChatRoomRead(const std::shared_ptr<tessaron::Core> &core,
	                    const std::shared_ptr<tessaron::ChatRoom> &chatRoom) override;
	void onChatRoomStateChanged(const std::shared_ptr<tessaron::Core> &core,
	                            const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                            tessaron::ChatRoom::State state) override;
	void onConferenceInfoReceived(const std::shared_ptr<tessaron::Core> &core,
	                              const std::shared_ptr<const tessaron::ConferenceInfo> &conferenceInfo) override;
	void onConferenceStateChanged(const std::shared_ptr<tessaron::Core> &core,
	                              const std::shared_ptr<tessaron::Conference> &conference,
	                              tessaron::Conference::State state) override;
	void onConfiguringStatus(const std::shared_ptr<tessaron::Core> &core,
	                         tessaron::ConfiguringState status,
	                         const std::string &message) override;
	void onKeyringChanged(const std::shared_ptr<tessaron::Core> &core) override;
	void onDefaultAccountChanged(const std::shared_ptr<tessaron::Core> &core,
	                             const std::shared_ptr<tessaron::Account> &account) override;
	void onDtmfReceived(const std::shared_ptr<tessaron::Core> &core,
	                    const std::shared_ptr<tessaron::Call> &call,
	                    int dtmf) override;
	void onEcCalibrationResult(const std::shared_ptr<tessaron::Core> &core,
	                           tessaron::EcCalibratorStatus status,
	                           int delayMs) override;
	void onFirstCallStarted(const std::shared_ptr<tessaron::Core> &core) override;
	void onGlobalStateChanged(const std::shared_ptr<tessaron::Core> &core,
	                          tessaron::GlobalState state,
	                          const std::string &message) override;
	void onIsComposingReceived(const std::shared_ptr<tessaron::Core> &core,
	                           const std::shared_ptr<tessaron::ChatRoom> &chatRoom) override;
	void onLastCallEnded(const std::shared_ptr<tessaron::Core> &core) override;
	void onLogCollectionUploadStateChanged(const std::shared_ptr<tessaron::Core> &core,
	                                       tessaron::Core::LogCollectionUploadState state,
	                                       const std::string &info) override;
	void onLogCollectionUploadProgressIndication(const std::shared_ptr<tessaron::Core> &core,
	                                             size_t offset,
	                                             size_t total) override;
	void onMessageReceived(const std::shared_ptr<tessaron::Core> &core,
	                       const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                       const std::shared_ptr<tessaron::ChatMessage> &message) override;
	void onMessagesReceived(const std::shared_ptr<tessaron::Core> &core,
	                        const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                        const std::list<std::shared_ptr<tessaron::ChatMessage>> &messages) override;
	void onNewMessageReaction(const std::shared_ptr<tessaron::Core> &core,
	                          const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                          const std::shared_ptr<tessaron::ChatMessage> &message,
	                          const std::shared_ptr<const tessaron::ChatMessageReaction> &reaction) override;
	void
	onNotifyPresenceReceivedForUriOrTel(const std::shared_ptr<tessaron::Core> &core,
	                                    const std::shared_ptr<tessaron::Friend> &contact,
	                                    const std::string &uriOrTel,
	                                    const std::shared_ptr<const tessaron::PresenceModel> &presenceModel) override;
	void onNotifyPresenceReceived(const std::shared_ptr<tessaron::Core> &core,
	                              const std::shared_ptr<tessaron::Friend> &contact) override;
	void onQrcodeFound(const std::shared_ptr<tessaron::Core> &core, const std::string &result) override;
	void onReactionRemoved(const std::shared_ptr<tessaron::Core> &core,
	                       const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                       const std::shared_ptr<tessaron::ChatMessage> &message,
	                       const std::shared_ptr<const tessaron::Address> &address) override;
	void onTransferStateChanged(const std::shared_ptr<tessaron::Core> &core,
	                            const std::shared_ptr<tessaron::Call> &call,
	                            tessaron::Call::State state) override;
	void onVersionUpdateCheckResultReceived(const std::shared_ptr<tessaron::Core> &core,
	                                        tessaron::VersionUpdateCheckResult result,
	                                        const std::string &version,
	                                        const std::string &url) override;
	void onFriendListRemoved(const std::shared_ptr<tessaron::Core> &core,
	                         const std::shared_ptr<tessaron::FriendList> &friendList) override;
	void onAudioDevicesListUpdated(const std::shared_ptr<tessaron::Core> &core) override;
	void onAudioDeviceChanged(const std::shared_ptr<tessaron::Core> &core,
	                          const std::shared_ptr<tessaron::AudioDevice> &audioDevice) override;

	DECLARE_ABSTRACT_OBJECT(CoreModel)

signals:
	void accountAdded(const std::shared_ptr<tessaron::Core> &core, const std::shared_ptr<tessaron::Account> &account);
	void accountRemoved(const std::shared_ptr<tessaron::Core> &core, const std::shared_ptr<tessaron::Account> &account);
	void accountRegistrationStateChanged(const std::shared_ptr<tessaron::Core> &core,
	                                     const std::shared_ptr<tessaron::Account> &account,
	                                     tessaron::RegistrationState state,
	                                     const std::string &message);
	void authenticationRequested(const std::shared_ptr<tessaron::Core> &core,
	                             const std::shared_ptr<tessaron::AuthInfo> &authInfo,
	                             tessaron::AuthMethod method);
	void callEncryptionChanged(const std::shared_ptr<tessaron::Core> &core,
	                           const std::shared_ptr<tessaron::Call> &call,
	                           bool on,
	                           const std::string &authenticationToken);
	void callLogUpdated(const std::shared_ptr<tessaron::Core> &core, const std::shared_ptr<tessaron::CallLog> &callLog);
	// The application deleted this log from the history; callLogsRemoved: it deleted several at once.
	void callLogRemoved(const std::shared_ptr<tessaron::CallLog> &callLog);
	void callLogsRemoved();
	void callStateChanged(const std::shared_ptr<tessaron::Core> &core,
	                      const std::shared_ptr<tessaron::Call> &call,
	                      tessaron::Call::State state,
	                      const std::string &message);
	void callStatsUpdated(const std::shared_ptr<tessaron::Core> &core,
	                      const std::shared_ptr<tessaron::Call> &call,
	                      const std::shared_ptr<const tessaron::CallStats> &stats);
	void callCreated(const std::shared_ptr<tessaron::Call> &call);
	void chatRoomRead(const std::shared_ptr<tessaron::Core> &core, const std::shared_ptr<tessaron::ChatRoom> &chatRoom);
	void chatRoomStateChanged(const std::shared_ptr<tessaron::Core> &core,
	                          const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                          tessaron::ChatRoom::State state);
	void conferenceInfoReceived(const std::shared_ptr<tessaron::Core> &core,
	                            const std::shared_ptr<const tessaron::ConferenceInfo> &conferenceInfo);
	void conferenceStateChanged(const std::shared_ptr<tessaron::Core> &core,
	                            const std::shared_ptr<tessaron::Conference> &conference,
	                            tessaron::Conference::State state);
	void configuringStatus(const std::shared_ptr<tessaron::Core> &core,
	                       tessaron::ConfiguringState status,
	                       const std::string &message);
	// Whether the desktop's keyring keeps the clear passwords changed.
	void keyringChanged();
	void defaultAccountChanged(const std::shared_ptr<tessaron::Core> &core,
	                           const std::shared_ptr<tessaron::Account> &account);
	void
	dtmfReceived(const std::shared_ptr<tessaron::Core> &core, const std::shared_ptr<tessaron::Call> &call, int dtmf);
	void
	ecCalibrationResult(const std::shared_ptr<tessaron::Core> &core, tessaron::EcCalibratorStatus status, int delayMs);
	void firstCallStarted();
	void globalStateChanged(const std::shared_ptr<tessaron::Core> &core,
	                        tessaron::GlobalState state,
	                        const std::string &message);
	void isComposingReceived(const std::shared_ptr<tessaron::Core> &core,
	                         const std::shared_ptr<tessaron::ChatRoom> &chatRoom);
	void lastCallEnded();
	void logCollectionUploadStateChanged(const std::shared_ptr<tessaron::Core> &core,
	                                     tessaron::Core::LogCollectionUploadState state,
	                                     const std::string &info);
	void
	logCollectionUploadProgressIndication(const std::shared_ptr<tessaron::Core> &core, size_t offset, size_t total);
	void messageReceived(const std::shared_ptr<tessaron::Core> &core,
	                     const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                     const std::shared_ptr<tessaron::ChatMessage> &message);
	void messagesReceived(const std::shared_ptr<tessaron::Core> &core,
	                      const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                      const std::list<std::shared_ptr<tessaron::ChatMessage>> &messages);
	void newMessageReaction(const std::shared_ptr<tessaron::Core> &core,
	                        const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                        const std::shared_ptr<tessaron::ChatMessage> &message,
	                        const std::shared_ptr<const tessaron::ChatMessageReaction> &reaction);
	void notifyPresenceReceivedForUriOrTel(const std::shared_ptr<tessaron::Core> &core,
	                                       const std::shared_ptr<tessaron::Friend> &contact,
	                                       const std::string &uriOrTel,
	                                       const std::shared_ptr<const tessaron::PresenceModel> &presenceModel);
	void notifyPresenceReceived(const std::shared_ptr<tessaron::Core> &core,
	                            const std::shared_ptr<tessaron::Friend> &contact);
	void qrcodeFound(const std::shared_ptr<tessaron::Core> &core, const std::string &result);
	void reactionRemoved(const std::shared_ptr<tessaron::Core> &core,
	                     const std::shared_ptr<tessaron::ChatRoom> &chatRoom,
	                     const std::shared_ptr<tessaron::ChatMessage> &message,
	                     const std::shared_ptr<const tessaron::Address> &address);
	void transferStateChanged(const std::shared_ptr<tessaron::Core> &core,
	                          const std::shared_ptr<tessaron::Call> &call,
	                          tessaron::Call::State state);
	void versionUpdateCheckResultReceived(const std::shared_ptr<tessaron::Core> &core,
	                                      tessaron::VersionUpdateCheckResult result,
	                                      const std::string &version,
	                                      const std::string &url,
	                                      bool checkRequestedByUser);
	void friendListRemoved(const std::shared_ptr<tessaron::Core> &core,
	                       const std::shared_ptr<tessaron::FriendList> &friendList);
	void audioDevicesListUpdated(const std::shared_ptr<tessaron::Core> &core);
	void audioDeviceChanged(const std::shared_ptr<tessaron::Core> &core,
	                        const std::shared_ptr<tessaron::AudioDevice> &audioDevice);

	// The shared contact search has results for `filter`.
	void magicSearchResultReceived(QString filter);
	// Emitted by the contact objects (and by the removal of a contact list).
	void friendCreated(const std::shared_ptr<tessaron::Friend> &contact);
	void friendUpdated(const std::shared_ptr<tessaron::Friend> &contact);
	void friendRemoved(const std::shared_ptr<tessaron::Friend> &contact);
	void unreadNotificationsChanged();
	void bearerAccountAdded();
	void messageReadInChatRoom(const std::shared_ptr<tessaron::ChatRoom> &chatRoom);

	// Remote provisioning: the application confirms (or not) and applies `path`; or shows why it cannot.
	void requestFetchConfig(const QString &path, bool askForConfirmation);
	void fetchConfigFailed(const QString &message);
	void requestRestart();

	// OpenID Connect logins: their time-out, failures, and the user's cancel of every running one.
	void timeoutTimerStarted();
	void timeoutTimerStopped();
	void oidcRemainingTimeBeforeTimeoutChanged(int remainingTime);
	void oidcRequestFailed(QString error);
	void forceOidcTimeout();

private:
	// The configuration changes of the versions after `version` for one account.
	void migrateAccount(const std::shared_ptr<tessaron::Account> &account, int version);

	bool chatFeatureDisabled() const;
	// Runs the core's work, then sleeps until the core wakes the thread or its next timer is due.
	void iterate();
	// Starts the next waiting search of the shared contact search, if any.
	void runNextMagicSearch();

	mutable QMutex mConfigStatusLock;
	std::optional<tessaron::ConfiguringState> mConfigStatus;
	QString mConfigMessage;
	std::shared_ptr<tessaron::Core> mCore;
	std::shared_ptr<LoggerModel> mLogger;
	std::atomic<AppNotifications *> mAppNotifications{nullptr};
	QString mConfigPath;
	std::shared_ptr<MagicSearchModel> mMagicSearch;
	struct MagicSearchRequest {
		QString filter;
		int sourceFlags;
		TessaronEnums::MagicSearchAggregation aggregation;
		int maxResults;
	};
	std::list<MagicSearchRequest> mWaitingMagicSearches;
	bool mMagicSearchRunning = false;
	// Watches the core's wake-up descriptor (one per core)...
	QSocketNotifier *mWakeUpNotifier = nullptr;
	// ...and, for the life of the object, fires at the core's next timer deadline.
	QTimer *mDeadlineTimer = nullptr;
	bool mStarted = false;
	bool mCheckVersionRequestedByUser = false;
	std::list<std::pair<std::shared_ptr<tessaron::AccountParams>, std::shared_ptr<tessaron::AuthInfo>>>
	    mAccountsToRestore;
	// Keyed by "<username>@<realm> <authorization server>"; a login deletes itself once ended.
	QMap<QString, QPointer<OIDCModel>> mOpenIdConnections;
};
