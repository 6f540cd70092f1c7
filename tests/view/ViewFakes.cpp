#include "ViewFakes.hpp"

#include <QCoreApplication>
#include <QHash>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTimer>

#include "core/fps-counter/FPSCounter.hpp"
#include "core/proxy/VariantList.hpp"
#include "core/ui/UiFoundation.hpp"
#include "tool/Constants.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/native/DesktopTools.hpp"
#include "tool/ui/CallbackHelper.hpp"
#include "tool/ui/ScreenRatio.hpp"

// The shared ratio is set before the comparison, so it is applied even when this object already
// holds the same value. The signal comes last: a binding it wakes finds both the shared ratio and
// the member updated.
void FakeApp::setScreenRatio(float ratio) {
	ScreenRatio::set(ratio);
	if (ratio == mScreenRatio) return;
	mScreenRatio = ratio;
	emit screenRatioChanged();
}

QString FakeApp::getShortApplicationVersion() const {
	return QStringLiteral("0.1.0");
}

bool FakeSettings::getFirstLaunch() const {
	return mFirstLaunch;
}

void FakeSettings::setFirstLaunch(bool first) {
	if (first == mFirstLaunch) return;
	mFirstLaunch = first;
	emit firstLaunchChanged();
}

// -2 marks a tab that nobody has chosen since reset() and reads as 1; other values, -1 included,
// are returned as stored. The setter compares with the raw member, so after a reset setting 1
// still stores it and signals, though the getter answered 1 before as well.
int FakeSettings::getLastActiveTabIndex() const {
	return mLastActiveTabIndex == -2 ? 1 : mLastActiveTabIndex;
}

void FakeSettings::setLastActiveTabIndex(int index) {
	if (index == mLastActiveTabIndex) return;
	mLastActiveTabIndex = index;
	emit lastActiveTabIndexChanged();
}

// Brings the settings back to a first launch between tests. The members are written first and the
// signals sent afterwards, so a handler that reads a second setting does not meet a value from the
// previous test. Unlike the setters, this signals even where nothing changed.
void FakeSettings::reset() {
	mFirstLaunch = true;
	mLastActiveTabIndex = -2;
	mGoDirectlyToSipLogin = mHideCreateAccount = mHideThirdPartyAccount = false;
	mDisableChatFeature = mDisableMeetingsFeature = mDnd = false;
	mSipAccountDomain.clear();
	mSipAccountTransport = QStringLiteral("TLS");
	mMaxAccount = mShortcutCount = 0;
	mShortcuts.clear();
	emit disableChatFeatureChanged();
	emit disableMeetingsFeatureChanged();
	emit assistantHideCreateAccountChanged();
	emit assistantHideThirdPartyAccountChanged();
	emit assistantThirdPartySipAccountDomainChanged();
	emit assistantThirdPartySipAccountTransportChanged();
	emit dndChanged();
	emit maxAccountChanged();
	emit shortcutsChanged();
	emit firstLaunchChanged();
	emit lastActiveTabIndexChanged();
}

// Made at first use and not deleted here. QML and the C++ proxies must reach this same object, or
// a test's change would not show in the proxies.
FakeAccounts *FakeAccounts::instance() {
	static FakeAccounts *accounts = new FakeAccounts;
	return accounts;
}

// The proxy keeps no copy of the account state: its getters ask the shared object at each read, so
// the one changed signal only has to be passed on as both notifications. With this proxy as
// receiver, the connections end when QML destroys it.
FakeAccountProxy::FakeAccountProxy(QObject *parent) : QObject(parent) {
	auto accounts = FakeAccounts::instance();
	connect(accounts, &FakeAccounts::changed, this, &FakeAccountProxy::haveAccountChanged);
	connect(accounts, &FakeAccounts::changed, this, &FakeAccountProxy::initializedChanged);
}

bool FakeAccountProxy::isInitialized() const {
	return FakeAccounts::instance()->initialized();
}

