// Stand-ins for the application objects the module reads (SettingsCpp, AppCpp, UtilsCpp, LoginPageCpp),
// registered under their QML names so the real module files load in the view tests, and the English texts of the
// translation ids that the tests and the screenshots read.
#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QVariant>

#include "core/utils/AppUtils.hpp"

class FakeSettings : public QObject {
	Q_OBJECT
	Q_PROPERTY(QString themeMainColor MEMBER mThemeMainColor NOTIFY themeMainColorChanged)
	Q_PROPERTY(QString themeMode MEMBER mThemeMode NOTIFY themeModeChanged)
	Q_PROPERTY(bool disableChatFeature MEMBER mDisableChatFeature NOTIFY disableChatFeatureChanged)
	Q_PROPERTY(bool disableMeetingsFeature MEMBER mDisableMeetingsFeature NOTIFY disableMeetingsFeatureChanged)
	Q_PROPERTY(bool assistantGoDirectlyToThirdPartySipAccountLogin MEMBER mGoDirectlyToSipLogin NOTIFY
	               assistantGoDirectlyToThirdPartySipAccountLoginChanged)
	Q_PROPERTY(bool assistantHideCreateAccount MEMBER mHideCreateAccount NOTIFY assistantHideCreateAccountChanged)
	Q_PROPERTY(
	    bool assistantHideThirdPartyAccount MEMBER mHideThirdPartyAccount NOTIFY assistantHideThirdPartyAccountChanged)
	Q_PROPERTY(QString assistantThirdPartySipAccountDomain MEMBER mSipAccountDomain NOTIFY
	               assistantThirdPartySipAccountDomainChanged)
	Q_PROPERTY(QString assistantThirdPartySipAccountTransport MEMBER mSipAccountTransport NOTIFY
	               assistantThirdPartySipAccountTransportChanged)
	Q_PROPERTY(bool hideFps MEMBER mHideFps NOTIFY hideFpsChanged)
	Q_PROPERTY(bool hideSipAddresses MEMBER mHideSipAddresses NOTIFY hideSipAddressesChanged)
	Q_PROPERTY(bool dnd MEMBER mDnd NOTIFY dndChanged)
	Q_PROPERTY(int maxAccount MEMBER mMaxAccount NOTIFY maxAccountChanged)
	Q_PROPERTY(int shortcutCount MEMBER mShortcutCount NOTIFY shortcutsChanged)
	Q_PROPERTY(QVariantList shortcuts MEMBER mShortcuts NOTIFY shortcutsChanged)
	Q_PROPERTY(QString themeAboutPictureUrl MEMBER mThemeAboutPictureUrl NOTIFY themeAboutPictureUrlChanged)
	Q_PROPERTY(int storedTabIndex MEMBER mLastActiveTabIndex NOTIFY lastActiveTabIndexChanged)

public:
	using QObject::QObject;
	Q_INVOKABLE bool getFirstLaunch() const;
	Q_INVOKABLE void setFirstLaunch(bool first);
	Q_INVOKABLE int getLastActiveTabIndex() const;
	Q_INVOKABLE void setLastActiveTabIndex(int index);
	// Back to a fresh profile: first launch, nothing stored, every switch at its default.
	Q_INVOKABLE void reset();

signals:
	void themeMainColorChanged();
	void themeModeChanged();
	void disableChatFeatureChanged();
	void disableMeetingsFeatureChanged();
	void assistantGoDirectlyToThirdPartySipAccountLoginChanged();
	void assistantHideCreateAccountChanged();
	void assistantHideThirdPartyAccountChanged();
	void assistantThirdPartySipAccountDomainChanged();
	void assistantThirdPartySipAccountTransportChanged();
	void hideFpsChanged();
	void hideSipAddressesChanged();
	void dndChanged();
	void maxAccountChanged();
	void shortcutsChanged();
	void themeAboutPictureUrlChanged();
	void firstLaunchChanged();
	void lastActiveTabIndexChanged();
	void isSavedChanged(bool saved);
	void changesSaved();

private:
	QString mThemeMainColor = QStringLiteral("green");
	QString mThemeMode = QStringLiteral("light");
	bool mDisableChatFeature = false;
	bool mDisableMeetingsFeature = false;
	bool mGoDirectlyToSipLogin = false;
	bool mHideCreateAccount = false;
	bool mHideThirdPartyAccount = false;
	QString mSipAccountDomain;
	QString mSipAccountTransport = QStringLiteral("TLS");
	bool mHideFps = true;
	bool mHideSipAddresses = false;
	bool mDnd = false;
	int mMaxAccount = 0;
	int mShortcutCount = 0;
	QVariantList mShortcuts;
	QString mThemeAboutPictureUrl;
	bool mFirstLaunch = true;
	int mLastActiveTabIndex = -2;
};

