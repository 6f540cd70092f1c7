// Stand-ins for the application objects the module reads (SettingsCpp, AppCpp, UtilsCpp, LoginPageCpp),
// registered under their QML names so the real module files load in the view tests, and the English texts of the
// translation ids that the tests and the screenshots read.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QVariant>

#include "tool/Utils.hpp"

class FakeSettings : public QObject {
	Q_OBJECT
	Q_PROPERTY(QString themeMainColor MEMBER mThemeMainColor NOTIFY themeMainColorChanged)
	Q_PROPERTY(QString themeMode MEMBER mThemeMode NOTIFY themeModeChanged)
	Q_PROPERTY(bool disableChatFeature MEMBER mDisableChatFeature NOTIFY disableChatFeatureChanged)
	Q_PROPERTY(bool disableMeetingsFeature MEMBER mDisableMeetingsFeature NOTIFY disableMeetingsFeatureChanged)

public:
	using QObject::QObject;

signals:
	void themeMainColorChanged();
	void themeModeChanged();
	void disableChatFeatureChanged();
	void disableMeetingsFeatureChanged();

private:
	QString mThemeMainColor = QStringLiteral("green");
	QString mThemeMode = QStringLiteral("light");
	bool mDisableChatFeature = false;
	bool mDisableMeetingsFeature = false;
};

class FakeApp : public QObject {
	Q_OBJECT
	Q_PROPERTY(float screenRatio MEMBER mScreenRatio NOTIFY screenRatioChanged)

public:
	using QObject::QObject;
	Q_INVOKABLE void setScreenRatio(float ratio);

signals:
	void screenRatioChanged();

private:
	float mScreenRatio = 1.0f;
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

// The real text and date helpers, with the calls that need an engine or a window recorded instead.
class FakeUtils : public Utils {
	Q_OBJECT
	Q_PROPERTY(QStringList dtmfPlayed MEMBER mDtmfPlayed NOTIFY recordsChanged)
	Q_PROPERTY(QStringList callsCreated MEMBER mCallsCreated NOTIFY recordsChanged)
	Q_PROPERTY(int richTextRequests MEMBER mRichTextRequests NOTIFY recordsChanged)
	Q_PROPERTY(QVariantList callsWindowsOpened MEMBER mCallsWindowsOpened NOTIFY recordsChanged)
	Q_PROPERTY(QVariantList chatsOpened MEMBER mChatsOpened NOTIFY recordsChanged)

public:
	using Utils::Utils;
	Q_INVOKABLE void playDtmf(const QString &dtmf);
	Q_INVOKABLE void createCall(const QString &address);
	Q_INVOKABLE QObject *encodeTextToQmlRichFormat(const QString &text);
	Q_INVOKABLE void openCallsWindow(const QVariant &call);
	Q_INVOKABLE void openChat(const QVariant &chat);
	Q_INVOKABLE QObject *findFriendByAddress(const QString &address);
	Q_INVOKABLE void clearRecords();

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

public:
	using QObject::QObject;
	int getRegistrationState() const;
	void setRegistrationState(int state);
	QString getErrorMessage() const;
	void setErrorMessage(const QString &error);
	// Empties the error at once, as the controller does before it starts the attempt.
	Q_INVOKABLE void login(const QString &username, const QString &password);
	Q_INVOKABLE void reset();

signals:
	void registrationStateChanged();
	void errorMessageChanged(QString error);
	void loginsChanged();

private:
	int mRegistrationState = 0;
	QString mErrorMessage;
	QStringList mLogins;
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