bool FakeAccountProxy::haveAccount() const {
	return FakeAccounts::instance()->haveAccount();
}

// The shared state only knows whether there is an account, so the count is one or none.
int FakeAccountProxy::count() const {
	return haveAccount() ? 1 : 0;
}

FakeCodecs *FakeCodecs::instance() {
	static FakeCodecs *codecs = new FakeCodecs;
	return codecs;
}

// Rows are built by one lambda, run once shortly after construction and again at each change of
// the shared codec list.
FakePayloadTypeProxy::FakePayloadTypeProxy(QObject *parent) : QAbstractListModel(parent) {
	// Only the downloadable list has rows; it follows the test's choice.
	const auto update = [this]() {
		// The old row objects are deleted between the begin and end of the reset, which tells
		// attached views to drop what they hold about the rows. Outside that bracket a view could
		// still ask for a row whose object is gone.
		beginResetModel();
		qDeleteAll(mCodecs);
		mCodecs.clear();
		// The filter is tested as a bit, so a combination that includes Downloadable also gets the
		// rows, and a filter without it leaves the list empty. Each row object has the model as
		// parent and goes with it if no further update deletes it first.
		if (mFilterType & Downloadable)
			for (const QString &mimeType : FakeCodecs::instance()->downloadable())
				mCodecs.append(new FakeCodec(mimeType, this));
		endResetModel();
	};
	connect(FakeCodecs::instance(), &FakeCodecs::changed, this, update);
	// QML assigns a new object's properties after its constructor has run, so the filter is not
	// known yet. A zero timer puts the first fill off to the next turn of the event loop, and is
	// dropped if the model is destroyed before that.
	QTimer::singleShot(0, this, update);
}

int FakePayloadTypeProxy::rowCount(const QModelIndex &parent) const {
	// A flat list: a valid parent is one of its rows, and rows have no children.
	return parent.isValid() ? 0 : mCodecs.size();
}

QVariant FakePayloadTypeProxy::data(const QModelIndex &index, int role) const {
	// Another role or a row out of range gives an invalid variant. The row is handed out as a
	// plain QObject pointer, through which a delegate can read the codec's properties.
	if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= mCodecs.size()) return QVariant();
	return QVariant::fromValue<QObject *>(mCodecs.at(index.row()));
}

QHash<int, QByteArray> FakePayloadTypeProxy::roleNames() const {
	// Delegates reach the row's object by this name; it is tied to the one role that data()
	// answers.
	return {{Qt::DisplayRole, "$modelData"}};
}

// The value arrives a turn of the event loop later, so the caller has the object and can bind to
// it before valueChanged comes. The text is captured by copy because the reference may be gone by
// then. It is escaped before being wrapped: "a<b" becomes "<p>a&lt;b</p>".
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

// Each request is counted, repeated texts too, so a test can see how often a view asks. The answer
// has no parent, and JavaScript ownership lets the QML engine's garbage collector free it once
// nothing there refers to it.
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

// The address is ignored: every call gives a new lookup object, left to the QML engine to free.
// The name, avatar and security lookups below all end here, so a view gets the same kind of answer
// from each.
QObject *FakeUtils::findFriendByAddress(const QString &) {
	auto lookup = new FakeFriendLookup;
	QQmlEngine::setObjectOwnership(lookup, QQmlEngine::JavaScriptOwnership);
	return lookup;
}

QObject *FakeUtils::getDisplayName(const QString &address) {
	return findFriendByAddress(address);
}

QObject *FakeUtils::findAvatarByAddress(const QString &address) {
	return findFriendByAddress(address);
}

QObject *FakeUtils::getFriendSecurityLevel(const QString &address) {
	return findFriendByAddress(address);
}

QObject *FakeUtils::getFriendAddressSecurityLevel(const QString &address) {
	return findFriendByAddress(address);
}

