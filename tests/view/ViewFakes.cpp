#include "ViewFakes.hpp"

#include <QCoreApplication>
#include <QHash>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTimer>

#include "tool/Constants.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/ui/CallbackHelper.hpp"
#include "tool/ui/ScreenRatio.hpp"
#include "tool/ui/UiFoundation.hpp"

void FakeApp::setScreenRatio(float ratio) {
	ScreenRatio::set(ratio);
	if (ratio == mScreenRatio) return;
	mScreenRatio = ratio;
	emit screenRatioChanged();
}

FakeRichText::FakeRichText(const QString &text) {
	QTimer::singleShot(0, this, [this, text]() {
		mValue = QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
		emit valueChanged();
	});
}

void FakeUtils::playDtmf(const QString &dtmf) {
	mDtmfPlayed.append(dtmf);
	emit recordsChanged();
}

void FakeUtils::createCall(const QString &address) {
	mCallsCreated.append(address);
	emit recordsChanged();
}

QObject *FakeUtils::encodeTextToQmlRichFormat(const QString &text) {
	++mRichTextRequests;
	emit recordsChanged();
	auto answer = new FakeRichText(text);
	QQmlEngine::setObjectOwnership(answer, QQmlEngine::JavaScriptOwnership);
	return answer;
}

void FakeUtils::openCallsWindow(const QVariant &call) {
	mCallsWindowsOpened.append(call);
	emit recordsChanged();
}

void FakeUtils::openChat(const QVariant &chat) {
	mChatsOpened.append(chat);
	emit recordsChanged();
}

QObject *FakeUtils::findFriendByAddress(const QString &) {
	auto lookup = new FakeFriendLookup;
	QQmlEngine::setObjectOwnership(lookup, QQmlEngine::JavaScriptOwnership);
	return lookup;
}

void FakeUtils::clearRecords() {
	mDtmfPlayed.clear();
	mCallsCreated.clear();
	mRichTextRequests = 0;
	mCallsWindowsOpened.clear();
	mChatsOpened.clear();
	emit recordsChanged();
}

int FakeLoginPage::getRegistrationState() const {
	return mRegistrationState;
}

void FakeLoginPage::setRegistrationState(int state) {
	if (state == mRegistrationState) return;
	mRegistrationState = state;
	emit registrationStateChanged();
}

QString FakeLoginPage::getErrorMessage() const {
	return mErrorMessage;
}

void FakeLoginPage::setErrorMessage(const QString &error) {
	if (error == mErrorMessage) return;
	mErrorMessage = error;
	emit errorMessageChanged(error);
}

void FakeLoginPage::login(const QString &username, const QString &password) {
	setErrorMessage(QString());
	mLogins.append(username + QLatin1Char('|') + password);
	emit loginsChanged();
}

void FakeLoginPage::reset() {
	mRegistrationState = 0;
	mErrorMessage.clear();
	mLogins.clear();
	emit loginsChanged();
}

