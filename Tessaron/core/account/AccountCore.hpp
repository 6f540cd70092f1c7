// One SIP account as the interface shows and edits it: plain copies of the engine account's values, kept up to
// date from its AccountModel and changed through request signals ("l...") that the model carries out in the
// engine thread. The connection parameters (the relay's too) are buffered until save(). Built in the engine thread by
// create(), then lives in the GUI thread; held by AccountList and by every AccountGui handed to QML.
#pragma once

#include <QColor>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

#include "AccountParameters.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/thread/SafeConnection.hpp"

namespace tessaron {
class Account;
}
class AccountModel;
class CoreModel;

class AccountCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(QString contactAddress READ getContactAddress CONSTANT)
	Q_PROPERTY(QString identityAddress READ getIdentityAddress CONSTANT)
	Q_PROPERTY(QString pictureUri READ getPictureUri WRITE setPictureUri NOTIFY pictureUriChanged)
	Q_PROPERTY(
	    TessaronEnums::RegistrationState registrationState READ getRegistrationState NOTIFY registrationStateChanged)
	Q_PROPERTY(bool isDefaultAccount READ getIsDefaultAccount NOTIFY defaultAccountChanged)
	Q_PROPERTY(int unreadNotifications READ getUnreadNotifications NOTIFY unreadNotificationsChanged)
	Q_PROPERTY(int unreadCallNotifications READ getUnreadCallNotifications NOTIFY unreadCallNotificationsChanged)
	Q_PROPERTY(
	    int unreadMessageNotifications READ getUnreadMessageNotifications NOTIFY unreadMessageNotificationsChanged)
	Q_PROPERTY(QString displayName READ getDisplayName WRITE setDisplayName NOTIFY displayNameChanged)
	Q_PROPERTY(QVariantList dialPlans READ getDialPlans CONSTANT)
	Q_PROPERTY(QVariantMap dialPlan READ getDialPlan WRITE setDialPlan NOTIFY dialPlanChanged)
	Q_PROPERTY(
	    QString humaneReadableRegistrationState READ getHumaneReadableRegistrationState NOTIFY registrationStateChanged)
	Q_PROPERTY(QString humaneReadableRegistrationStateExplained READ getHumaneReadableRegistrationStateExplained NOTIFY
	               registrationStateChanged)
	Q_PROPERTY(bool registerEnabled READ getRegisterEnabled WRITE setRegisterEnabled NOTIFY registerEnabledChanged)
	Q_PROPERTY(QVariantList devices READ getDevices WRITE setDevices NOTIFY devicesChanged)
	Q_PROPERTY(bool notificationsAllowed READ getNotificationsAllowed WRITE setNotificationsAllowed NOTIFY
	               notificationsAllowedChanged)
	Q_PROPERTY(QStringList transports READ getTransports CONSTANT)
	Q_PROPERTY(TessaronEnums::Presence presence READ getPresence WRITE setPresence NOTIFY presenceChanged)
	Q_PROPERTY(QColor presenceColor READ getPresenceColor NOTIFY presenceChanged)
	Q_PROPERTY(QUrl presenceIcon READ getPresenceIcon NOTIFY presenceChanged)
	Q_PROPERTY(QString presenceStatus READ getPresenceStatus NOTIFY presenceChanged)
	Q_PROPERTY(QColor registrationColor READ getRegistrationColor NOTIFY registrationStateChanged)
	Q_PROPERTY(QUrl registrationIcon READ getRegistrationIcon NOTIFY registrationStateChanged)
	Q_PROPERTY(TessaronEnums::Presence explicitPresence READ getExplicitPresence WRITE setExplicitPresence NOTIFY
	               presenceChanged)
	Q_PROPERTY(QString presenceNote READ getPresenceNote WRITE setPresenceNote NOTIFY presenceChanged)
	Q_PROPERTY(int maxPresenceNoteSize READ getMaxPresenceNoteSize CONSTANT)
	Q_PROPERTY(bool publishEnabled READ getPublishEnabled CONSTANT)
	Q_PROPERTY(bool hasDeviceService READ getHasDeviceService CONSTANT)
	Q_PROPERTY(int voicemailCount READ getVoicemailCount WRITE setVoicemailCount NOTIFY voicemailCountChanged)
	Q_PROPERTY(bool showMwi READ getShowMwi WRITE setShowMwi NOTIFY showMwiChanged)
	// The buffered connection parameters: a write only marks the object unsaved; save() sends them.
	Q_PROPERTY(
	    QString mwiServerAddress READ getMwiServerAddress WRITE setMwiServerAddress NOTIFY mwiServerAddressChanged)
	Q_PROPERTY(QString transport READ getTransport WRITE setTransport NOTIFY transportChanged)
	Q_PROPERTY(QString registrarUri READ getRegistrarUri WRITE setRegistrarUri NOTIFY registrarUriChanged)
	Q_PROPERTY(
	    QString outboundProxyUri READ getOutboundProxyUri WRITE setOutboundProxyUri NOTIFY outboundProxyUriChanged)
	Q_PROPERTY(QString stunServer READ getStunServer WRITE setStunServer NOTIFY stunServerChanged)
	Q_PROPERTY(bool iceEnabled READ getIceEnabled WRITE setIceEnabled NOTIFY iceEnabledChanged)
	Q_PROPERTY(QString turnServer READ getTurnServer WRITE setTurnServer NOTIFY turnServerChanged)
	Q_PROPERTY(QString turnUsername READ getTurnUsername WRITE setTurnUsername NOTIFY turnUsernameChanged)
	// Write-only in effect: what the user typed, until the save hands it to the engine's keyring.
	Q_PROPERTY(QString turnPassword READ getTurnPassword WRITE setTurnPassword NOTIFY turnPasswordChanged)
	Q_PROPERTY(bool turnPasswordKnown READ getTurnPasswordKnown NOTIFY turnPasswordKnownChanged)
	Q_PROPERTY(QString keyringError READ getKeyringError NOTIFY keyringErrorChanged)
	Q_PROPERTY(bool keyringLocked READ getKeyringLocked NOTIFY keyringLockedChanged)
	Q_PROPERTY(bool avpfEnabled READ getAvpfEnabled WRITE setAvpfEnabled NOTIFY avpfEnabledChanged)
	Q_PROPERTY(
	    bool bundleModeEnabled READ getBundleModeEnabled WRITE setBundleModeEnabled NOTIFY bundleModeEnabledChanged)
	Q_PROPERTY(int expire READ getExpire WRITE setExpire NOTIFY expireChanged)
	Q_PROPERTY(QString conferenceFactoryAddress READ getConferenceFactoryAddress WRITE setConferenceFactoryAddress
	               NOTIFY conferenceFactoryAddressChanged)
	Q_PROPERTY(QString audioVideoConferenceFactoryAddress READ getAudioVideoConferenceFactoryAddress WRITE
	               setAudioVideoConferenceFactoryAddress NOTIFY audioVideoConferenceFactoryAddressChanged)
	Q_PROPERTY(QString veskServerUrl READ getVeskServerUrl WRITE setVeskServerUrl NOTIFY veskServerUrlChanged)
	Q_PROPERTY(QString ccmpServerUrl READ getCcmpServerUrl WRITE setCcmpServerUrl NOTIFY ccmpServerUrlChanged)
	Q_PROPERTY(
	    QString voicemailAddress READ getVoicemailAddress WRITE setVoicemailAddress NOTIFY voicemailAddressChanged)
	Q_PROPERTY(bool isSaved READ isSaved WRITE setIsSaved NOTIFY isSavedChanged)