// Takes the last match, since children are searched in the order they were added: when two
// siblings carry the name, the newer one is found. A null root or no match gives null.
QObject *ViewTools::findObject(QObject *root, const QString &name) const {
	QList<QObject *> found = root ? root->findChildren<QObject *>(name) : QList<QObject *>();
	return found.isEmpty() ? nullptr : found.last();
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

// The old error is cleared before the attempt is recorded. Otherwise a test that sets the same
// message after a second attempt would be stopped by the setter's comparison, and the view would
// get no signal.
void FakeLoginPage::login(const QString &username, const QString &password) {
	setErrorMessage(QString());
	mLogins.append(username + QLatin1Char('|') + password);
	emit loginsChanged();
}

// The fields are joined in argument order and empty ones keep their place, so an entry always has
// seven separators of its own. User "bob", password "pw", domain "home" and transport 1, with the
// rest empty, give "bob|pw||home|1|||".
void FakeLoginPage::login(const QString &username,
                          const QString &password,
                          const QString &displayName,
                          const QString &domain,
                          int transportType,
                          const QString &registrarUri,
                          const QString &outboundProxyAddress,
                          const QString &connectionId) {
	setErrorMessage(QString());
	mLogins.append(QStringList{username, password, displayName, domain, QString::number(transportType), registrarUri,
	                           outboundProxyAddress, connectionId}
	                   .join(QLatin1Char('|')));
	emit loginsChanged();
}

// Registration, code, resend and cancel requests go into one list, so a test can check their order
// as well as their content.
void FakeRegisterPage::registerNewAccount(const QString &username,
                                          const QString &password,
                                          const QString &email,
                                          const QString &countryCallingCode,
                                          const QString &phoneNumber) {
	mRequests.append(QStringList{username, password, email, countryCallingCode, phoneNumber}.join(QLatin1Char('|')));
	emit requestsChanged();
}

// The entry starts with the code itself, whereas a resend starts with the word "resend": code 1234
// sent by email begins "1234|email|".
void FakeRegisterPage::linkNewAccountUsingCode(const QString &code, bool registerWithEmail, const QString &sipAddress) {
	mRequests.append(QStringList{code, registerWithEmail ? "email" : "phone", sipAddress}.join(QLatin1Char('|')));
	emit requestsChanged();
}

void FakeRegisterPage::resendCode(bool registerWithEmail, const QString &address, const QString &sipAddress) {
	mRequests.append(
	    QStringList{"resend", registerWithEmail ? "email" : "phone", address, sipAddress}.join(QLatin1Char('|')));
	emit requestsChanged();
}

void FakeRegisterPage::cancelRegistration() {
	mRequests.append(QStringLiteral("cancel"));
	emit requestsChanged();
}

void FakeRegisterPage::reset() {
	mRequests.clear();
	emit requestsChanged();
}

void FakeLoginPage::reset() {
	mBadIds = false;
	emit reasonChanged();
	mRegistrationState = 0;
	mErrorMessage.clear();
	mLogins.clear();
	emit loginsChanged();
}

// Looks up by text id alone; context, disambiguation and plural count play no part. Markers such
// as %1 stay in the result for the caller to fill in. The table is built once, at the first call.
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
	    {"assistant_account_login_missing_domain", "Please enter a domain"},
	    {"fps_counter", "%1 FPS"},
	    {"help_about_title", "About %1"},
	    {"welcome_page_subtitle", "on %1"},
	    {"quit_app_question", "Quit %1 ?"},
	    {"information_popup_connexion_succeed_message", "You are logged in, in %1 mode"},
	    {"confirm_register_title", "Register | Confirm your %1"},
	    {"assistant_account_creation_confirmation_explanation",
	     "We have sent you a verification code to your %1 %2<br> Please enter it below"},
	    {"help_about_privacy_policy_subtitle", "What information does %1 collect and use"},
	    {"help_about_contribute_translations_title", "Contribute to the translation of %1"},
	    {"manage_account_e2e_encrypted_mode_interoperable_summary",
	     "This mode allows you to benefit from all the features of %1, while remaining interoperable with any other "
	     "SIP service."},
	    {"assistant_dialog_cgu_and_privacy_policy_message", "I accept the %1 and the %2"},
	    {"email", "Email"},
	    {"phone_number", "Phone number"},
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
	// An id that is not in the table gives a null string, which Qt takes as no translation: it
	// tries the next translator and finally shows the id itself. A text a view needs but the table
	// lacks is thus visible as its raw id.
	return texts.value(QString::fromUtf8(sourceText));
}