QString EnglishTexts::translate(const char *, const char *sourceText, const char *, int) const {
	static const QHash<QString, QString> texts = {
	    {"combobox_with_value_accessible_name", "%1 actual value %2"},
	    {"open_popup_panel_accessible_name", "Open %1 popup"},
	    {"close_popup_panel_accessible_name", "Close %1 popup"},
	    {"show_accessible_name", "Show %1"},
	    {"hide_accessible_name", "Hide %1"},
	    {"textfield_custom_button_accessible_name", "%1 button on %2"},
	    {"textfield_error_message_cannot_be_empty", "can not be empty"},
	    {"textfield_error_message_unknown_format", "Unknown format"},
	    {"numpad_longpress_accessible_name", "%1 longpress %2"},
	    {"prefix_phone_number_accessible_name", "%1 prefix"},
	    {"number_phone_number_accessible_name", "%1 number"},
	    {"today", "Today"},
	    {"yesterday", "Yesterday"},
	    {"dialog_confirm", "Confirm"},
	    {"dialog_cancel", "Cancel"},
	    {"cancel", "Cancel"},
	    {"password", "Password"},
	    {"username", "Username"},
	    {"mandatory_field_accessible_name", "%1 mandatory"},
	    {"assistant_account_login", "Connection"},
	    {"assistant_forgotten_password", "Forgotten password ?"},
	    {"assistant_account_login_missing_username", "Please enter a username"},
	    {"assistant_account_login_missing_password", "Please enter a password"},
	    {"account_settings_dialog_invalid_password_title", "Authentication required"},
	    {"account_settings_dialog_invalid_password_message",
	     "Login failed for account %1. You can enter your password again or check your account settings."},
	    {"call_audio_incoming", "Incoming call"},
	    {"dialog_accept", "Accept"},
	    {"dialog_deny", "Decline"},
	    {"call_dialog_zrtp_validate_trust_title", "Security check"},
	    {"call_zrtp_sas_validation_skip", "Skip"},
	    {"call_dialog_zrtp_validate_trust_message",
	     "To ensure encryption, we need to authenticate your contact's device. Please exchange your codes:"},
	    {"call_dialog_zrtp_validate_trust_warning_message",
	     "To ensure encryption, we need to re-authenticate your contact's device. Exchange your codes:"},
	    {"call_dialog_zrtp_validate_trust_local_code_label", "Your code :"},
	    {"call_dialog_zrtp_validate_trust_remote_code_label", "Corresponding code :"},
	    {"call_dialog_zrtp_validate_trust_letters_do_not_match", "No match"},
	    {"call_dialog_zrtp_validate_trust_letters_do_not_match_text", "The provided code does not match."},
	    {"call_dialog_zrtp_security_alert_message", "The confidentiality of your call may be compromised!"},
	    {"call_action_hang_up", "Hang up"},
	    {"bottom_navigation_calls_label", "Calls"},
	    {"bottom_navigation_contacts_label", "Contacts"},
	    {"bottom_navigation_conversations_label", "Conversations"},
	    {"bottom_navigation_meetings_label", "Meetings"}};
	return texts.value(QString::fromUtf8(sourceText));
}

bool EnglishTexts::isEmpty() const {
	return false;
}

void setUpViewEngine(QQmlEngine *engine) {
	static bool registered = false;
	if (!registered) {
		registered = true;
		UiFoundation::registerFonts();
		qmlRegisterSingletonType<FakeSettings>("SettingsCpp", 1, 0, "SettingsCpp",
		                                       [](QQmlEngine *, QJSEngine *) -> QObject * { return new FakeSettings; });
		qmlRegisterSingletonType<FakeApp>("AppCpp", 1, 0, "AppCpp",
		                                  [](QQmlEngine *, QJSEngine *) -> QObject * { return new FakeApp; });
		qmlRegisterSingletonType<FakeUtils>("UtilsCpp", 1, 0, "UtilsCpp",
		                                    [](QQmlEngine *, QJSEngine *) -> QObject * { return new FakeUtils; });
		qmlRegisterSingletonType<Constants>("ConstantsCpp", 1, 0, "ConstantsCpp",
		                                    [](QQmlEngine *, QJSEngine *) -> QObject * { return new Constants; });
		qmlRegisterSingletonType<FakeLoginPage>(
		    "LoginPageCpp", 1, 0, "LoginPageCpp",
		    [](QQmlEngine *, QJSEngine *) -> QObject * { return new FakeLoginPage; });
		qmlRegisterType<CallbackHelper>("ViewFakes", 1, 0, "CallbackHelper");
		TessaronEnums::registerMetaTypes();
		QCoreApplication::installTranslator(new EnglishTexts(QCoreApplication::instance()));
	}
	engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
	engine->rootContext()->setContextProperty(QStringLiteral("applicationName"), QStringLiteral(APPLICATION_NAME));
	UiFoundation::install(engine, QString());
}