class FakeApp : public QObject {
	Q_OBJECT
	Q_PROPERTY(float screenRatio MEMBER mScreenRatio NOTIFY screenRatioChanged)
	Q_PROPERTY(bool coreStarted MEMBER mCoreStarted NOTIFY coreStartedChanged)
	Q_PROPERTY(QString shortApplicationVersion READ getShortApplicationVersion CONSTANT)
	Q_PROPERTY(QString configurationError MEMBER mConfigurationError NOTIFY configurationErrorChanged)

public:
	using QObject::QObject;
	Q_INVOKABLE void setScreenRatio(float ratio);
	// The windows report their activity; presence is not the views' business here.
	Q_INVOKABLE void handleAppActivity() {}
	QString getShortApplicationVersion() const;

signals:
	void screenRatioChanged();
	void coreStartedChanged();
	void configurationErrorChanged();

private:
	float mScreenRatio = 1.0f;
	bool mCoreStarted = true;
	QString mConfigurationError;
};

// The account list as the main window sees it: whether it is loaded and whether it holds an account, the same for
// every proxy and set by the tests through the FakeAccounts singleton.
class FakeAccounts : public QObject {
	Q_OBJECT
	Q_PROPERTY(bool initialized MEMBER mInitialized NOTIFY changed)
	Q_PROPERTY(bool haveAccount MEMBER mHaveAccount NOTIFY changed)

public:
	static FakeAccounts *instance();
	bool initialized() const {
		return mInitialized;
	}
	bool haveAccount() const {
		return mHaveAccount;
	}

signals:
	void changed();

private:
	bool mInitialized = false;
	bool mHaveAccount = false;
};

class FakeAccountProxy : public QObject {
	Q_OBJECT
	Q_PROPERTY(bool isInitialized READ isInitialized NOTIFY initializedChanged)
	Q_PROPERTY(bool haveAccount READ haveAccount NOTIFY haveAccountChanged)
	Q_PROPERTY(int count READ count NOTIFY haveAccountChanged)
	Q_PROPERTY(QObject *defaultAccount READ defaultAccount NOTIFY defaultAccountChanged)

public:
	explicit FakeAccountProxy(QObject *parent = nullptr);
	bool isInitialized() const;
	bool haveAccount() const;
	int count() const;
	QObject *defaultAccount() const {
		return nullptr;
	}

signals:
	void initializedChanged();
	void haveAccountChanged();
	void defaultAccountChanged();
};

// A codec of the fake codec lists: its own handle (modelData.core is the codec itself).
class FakeCodec : public QObject {
	Q_OBJECT
	Q_PROPERTY(QObject *core READ core CONSTANT)
	Q_PROPERTY(QString mimeType MEMBER mMimeType CONSTANT)
	Q_PROPERTY(QString encoderDescription MEMBER mMimeType CONSTANT)

public:
	FakeCodec(const QString &mimeType, QObject *parent) : QObject(parent), mMimeType(mimeType) {}
	QObject *core() {
		return this;
	}
	Q_INVOKABLE void downloadAndExtract() {}

signals:
	void loaded(bool success);
	void extractError();
	void downloadError();

private:
	QString mMimeType;
};

// The codec lists the engine would give: the downloadable ones are those the test names.
class FakeCodecs : public QObject {
	Q_OBJECT
	Q_PROPERTY(QStringList downloadable MEMBER mDownloadable NOTIFY changed)

public:
	static FakeCodecs *instance();
	QStringList downloadable() const {
		return mDownloadable;
	}

signals:
	void changed();

private:
	QStringList mDownloadable;
};

class FakePayloadTypeProxy : public QAbstractListModel {
	Q_OBJECT
	Q_PROPERTY(int filterType MEMBER mFilterType)

public:
	enum PayloadTypeProxyFiltering { All = 0, Audio = 2, Video = 4, Text = 8, Downloadable = 16, NotDownloadable = 32 };
	Q_ENUM(PayloadTypeProxyFiltering)

	explicit FakePayloadTypeProxy(QObject *parent = nullptr);
	int rowCount(const QModelIndex &parent = QModelIndex()) const override;
	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
	QHash<int, QByteArray> roleNames() const override;

private:
	int mFilterType = All;
	QList<FakeCodec *> mCodecs;
};

// The answer of a rich-text request, filled on the next turn of the event loop like the engine's.
class FakeRichText : public QObject {
	Q_OBJECT
	Q_PROPERTY(QVariant value MEMBER mValue NOTIFY valueChanged)

public:
	explicit FakeRichText(const QString &text);

signals:
	void valueChanged();

private:
	QVariant mValue;
};

// The answer of a contact look-up: always empty, as for an address no contact has.
class FakeFriendLookup : public QObject {
	Q_OBJECT
	Q_PROPERTY(QVariant value MEMBER mValue CONSTANT)

private:
	QVariant mValue;
};

// What only the tests ask for, kept apart from the program's singletons they stand in for (QML `ViewTools`).
class ViewTools : public QObject {
	Q_OBJECT
public:
	using QObject::QObject;
	// An object owned by `root` under any depth, popups included, which the QML tests cannot walk to.
	Q_INVOKABLE QObject *findObject(QObject *root, const QString &name) const;
};

