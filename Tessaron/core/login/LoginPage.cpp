/*
 * Carries a login from the GUI thread to the engine thread and its reports back. login() numbers
 * the attempt and queues the work; the AccountManager made there reports through a connection that
 * lands in onRegistrationStateChanged() on the GUI thread, which drops what no longer concerns the
 * latest attempt. The attempt number and the ended flag are touched on the GUI thread only.
 */
#include "LoginPage.hpp"

#include <QPointer>

#include "model/account/AccountManager.hpp"
#include "model/core/CoreModel.hpp"

namespace {
bool endsAttempt(tessaron::RegistrationState state) {
	return state == tessaron::RegistrationState::Ok || state == tessaron::RegistrationState::Failed ||
	       state == tessaron::RegistrationState::Cleared;
}
} // namespace

LoginPage::LoginPage(QObject *parent) : QObject(parent) {
	mustBeInMainThread(getClassName());
}

LoginPage::~LoginPage() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

TessaronEnums::RegistrationState LoginPage::getRegistrationState() const {
	return mRegistrationState;
}

void LoginPage::setRegistrationState(TessaronEnums::RegistrationState state) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	if (mRegistrationState == state) return;
	mRegistrationState = state;
	emit registrationStateChanged();
}

QString LoginPage::getErrorMessage() const {
	return mErrorMessage;
}

void LoginPage::setErrorMessage(const QString &error) {
	if (mErrorMessage == error) return;
	mErrorMessage = error;
	emit errorMessageChanged(error);
}

void LoginPage::login(const QString &username,
                      const QString &password,
                      const QString &displayName,
                      const QString &domain,
                      TessaronEnums::TransportType transportType,
                      const QString &registrarUri,
                      const QString &outboundProxyAddress,
                      const QString &connectionId) {
	// Also lets the same error show twice in a row: setErrorMessage() emits nothing for an
	// unchanged text.
	setErrorMessage(QString());
	// The number travels with the work: if attempt 1 fails after attempt 2 began, 1 differs from
	// mAttempt and its report is dropped.
	const int attempt = ++mAttempt;
	mAttemptEnded = false;
	QPointer<LoginPage> page(this);
	const auto transport = TessaronEnums::toTessaron(transportType);
	// The lambda holds copies of the arguments, since login() returns before it runs.
	QMetaObject::invokeMethod(
	    CoreModel::getInstance().get(),
	    [=]() {
		    auto manager = new AccountManager();
		    // Released in its own thread once its attempt has ended, whether or not the page still listens.
		    connect(manager, &AccountManager::registrationStateChanged, manager,
		            [manager](tessaron::RegistrationState state) {
			            if (endsAttempt(state)) manager->deleteLater();
		            });
		    connect(manager, &AccountManager::registrationStateChanged, page,
		            [page, attempt](tessaron::RegistrationState state, tessaron::Reason reason, QString message) {
			            if (page) page->onRegistrationStateChanged(attempt, state, reason, message);
		            });
		    QString error;
		    if (!manager->login(username, password, displayName, domain, transport, &error, registrarUri,
		                        outboundProxyAddress, connectionId)) {
			    // The number is compared inside the queued call, on the thread that changes
			    // mAttempt.
			    if (page)
				    QMetaObject::invokeMethod(page.data(), [page, attempt, error]() {
					    if (page && attempt == page->mAttempt) page->setErrorMessage(error);
				    });
			    // None brings the page back from an earlier state such as Failed. It does not
			    // count as an end for endsAttempt(), so the manager is released explicitly below.
			    emit manager->registrationStateChanged(tessaron::RegistrationState::None, tessaron::Reason::None);
			    manager->deleteLater();
		    }
	    },
	    Qt::QueuedConnection);
}

void LoginPage::onRegistrationStateChanged(int attempt,
                                           tessaron::RegistrationState state,
                                           tessaron::Reason reason,
                                           const QString &message) {
	// The account of a failed attempt is removed next: its clearing is not the attempt's outcome.
	if (attempt != mAttempt || mAttemptEnded) return;
	// Progress leaves the attempt open; after Ok, a later Refreshing is ignored.
	mAttemptEnded = endsAttempt(state);
	setRegistrationState(TessaronEnums::fromTessaron(state));
	// Recomputed at each accepted report, so a refusal stays visible until the next attempt's
	// first report.
	mBadIds = reason == tessaron::Reason::Forbidden || reason == tessaron::Reason::Unauthorized;
	emit reasonChanged();
	if (state == tessaron::RegistrationState::Failed)
		setErrorMessage(message.isEmpty() ? tr("default_account_connection_state_error_toast") : message);
}
