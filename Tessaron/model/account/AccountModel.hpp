// The engine-thread side of one SIP account: listens to the engine account (registration, message waiting,
// meetings), reads and changes its parameters for the interface, applies the presence the user or the
// application asks for, and keeps the application's per-account keys. Owned by AccountCore, by the login flow
// and, briefly, by the notifier; several may wrap the same account. Engine thread only.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include <tessaron/account.hh>

#include "model/listener/Listener.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"

namespace tessaron {
class AccountParams;
class ChatRoom;
class Config;
class Core;
} // namespace tessaron

// What the account's servers last said of its voicemail; shared by every model of the same account.
struct AccountUserData {
	int voicemailCount = 0;
	bool showMwi = false;
};

class AccountModel : public ::Listener<tessaron::Account, tessaron::AccountListener>,
                     public tessaron::AccountListener,
                     public AbstractObject {
	Q_OBJECT
public:
	AccountModel(const std::shared_ptr<tessaron::Account> &account, QObject *parent = nullptr);
	~AccountModel() override;

	// ---- engine callbacks
	void onRegistrationStateChanged(const std::shared_ptr<tessaron::Account> &account,
	                                tessaron::RegistrationState state,
	                                const std::string &message) override;
	void
	onMessageWaitingIndicationChanged(const std::shared_ptr<tessaron::Account> &account,
	                                  const std::shared_ptr<const tessaron::MessageWaitingIndication> &mwi) override;
	void onConferenceInformationUpdated(const std::shared_ptr<tessaron::Account> &account,
	                                    const std::list<std::shared_ptr<tessaron::ConferenceInfo>> &infos) override;
	void onDefaultAccountChanged();

	// Whether the provider's account-manager service knows this account (its device list, for one): an account of
	// the service's own domain, while the service's address is configured. Other providers have no such service.
	bool hasAccountManagerService() const;

	// ---- parameters. Every setter applies the value on a copy of the parameters and announces it; an address
	// the engine cannot read is refused with setValueFailed and changes nothing. True when the value was applied.
	std::shared_ptr<tessaron::Account> getAccount() const;
	tessaron::TransportType getTransport() const;
	bool setTransport(tessaron::TransportType value, bool save);
	QString getRegistrarUri() const;
	bool setRegistrarUri(const QString &value);
	QString getOutboundProxyUri() const;
	// An empty text removes the outbound proxy.
	bool setOutboundProxyUri(const QString &value);
	QString getStunServer() const;
	bool setStunServer(const QString &value);
	bool getIceEnabled() const;
	bool setIceEnabled(bool value);
	// The server of the relay, "turn:host[:port]" or "turns:host[:port]" (refused otherwise); "" when the account
	// relays nothing. A server turns the relay on, none turns it off.
	QString getTurnServer() const;
	bool setTurnServer(const QString &value);
	QString getTurnUsername() const;
	bool setTurnUsername(const QString &value);
	// The password of the TURN user for the relay server: given to the engine, which keeps it in the desktop's keyring
	// (without one, in the configuration file; never shown again).
	bool getTurnPasswordKnown() const;
	bool setTurnPassword(const QString &value);
	// Why the desktop's keyring cannot keep the TURN password; "" while it can, or when the account has no TURN user.
	QString getKeyringError() const;
	// With an error: the keyring is there but stays locked (a password it holds is not known until it is unlocked).
	bool getKeyringLocked() const;
	bool getAvpfEnabled() const;
	bool setAvpfEnabled(bool value);
	bool getBundleModeEnabled() const;
	bool setBundleModeEnabled(bool value);
	int getExpire() const;
	bool setExpire(int value);
	// Full form: display name and parameters included.
	QString getMwiServerAddress() const;
	// The same address again (or an equivalent one) changes nothing and announces nothing.
	bool setMwiServerAddress(const QString &value);
	QString getConferenceFactoryAddress() const;
	bool setConferenceFactoryAddress(const QString &value);
	QString getAudioVideoConferenceFactoryAddress() const;
	bool setAudioVideoConferenceFactoryAddress(const QString &value);
	QString getVeskServerUrl() const;
	bool setVeskServerUrl(const QString &value);
	QString getCcmpServerUrl() const;
	bool setCcmpServerUrl(const QString &value);
	QString getVoicemailAddress() const;
	bool setVoicemailAddress(const QString &value);
	void setRegisterEnabled(bool enabled);
	// -1: no dial plan; otherwise a position in the factory's dial plans. Any other index is ignored.
	void setDialPlan(int index);
	void setDisplayName(const QString &displayName);
	// Deletes the previous picture when the application stored it in the avatars folder.
	void setPictureUri(const QString &uri);
	void setDefault();

	// ---- unread counts, computed by the engine account
	int getUnreadMessagesCount() const;
	int getMissedCallsCount() const;
	// Both announce the two counts again.
	void resetMissedCallsCount();
	// Every conversation of the account is read.
	void markChatRoomsAsRead();
	void refreshUnreadNotifications();

	// ---- voicemail (message waiting indication)
	int getVoicemailCount() const;
	bool getShowMwi() const;
	static std::shared_ptr<AccountUserData> getUserData(const std::shared_ptr<tessaron::Account> &account);
	static void setUserData(const std::shared_ptr<tessaron::Account> &account, std::shared_ptr<AccountUserData> data);
	static void removeUserData(const std::shared_ptr<tessaron::Account> &account);

	// ---- notifications. The user's switch lives in the section "ui_<identity>"; the presence only masks it.
	std::string getConfigAccountUiSection() const;
	// The user's switch, default true.
	bool getNotificationsSwitch() const;
	void setNotificationsAllowed(bool value);
	// Whether the notifier may tell of the account's calls and messages now: the user's switch and the rule
	// of the presence the account publishes.
	bool getNotificationsAllowed() const;
	bool forwardToVoiceMailInDndPresence() const;

	// ---- presence
	// userInitiated: the user chose it (remembered, and it wins over automatic requests); resetToAuto: the
	// user gives the presence back to the application. Both false: an automatic request.
	void
	setPresence(TessaronEnums::Presence presence, bool userInitiated, bool resetToAuto, const QString &presenceNote);
	// The presence the engine core publishes.
	TessaronEnums::Presence getPresence() const;

	// Removes the account and its credentials from the engine; removed() follows once it is gone.
	void removeAccount();

	DECLARE_ABSTRACT_OBJECT(AccountModel)

signals:
	void registrationStateChanged(const std::shared_ptr<tessaron::Account> &account,
	                              tessaron::RegistrationState state,
	                              const std::string &message);
	void conferenceInformationUpdated(const std::shared_ptr<tessaron::Account> &account,
	                                  const std::list<std::shared_ptr<tessaron::ConferenceInfo>> &infos);
	void defaultAccountChanged(bool isDefault);
	void pictureUriChanged(QString uri);
	void displayNameChanged(QString displayName);
	void unreadNotificationsChanged(int unreadMessagesCount, int unreadCallsCount);
	void dialPlanChanged(int index);
	void registerEnabledChanged(bool enabled);
	void notificationsAllowedChanged(bool value);
	void mwiServerAddressChanged(QString value);
	void transportChanged(tessaron::TransportType value);
	void registrarUriChanged(QString value);
	void outboundProxyUriChanged(QString value);
	void stunServerChanged(QString value);
	void iceEnabledChanged(bool value);
	void turnServerChanged(QString value);
	void turnUsernameChanged(QString value);
	void avpfEnabledChanged(bool value);
	void bundleModeEnabledChanged(bool value);
	void expireChanged(int value);
	void conferenceFactoryAddressChanged(QString value);
	void audioVideoConferenceFactoryAddressChanged(QString value);
	void veskServerUrlChanged(QString value);
	void ccmpServerUrlChanged(QString value);
	void voicemailAddressChanged(QString value);
	void removed();
	void voicemailCountChanged(int count);
	// The keyring answered, or failed to, or gave a password (getKeyringError, getKeyringLocked,
	// getTurnPasswordKnown).
	void keyringChanged();
	void showMwiChanged(bool show);
	void presenceChanged(TessaronEnums::Presence presence, bool userInitiated);
	void setValueFailed(QString errorMessage);

private:
	std::shared_ptr<tessaron::AccountParams> copyParams() const;
	// Applies the copy to the account; false (logged) when the engine refuses it.
	bool applyParams(const std::shared_ptr<tessaron::AccountParams> &params, const char *what);
	// Applies the change to the NAT policy of a copy (a new policy when the account has none).
	bool changePolicy(const char *what, const std::function<void(tessaron::NatPolicy &)> &change);
	// The address the engine reads in a text; false after the warning and setValueFailed for a text it cannot
	// read. An empty text is no address, and no failure when `emptyClears`.
	bool readAddress(const QString &text,
	                 bool emptyClears,
	                 const char *errorId,
	                 const char *warning,
	                 std::shared_ptr<tessaron::Address> *address);
	// Changes a copy of the parameters and applies it.
	bool changeParams(const char *what, const std::function<void(tessaron::AccountParams &)> &change);
	// The same with the address of a text (an empty text clears it); false when the text is refused.
	bool changeAddress(
	    const QString &text,
	    const char *errorId,
	    const char *warning,
	    const char *what,
	    const std::function<void(tessaron::AccountParams &, const std::shared_ptr<tessaron::Address> &)> &change);
	std::shared_ptr<tessaron::Config> getConfig() const;
	// Whether the presence the account publishes lets notifications through.
	bool presenceAllowsNotifications() const;
	void finishRemoval(const QString &logLine, const QString &authInfoLogLine);
	void emitUnreadNotifications();

	bool mToRemove = false;
	static std::map<std::shared_ptr<tessaron::Account>, std::shared_ptr<AccountUserData>> userDataMap;
};