public:
	// Engine thread: builds the object from the engine account, hands it to the GUI thread and connects it.
	static QSharedPointer<AccountCore> create(const std::shared_ptr<tessaron::Account> &account);
	explicit AccountCore(const std::shared_ptr<tessaron::Account> &account);
	~AccountCore() override;
	void setSelf(QSharedPointer<AccountCore> me);

	const std::shared_ptr<AccountModel> &getModel() const;

	QString getContactAddress() const;
	QString getIdentityAddress() const;
	QString getPictureUri() const;
	// The writes of the values the engine keeps are requests: the value changes when the engine side reports it.
	void setPictureUri(const QString &uri);
	TessaronEnums::RegistrationState getRegistrationState() const;
	bool getIsDefaultAccount() const;
	int getUnreadNotifications() const;
	int getUnreadCallNotifications() const;
	int getUnreadMessageNotifications() const;
	QString getDisplayName() const;
	void setDisplayName(const QString &displayName);
	QVariantList getDialPlans() const;
	QVariantMap getDialPlan() const;
	void setDialPlan(const QVariantMap &dialPlan);
	// The position of the entry in dialPlans (0: no dial plan), -1 when it is none of them.
	int getDialPlanIndex(const QVariantMap &dialPlan) const;
	QString getHumaneReadableRegistrationState() const;
	QString getHumaneReadableRegistrationStateExplained() const;
	QColor getRegistrationColor() const;
	QUrl getRegistrationIcon() const;
	bool getRegisterEnabled() const;
	void setRegisterEnabled(bool enabled);
	QVariantList getDevices() const;
	void setDevices(const QVariantList &devices);
	// The user's switch of the account's notifications.
	bool getNotificationsAllowed() const;
	void setNotificationsAllowed(bool allowed);
	QStringList getTransports() const;

	TessaronEnums::Presence getPresence() const;
	// An explicit request: the presence changes once the engine side has applied it.
	void setPresence(TessaronEnums::Presence presence);
	QColor getPresenceColor() const;
	QUrl getPresenceIcon() const;
	QString getPresenceStatus() const;
	TessaronEnums::Presence getExplicitPresence() const;
	void setExplicitPresence(TessaronEnums::Presence presence);
	QString getPresenceNote() const;
	// Publishes the current presence again with the note.
	void setPresenceNote(const QString &note);
	int getMaxPresenceNoteSize() const;
	bool getPublishEnabled() const;
	// The provider lists the account's devices (an account of the service's own domain).
	bool getHasDeviceService() const;
	int getVoicemailCount() const;
	void setVoicemailCount(int count);
	bool getShowMwi() const;
	void setShowMwi(bool show);

	// ---- buffered parameters
	QString getMwiServerAddress() const;
	void setMwiServerAddress(const QString &value);
	QString getTransport() const;
	void setTransport(const QString &value);
	QString getRegistrarUri() const;
	void setRegistrarUri(const QString &value);
	QString getOutboundProxyUri() const;
	void setOutboundProxyUri(const QString &value);
	QString getStunServer() const;
	void setStunServer(const QString &value);
	bool getIceEnabled() const;
	void setIceEnabled(bool value);
	QString getTurnServer() const;
	void setTurnServer(const QString &value);
	QString getTurnUsername() const;
	void setTurnUsername(const QString &value);
	QString getTurnPassword() const;
	void setTurnPassword(const QString &value);
	bool getTurnPasswordKnown() const;
	QString getKeyringError() const;
	bool getKeyringLocked() const;
	bool getAvpfEnabled() const;
	void setAvpfEnabled(bool value);
	bool getBundleModeEnabled() const;
	void setBundleModeEnabled(bool value);
	int getExpire() const;
	void setExpire(int value);
	QString getConferenceFactoryAddress() const;
	void setConferenceFactoryAddress(const QString &value);
	QString getAudioVideoConferenceFactoryAddress() const;
	void setAudioVideoConferenceFactoryAddress(const QString &value);
	QString getVeskServerUrl() const;
	void setVeskServerUrl(const QString &value);
	QString getCcmpServerUrl() const;
	void setCcmpServerUrl(const QString &value);
	QString getVoicemailAddress() const;
	void setVoicemailAddress(const QString &value);
	bool isSaved() const;
	void setIsSaved(bool saved);

	// Sends the edited parameters to the engine. When the engine took all of them the object is saved and shows
	// what the engine holds; otherwise it stays unsaved and keeps the texts, each refusal told by setValueFailed.
	Q_INVOKABLE void save();
	// Shows again what the engine holds; isSaved is left as it is.
	Q_INVOKABLE void undo();
	Q_INVOKABLE void removeAccount();
	Q_INVOKABLE void resetToAutomaticPresence();

	// ---- updates from the engine side (GUI thread)
	void onRegistrationStateChanged(TessaronEnums::RegistrationState state, const QString &message);
	void onDefaultAccountChanged(bool isDefault);
	void onPictureUriChanged(const QString &uri);
	void onDisplayNameChanged(const QString &displayName);
	void onDialPlanChanged(const QVariantMap &dialPlan);
	void onRegisterEnabledChanged(bool enabled);
	void onNotificationsAllowedChanged(bool value);
	void setUnreadNotifications(int unread);
	void setUnreadCallNotifications(int unread);
	void setUnreadMessageNotifications(int unread);
	// An unread report of the engine side: the total and both parts.
	void onUnreadNotificationsChanged(int unreadMessages, int unreadCalls);
	void onPresenceChanged(TessaronEnums::Presence presence, bool userInitiated);
	// The parameters the engine holds now: each one that differs from the shown value replaces it.
	void onParametersChanged(const AccountParameters &values);
	// The same for what the engine tells of the TURN password and the keyring.
	void onKeyringChanged(const AccountParameters &values);
	// The same for one parameter.
	template <class T>
	void onParameterChanged(T AccountParameters::*field, const T &value, void (AccountCore::*changed)()) {
		mEngineParameters.*field = value;
		if (mParameters.*field == value) return;
		mParameters.*field = value;
		emit(this->*changed)();
	}

	DECLARE_ABSTRACT_OBJECT(AccountCore)