// A QTranslator without a loaded file counts as empty, and Qt then announces no language change
// when it is installed. The texts here come from code, so it has to say otherwise.
bool EnglishTexts::isEmpty() const {
	return false;
}

// Call it for an engine before loading a view into it: the first part runs once per process, the
// rest for every engine.
void setUpViewEngine(QQmlEngine *engine) {
	static bool registered = false;
	// Type registrations and the translator belong to the process, not to an engine. Without this
	// guard each further engine would register the types again and stack another translator.
	if (!registered) {
		registered = true;
		UiFoundation::registerFonts();
		// The factory runs when an engine first needs the singleton, and that engine owns the
		// result. The fake takes the module and type name the views import, so their QML needs no
		// change for the test.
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
		qmlRegisterSingletonType<FakeRegisterPage>(
		    "RegisterPageCpp", 1, 0, "RegisterPageCpp",
		    [](QQmlEngine *, QJSEngine *) -> QObject * { return new FakeRegisterPage; });
		DesktopTools::registerQmlSingleton();
		// Registered as an existing instance, not through a factory: a factory's new object would
		// not be the one FakeAccountProxy listens to.
		qmlRegisterSingletonInstance<FakeAccounts>("ViewFakes", 1, 0, "FakeAccounts", FakeAccounts::instance());
		qmlRegisterSingletonType<ViewTools>("ViewFakes", 1, 0, "ViewTools",
		                                    [](QQmlEngine *, QJSEngine *) -> QObject * { return new ViewTools; });
		// Goes into the application's own module name, so a view that creates an AccountProxy gets
		// the fake.
		qmlRegisterType<FakeAccountProxy>("Tessaron", 1, 0, "AccountProxy");
		qmlRegisterSingletonInstance<FakeCodecs>("ViewFakes", 1, 0, "FakeCodecs", FakeCodecs::instance());
		qmlRegisterType<FakePayloadTypeProxy>("Tessaron", 1, 0, "PayloadTypeProxy");
		qmlRegisterType<FPSCounter>("Tessaron", 1, 0, "FPSCounter");
		qmlRegisterType<VariantList>("Tessaron", 1, 0, "VariantList");
		qmlRegisterType<CallbackHelper>("ViewFakes", 1, 0, "CallbackHelper");
		TessaronEnums::registerMetaTypes();
		// The application object becomes the translator's parent and frees it, so it must exist
		// before the first call of this function.
		QCoreApplication::installTranslator(new EnglishTexts(QCoreApplication::instance()));
	}
	engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
	// Context properties belong to one engine's root context, hence outside the guard. Set before
	// a view loads, they are there when its bindings are first evaluated.
	engine->rootContext()->setContextProperty(QStringLiteral("applicationName"), QStringLiteral(APPLICATION_NAME));
	engine->rootContext()->setContextProperty(QStringLiteral("applicationLicence"), QStringLiteral("GPLv3"));
	engine->rootContext()->setContextProperty(QStringLiteral("applicationLicenceUrl"),
	                                          QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html"));
	engine->rootContext()->setContextProperty(QStringLiteral("applicationVendor"), QStringLiteral("Vantebrook"));
	engine->rootContext()->setContextProperty(QStringLiteral("copyrightRangeDate"), QStringLiteral("2010-2026"));
	UiFoundation::install(engine, QString());
}