// The real text and date helpers, with the calls that need an engine or a window recorded instead. The records
// are plain properties: the tests empty them between cases.
class FakeUtils : public AppUtils {
	Q_OBJECT
	Q_PROPERTY(QStringList dtmfPlayed MEMBER mDtmfPlayed NOTIFY recordsChanged)
	Q_PROPERTY(QStringList callsCreated MEMBER mCallsCreated NOTIFY recordsChanged)
	Q_PROPERTY(int richTextRequests MEMBER mRichTextRequests NOTIFY recordsChanged)
	Q_PROPERTY(QVariantList callsWindowsOpened MEMBER mCallsWindowsOpened NOTIFY recordsChanged)
	Q_PROPERTY(QVariantList chatsOpened MEMBER mChatsOpened NOTIFY recordsChanged)

public:
	using AppUtils::AppUtils;
	Q_INVOKABLE void playDtmf(const QString &dtmf);
	Q_INVOKABLE void createCall(const QString &address);
	Q_INVOKABLE QObject *encodeTextToQmlRichFormat(const QString &text);
	Q_INVOKABLE void openCallsWindow(const QVariant &call);
	Q_INVOKABLE void openChat(const QVariant &chat);
	Q_INVOKABLE QObject *findFriendByAddress(const QString &address);
	// The avatar's look-ups, unanswered as for an address no contact has.
	Q_INVOKABLE QObject *getDisplayName(const QString &address);
	Q_INVOKABLE QObject *findAvatarByAddress(const QString &address);
	Q_INVOKABLE QObject *getFriendSecurityLevel(const QString &address);
	Q_INVOKABLE QObject *getFriendAddressSecurityLevel(const QString &address);

signals:
	void recordsChanged();

private:
	QStringList mDtmfPlayed;
	QStringList mCallsCreated;
	int mRichTextRequests = 0;
	QVariantList mCallsWindowsOpened;
	QVariantList mChatsOpened;
};

// The login controller: records each login and lets the tests play the controller's answers.
class FakeLoginPage : public QObject {
	Q_OBJECT
	Q_PROPERTY(
	    int registrationState READ getRegistrationState WRITE setRegistrationState NOTIFY registrationStateChanged)
	Q_PROPERTY(QString errorMessage READ getErrorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)
	Q_PROPERTY(QStringList logins MEMBER mLogins NOTIFY loginsChanged)
	Q_PROPERTY(bool badIds MEMBER mBadIds NOTIFY reasonChanged)

public:
	using QObject::QObject;
	int getRegistrationState() const;
	void setRegistrationState(int state);
	QString getErrorMessage() const;
	void setErrorMessage(const QString &error);
	// Empties the error at once, as the controller does before it starts the attempt.
	Q_INVOKABLE void login(const QString &username, const QString &password);
	// The SIP account form's login: every value recorded, separated by "|".
	Q_INVOKABLE void login(const QString &username,
	                       const QString &password,
	                       const QString &displayName,
	                       const QString &domain,
	                       int transportType,
	                       const QString &registrarUri,
	                       const QString &outboundProxyAddress,
	                       const QString &connectionId);
	Q_INVOKABLE void reset();

signals:
	void registrationStateChanged();
	void errorMessageChanged(QString error);
	void loginsChanged();
	void reasonChanged();

private:
	bool mBadIds = false;
	int mRegistrationState = 0;
	QString mErrorMessage;
	QStringList mLogins;
};

// The account creation controller: records the requests; the tests emit its answers.
class FakeRegisterPage : public QObject {
	Q_OBJECT
	Q_PROPERTY(QStringList requests MEMBER mRequests NOTIFY requestsChanged)

public:
	using QObject::QObject;
	Q_INVOKABLE void registerNewAccount(const QString &username,
	                                    const QString &password,
	                                    const QString &email = QString(),
	                                    const QString &countryCallingCode = QString(),
	                                    const QString &phoneNumber = QString());
	Q_INVOKABLE void linkNewAccountUsingCode(const QString &code, bool registerWithEmail, const QString &sipAddress);
	Q_INVOKABLE void resendCode(bool registerWithEmail, const QString &address, const QString &sipAddress);
	Q_INVOKABLE void cancelRegistration();
	Q_INVOKABLE void reset();

signals:
	void requestsChanged();
	void tokenConversionSucceed();
	void newAccountCreationSucceed(bool withEmail, QString address, QString sipIdentityAddress);
	void errorInField(QString field, QString error);
	void registerNewAccountFailed(QString error);
	void linkingNewAccountWithCodeSucceed();
	void linkingNewAccountWithCodeFailed(QString error);
	void codeResent();
	void resendCodeFailed(QString error);

private:
	QStringList mRequests;
};

// The English catalogue of the ids whose texts the tests compare.
class EnglishTexts : public QTranslator {
public:
	using QTranslator::QTranslator;
	QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override;
	bool isEmpty() const override;
};

// Registers the stand-ins, the fonts and the interface foundation on the engine the tests run in.
void setUpViewEngine(class QQmlEngine *engine);