signals:
	void pictureUriChanged();
	void registrationStateChanged(const QString &message);
	void defaultAccountChanged(bool isDefault);
	void unreadNotificationsChanged(int unread);
	void unreadCallNotificationsChanged(int unread);
	void unreadMessageNotificationsChanged(int unread);
	void displayNameChanged();
	void dialPlanChanged();
	void registerEnabledChanged();
	void devicesChanged();
	void notificationsAllowedChanged();
	void presenceChanged();
	void voicemailCountChanged();
	void showMwiChanged();
	void mwiServerAddressChanged();
	void transportChanged();
	void registrarUriChanged();
	void outboundProxyUriChanged();
	void stunServerChanged();
	void iceEnabledChanged();
	void turnServerChanged();
	void turnUsernameChanged();
	void turnPasswordChanged();
	void turnPasswordKnownChanged();
	void keyringErrorChanged();
	void keyringLockedChanged();
	void avpfEnabledChanged();
	void bundleModeEnabledChanged();
	void expireChanged();
	void conferenceFactoryAddressChanged();
	void audioVideoConferenceFactoryAddressChanged();
	void veskServerUrlChanged();
	void ccmpServerUrlChanged();
	void voicemailAddressChanged();
	void isSavedChanged();
	void conferenceInformationUpdated();
	void removed();
	void setValueFailed(const QString &error);

	// Requests carried out in the engine thread.
	void lSetPictureUri(const QString &pictureUri);
	void lSetDefaultAccount();
	void lResetMissedCalls();
	void lResetUnreadMessages();
	void lRefreshNotifications();
	void lSetDisplayName(const QString &displayName);
	void lSetDialPlan(const QVariantMap &internationalPrefix);
	void lSetRegisterEnabled(bool enabled);
	void lSetNotificationsAllowed(bool value);
	void lSetPresence(TessaronEnums::Presence presence, bool userInitiated = true, bool resetToAuto = false);
	void lResetToAutomaticPresence(bool userInitiated = true, bool resetToAuto = false);

