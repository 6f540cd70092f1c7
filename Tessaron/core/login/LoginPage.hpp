// The controller behind the login forms, the QML singleton "LoginPageCpp": runs each login on the engine thread
// with a fresh AccountManager and shows the outcome of the latest attempt as the registration state, an error
// text and whether the credentials were refused. GUI thread.
#pragma once

#include <QObject>
#include <QString>

#include <tessaron/enums.hh>

#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"

class LoginPage : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(
	    TessaronEnums::RegistrationState registrationState READ getRegistrationState NOTIFY registrationStateChanged)
	Q_PROPERTY(QString errorMessage READ getErrorMessage NOTIFY errorMessageChanged)
	Q_PROPERTY(bool badIds MEMBER mBadIds NOTIFY reasonChanged)

public:
	explicit LoginPage(QObject *parent = nullptr);
	~LoginPage() override;

	// The engine's values (None 0, Progress 1, Ok 2, Cleared 3, Failed 4, Refreshing 5).
	TessaronEnums::RegistrationState getRegistrationState() const;
	void setRegistrationState(TessaronEnums::RegistrationState state);
	QString getErrorMessage() const;
	void setErrorMessage(const QString &error);

	Q_INVOKABLE void login(const QString &username,
	                       const QString &password,
	                       const QString &displayName = QString(),
	                       const QString &domain = QString(),
	                       TessaronEnums::TransportType transportType = TessaronEnums::TransportType::Tls,
	                       const QString &registrarUri = QString(),
	                       const QString &outboundProxyAddress = QString(),
	                       const QString &connectionId = QString());

	DECLARE_ABSTRACT_OBJECT(LoginPage)

signals:
	void registrationStateChanged();
	void errorMessageChanged(QString error);
	void reasonChanged();

private:
	void onRegistrationStateChanged(int attempt,
	                                tessaron::RegistrationState state,
	                                tessaron::Reason reason,
	                                const QString &message);

	TessaronEnums::RegistrationState mRegistrationState = TessaronEnums::RegistrationState::None;
	QString mErrorMessage;
	bool mBadIds = false;
	// Reports of an attempt that a newer one replaced are not shown.
	int mAttempt = 0;
	// The latest attempt has had its outcome (registered, failed or cleared).
	bool mAttemptEnded = false;
};