private:
	// Stores one buffered parameter edited by QML: on a change, announces it and marks the object unsaved.
	template <class T> void edit(T AccountParameters::*field, const T &value, void (AccountCore::*changed)()) {
		if (mParameters.*field == value) return;
		mParameters.*field = value;
		emit(this->*changed)();
		setIsSaved(false);
	}
	void readDialPlans(const std::shared_ptr<tessaron::Account> &account);
	// The meetings feature follows the default account's meeting server: off while it has none.
	void applyMeetingsRule(const QString &audioVideoConferenceFactoryAddress);

	QString mContactAddress;
	QString mIdentityAddress;
	QString mPictureUri;
	QString mDisplayName;
	QVariantList mDialPlans;
	QVariantMap mDialPlan;
	bool mRegisterEnabled = false;
	bool mIsDefaultAccount = false;
	TessaronEnums::RegistrationState mRegistrationState = TessaronEnums::RegistrationState::None;
	int mUnreadNotifications = 0;
	int mUnreadCallNotifications = 0;
	int mUnreadMessageNotifications = 0;
	QVariantList mDevices;
	bool mNotificationsAllowed = true;
	QStringList mTransports;
	// What QML shows and edits, and what the engine held at the last report (what a save compares with).
	AccountParameters mParameters;
	AccountParameters mEngineParameters;
	TessaronEnums::Presence mPresence = TessaronEnums::Presence::Undefined;
	TessaronEnums::Presence mExplicitPresence = TessaronEnums::Presence::Undefined;
	QString mPresenceNote;
	int mMaxPresenceNoteSize = 140;
	bool mPublishEnabled = false;
	bool mHasDeviceService = false;
	int mVoicemailCount = 0;
	bool mShowMwi = false;
	bool mIsSaved = true;

	std::shared_ptr<AccountModel> mAccountModel;
	QSharedPointer<SafeConnection<AccountCore, AccountModel>> mAccountModelConnection;
	QSharedPointer<SafeConnection<AccountCore, CoreModel>> mCoreModelConnection;
};
