// The settings pages in the whole program over a started engine: the application settings opened from the menu with
// their families, the question on leaving with unsaved edits (back, or quitting), edits left behind dropped at the next
// opening, the keys written to the configuration file (video turned on with its switch, the camera row then reachable
// and naming the camera in use), the call forward's check and a text saved right after typing, the account parameters'
// checks and the engine's refusals, the LDAP and CardDAV forms (the address book synchronised with a CardDAV server),
// remote provisioning asked before it is applied, the codec switches saved with the settings (audio and video), the
// troubleshooting page's upload to a stub server, and a picture of every page.
#include "ProgramViews.hpp"
#include "TestApplication.hpp"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtQuickTest/quicktest.h>

#include "core/setting/SettingsCore.hpp"
#include "model/setting/SettingsModel.hpp"
#include "radicale.hh"
#include "secret-service.hh"
#include "stub-server.hh"
#include "tool/path/Paths.hpp"

#include <tessaron/account.hh>
#include <tessaron/core.hh>
#include <tessaron/ldap.hh>
#include <tessaron/payload-type.hh>

using accounts::inEngine;
using views::child;

class SettingsPagesTest : public QObject {
	Q_OBJECT
public:
	explicit SettingsPagesTest(QSharedPointer<App> app) : mApp(app) {}

private:
	QQuickWindow *window() const {
		return mApp->getMainWindow();
	}
	SettingsCore *settings() const {
		return mApp->getSettings().get();
	}
	QQuickItem *mainLayout() const {
		QQuickItem *loader = child(window(), "mainPage");
		return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
	}
	// The contextual page over the tabs (settings, account settings, help), if one is open.
	QQuickItem *page(const char *name) const {
		QQuickItem *stack = child(window(), "mainStackView");
		QQuickItem *top = stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
		return top && top->objectName() == QLatin1String(name) ? top : nullptr;
	}
	// The section on top of a page's right panel.
	static QQuickItem *section(QQuickItem *page) {
		QQuickItem *stack = page ? child(page, "rightPanelStackView") : nullptr;
		return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
	}
	// Clicks once the layouts have placed the items (a new section is laid out at the next polish).
	void click(QQuickItem *item) {
		QVERIFY(QQuickTest::qWaitForPolish(window()));
		views::click(window(), item);
	}
	// The switch of a settings row.
	static QQuickItem *switchOf(QQuickItem *row) {
		if (!row) return nullptr;
		for (QQuickItem *item : row->childItems()) {
			if (item->inherits("QQuickSwitch")) return item;
			if (auto found = switchOf(item)) return found;
		}
		return nullptr;
	}
	void toggle(QQuickItem *section, const char *row) {
		QQuickItem *button = switchOf(child(section, row));
		QVERIFY2(button, row);
		click(button);
	}
	static QQuickItem *field(QQuickItem *section, const char *row) {
		return child(child(section, row), "textField");
	}
	// Replaces a field's text by typing it, ended with Return unless `pending` (left for the pause in typing).
	void type(QQuickItem *section, const char *row, const QString &text, bool pending = false) {
		QQuickItem *input = field(section, row);
		QVERIFY2(input, row);
		views::bringIntoView(input);
		input->forceActiveFocus();
		QTRY_VERIFY(input->hasActiveFocus());
		QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
		QTest::keyClick(window(), Qt::Key_Delete);
		for (const QChar c : text)
			QTest::keyClick(window(), c.toLatin1());
		if (!pending) QTest::keyClick(window(), Qt::Key_Return);
	}
	static QString errorOf(QQuickItem *section, const char *row) {
		return child(section, row)->property("errorMessage").toString();
	}
	// The texts of the toasts shown now.
	QStringList toasts() const {
		return views::toasts(window());
	}
	bool toastShown(const QString &text) const {
		return views::toastShown(window(), text);
	}
	void clearToasts() {
		for (QObject *object : window()->findChildren<QObject *>())
			if (object->metaObject()->indexOfProperty("isSuccess") >= 0 &&
			    object->metaObject()->indexOfProperty("description") >= 0)
				QMetaObject::invokeMethod(object, "close");
		QTRY_VERIFY(toasts().isEmpty());
	}
	QObject *confirmation() const {
		QObject *popup = window()->findChild<QObject *>("confirmationPopup");
		return popup && popup->property("opened").toBool() ? popup : nullptr;
	}
	void answer(bool confirm) {
		views::answer(window(), confirm);
	}
	// Answers the open confirmation that asks this (another may follow it at once).
	void answer(const QString &question, bool confirm) {
		QObject *popup = nullptr;
		QTRY_VERIFY2((popup = confirmation()) && popup->property("text").toString() == question,
		             qPrintable(popup ? popup->property("text").toString() : QString("no question")));
		click(views::answerButton(popup, confirm));
		QTRY_VERIFY(confirmation() != popup);
	}
	void openFromMenu(const char *entry) {
		click(child(window(), "settingsMenuButton"));
		QQuickItem *item = nullptr;
		QTRY_VERIFY((item = child(window(), entry)) && item->isVisible());
		click(item);
	}
	void showFamily(QQuickItem *page, const QString &layout) {
		QQuickItem *entry = child(page, qPrintable("family_" + layout));
		QVERIFY2(entry && entry->isVisible(), qPrintable(layout));
		click(entry);
		QTRY_VERIFY(section(page) &&
		            section(page)->property("titleText").toString() == entry->property("titleText").toString());
	}
	// A key of the configuration file as the program last wrote it.
	static QVariant configValue(const QString &group, const QString &key) {
		QSettings file(Paths::getConfigFilePath(), QSettings::IniFormat);
		return file.value(group + "/" + key);
	}
	void screenshot(const QString &name) {
		QTest::qWait(0);
		views::screenshot(window(), name);
	}

	// Whether the engine offers the audio (or video) codec.
	static bool engineOffers(const QString &mimeType, bool video = false) {
		return inEngine([&] {
			const auto core = accounts::engineCore();
			for (const auto &codec : video ? core->getVideoPayloadTypes() : core->getAudioPayloadTypes())
				if (QString::fromStdString(codec->getMimeType()) == mimeType) return codec->enabled();
			return false;
		});
	}
	// The rows of one of the advanced section's codec lists.
	static QStringList codecRows(QQuickItem *advanced, const char *list) {
		QStringList rows;
		QQuickItem *column = child(advanced, list);
		for (QQuickItem *item : column ? column->childItems() : QList<QQuickItem *>())
			if (item->objectName().startsWith("codec_")) rows << item->objectName().mid(6);
		return rows;
	}
	static bool switchOn(QQuickItem *advanced, const QString &codec) {
		return switchOf(child(advanced, qPrintable("codec_" + codec)))->property("checked").toBool();
	}
	void openAdvanced(QQuickItem *&settingsPage) {
		QMetaObject::invokeMethod(mainLayout(), "openSettings", Q_ARG(QVariant, 7));
		settingsPage = nullptr;
		QTRY_VERIFY_WITH_TIMEOUT((settingsPage = page("settingsPage")), 5000);
		QTRY_VERIFY_WITH_TIMEOUT(section(settingsPage) && section(settingsPage)->objectName() == "advancedSettings",
		                         5000);
		QTRY_VERIFY(codecRows(section(settingsPage), "audioCodecs").contains("PCMA"));
	}
	void leaveAnswering(QQuickItem *settingsPage, bool save) {
		click(child(settingsPage, "settingsPageBackButton"));
		answer(save);
		QTRY_VERIFY(!page("settingsPage"));
	}

	QSharedPointer<App> mApp;

private slots:
	void initTestCase() {
		views::startProgram(mApp, {1700, 1000});
		if (QTest::currentTestFailed()) return;
		views::waitForMainPage(window());
	}

	// Each case starts on the tabs, whatever the one before left open.
	void init() {
		if (mainLayout() && mainLayout()->property("contextualMenuOpenedComponent").value<QObject *>())
			QMetaObject::invokeMethod(mainLayout(), "closeContextualMenuComponent");
	}

	void familiesAndTheirPictures() {
		openFromMenu("settingsButton");
		QQuickItem *settingsPage = nullptr;
		QTRY_VERIFY((settingsPage = page("settingsPage")));
		QTRY_VERIFY(section(settingsPage) && section(settingsPage)->objectName() == "callSettings");
		QVERIFY(child(settingsPage, "family_CallSettingsLayout")->property("isSelected").toBool());
		// No settings page offers the file encryption switch.
		QVERIFY(!child(settingsPage, "family_SecuritySettingsLayout"));
		// No ringing device chosen: the box shows the one that rings, the speaker.
		QTRY_VERIFY(!child(section(settingsPage), "ringerDeviceCBox")->property("currentText").toString().isEmpty());
		screenshot("settings-calls");
		for (const char *layout :
		     {"CallForwardSettingsLayout", "ChatSettingsLayout", "ContactsSettingsLayout", "MeetingsSettingsLayout",
		      "DisplaySettingsLayout", "NetworkSettingsLayout", "AdvancedSettingsLayout"}) {
			// Meetings need a meeting server on the default account, which this one has not.
			if (!child(settingsPage, qPrintable(QString("family_") + layout))->isVisible()) continue;
			showFamily(settingsPage, layout);
			screenshot(QString("settings-%1").arg(layout));
		}
		// Nothing edited: back closes the page without a question.
		click(child(settingsPage, "settingsPageBackButton"));
		QTRY_VERIFY(!page("settingsPage"));
		QVERIFY(!confirmation());
	}

	void leavingAsksAndSavesOrDiscards() {
		const bool ipv6 = settings()->getIpv6Enabled();
		openFromMenu("settingsButton");
		QQuickItem *settingsPage = nullptr;
		QTRY_VERIFY((settingsPage = page("settingsPage")));
		showFamily(settingsPage, "NetworkSettingsLayout");
		toggle(section(settingsPage), "ipv6Switch");
		QTRY_COMPARE(settings()->getIpv6Enabled(), !ipv6);
		QVERIFY(!settings()->isSaved());

		// Escape keeps the page, its family and the edit.
		click(child(settingsPage, "settingsPageBackButton"));
		QTRY_VERIFY(confirmation());
		QTest::keyClick(window(), Qt::Key_Escape);
		QTRY_VERIFY(!confirmation());
		QCOMPARE(page("settingsPage"), settingsPage);
		QCOMPARE(section(settingsPage)->objectName(), "networkSettings");
		QCOMPARE(settings()->getIpv6Enabled(), !ipv6);

		// "Do not save": the stored value comes back and nothing is left unsaved, with no "saved" toast.
		clearToasts();
		click(child(settingsPage, "settingsPageBackButton"));
		answer(false);
		QTRY_VERIFY(!page("settingsPage"));
		QTRY_COMPARE(settings()->getIpv6Enabled(), ipv6);
		QTRY_VERIFY(settings()->isSaved());

		// Edits left behind through the tab bar are dropped when the page opens again, without a toast.
		openFromMenu("settingsButton");
		QTRY_VERIFY((settingsPage = page("settingsPage")));
		showFamily(settingsPage, "NetworkSettingsLayout");
		toggle(section(settingsPage), "ipv6Switch");
		QTRY_VERIFY(!settings()->isSaved());
		child(window(), "tabbar")->setProperty("currentIndex", 1);
		QTRY_VERIFY(!page("settingsPage"));
		QVERIFY(!settings()->isSaved());
		openFromMenu("settingsButton");
		QTRY_VERIFY((settingsPage = page("settingsPage")));
		QTRY_VERIFY(settings()->isSaved());
		QCOMPARE(settings()->getIpv6Enabled(), ipv6);
		QVERIFY2(toasts().isEmpty(), qPrintable(toasts().join('\n')));

		// "Save" in the question writes the edit to the configuration file and announces it.
		QVERIFY(settings()->getEchoCancellationEnabled());
		toggle(section(settingsPage), "echoCancellerSwitch");
		QTRY_VERIFY(!settings()->getEchoCancellationEnabled());
		click(child(settingsPage, "settingsPageBackButton"));
		answer(true);
		QTRY_VERIFY(!page("settingsPage"));
		QTRY_VERIFY(settings()->isSaved());
		QTRY_VERIFY(toastShown("Changes have been saved"));
		QTRY_COMPARE(configValue("sound", "echocancellation").toString(), "0");
	}

	// Quit from the menu over the settings: an edit pending there is asked about first, as the back arrow asks, and
	// Save writes it before the program quits; without one the program quits at once.
	void quittingAsksAboutPendingSettings() {
		QQmlApplicationEngine *engine = mApp->getEngine();
		// The program's quit is heard here, not obeyed.
		QObject::disconnect(engine, &QQmlEngine::quit, QCoreApplication::instance(), nullptr);
		const auto obeyAgain = qScopeGuard([engine] {
			QObject::connect(engine, &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
			                 Qt::QueuedConnection);
		});
		QSignalSpy quits(engine, &QQmlEngine::quit);
		const bool echo = settings()->getEchoCancellationEnabled();
		for (const bool pending : {false, true}) {
			QTRY_VERIFY_WITH_TIMEOUT(toasts().isEmpty(), 10000);
			openFromMenu("settingsButton");
			QQuickItem *settingsPage = nullptr;
			QTRY_VERIFY((settingsPage = page("settingsPage")));
			QTRY_VERIFY(section(settingsPage) && section(settingsPage)->objectName() == "callSettings");
			if (pending) {
				toggle(section(settingsPage), "echoCancellerSwitch");
				QTRY_VERIFY(!settings()->isSaved());
			}
			quits.clear();
			openFromMenu("quitButton");
			answer("Quit Orvane ?", true);
			if (pending) {
				QVERIFY(quits.isEmpty());
				answer("You have unsaved changes. If you leave this page, your changes will be lost. Do you want to "
				       "save your changes before continuing?",
				       true);
			}
			QTRY_COMPARE(quits.count(), 1);
			QVERIFY(!confirmation());
		}
		QTRY_VERIFY(settings()->isSaved());
		QTRY_COMPARE(configValue("sound", "echocancellation").toString(), echo ? "0" : "1");
		settings()->setEchoCancellationEnabled(echo);
		settings()->save();
		QTRY_VERIFY(settings()->isSaved());
	}

	void sectionsWriteTheirKeys() {
		// The toast of the last save, in the window's corner, would take the clicks meant for the switches under it.
		QTRY_VERIFY_WITH_TIMEOUT(views::toasts(window()).isEmpty(), 10000);
		QMetaObject::invokeMethod(mainLayout(), "openSettings", Q_ARG(QVariant, 2));
		QQuickItem *settingsPage = nullptr;
		QTRY_VERIFY((settingsPage = page("settingsPage")));
		QTRY_VERIFY(section(settingsPage) && section(settingsPage)->objectName() == "chatSettings");
		toggle(section(settingsPage), "displayContentSwitch");
		showFamily(settingsPage, "CallSettingsLayout");
		toggle(section(settingsPage), "autoRecordSwitch");
		// Video, off by default, is turned on here: the camera choice comes with it.
		QVERIFY(!settings()->getVideoEnabled());
		QQuickItem *cameras = child(section(settingsPage), "videoDevicesCbox");
		QQuickItem *cameraSection = child(section(settingsPage), "cameraSection");
		QVERIFY(!cameras->isEnabled() && cameraSection->opacity() == 0);
		toggle(section(settingsPage), "videoSwitch");
		QTRY_VERIFY(settings()->getVideoEnabled());
		QTRY_VERIFY(cameras->isVisible() && cameras->isEnabled() && cameraSection->opacity() == 1);
		// The page holds it: scrolled down, the camera row shows whole and names the camera the engine uses while
		// none is chosen.
		QQuickItem *scroll = child(section(settingsPage), "settingsScrollView");
		const auto content = scroll->property("contentItem").value<QQuickItem *>();
		const auto rowShown = [&] {
			// Measured where the layouts have placed it.
			if (QQuickTest::qIsPolishScheduled(window())) return false;
			views::bringIntoView(cameras);
			if (QQuickTest::qIsPolishScheduled(window())) return false;
			const qreal bottom = cameras->mapToItem(content, QPointF(0, cameras->height())).y();
			const qreal seen = scroll->property("contentY").toReal() + scroll->height();
			return bottom <= scroll->property("contentHeight").toReal() && bottom <= seen;
		};
		QTRY_VERIFY2(rowShown(), qPrintable(QString("row down to %1 of %2")
		                                        .arg(cameras->mapToItem(content, QPointF(0, cameras->height())).y())
		                                        .arg(scroll->property("contentHeight").toReal())));
		const QString inUse =
		    inEngine([] { return QString::fromStdString(accounts::engineCore()->getDefaultVideoDevice()); });
		QVERIFY(!inUse.isEmpty());
		QTRY_COMPARE(cameras->property("currentText").toString(), inUse);
		screenshot("settings-calls-camera");
		showFamily(settingsPage, "AdvancedSettingsLayout");
		toggle(section(settingsPage), "hideFpsSwitch");
		QTRY_VERIFY(!settings()->getHideFps());
		click(child(section(settingsPage), "settingsSaveButton"));
		QTRY_VERIFY(settings()->isSaved());
		QTRY_COMPARE(configValue("ui", "display_notification_content").toString(), "0");
		QCOMPARE(configValue("ui", "automatically_record_calls").toString(), "1");
		QCOMPARE(configValue("ui", "hide_fps").toString(), "0");
		QCOMPARE(configValue("video", "capture").toString(), "1");
		QCOMPARE(configValue("video", "display").toString(), "1");
		click(child(settingsPage, "settingsPageBackButton"));
		QTRY_VERIFY(!page("settingsPage"));
	}

	void callForwardChecksAndSavesTheTypedAddress() {
		QMetaObject::invokeMethod(mainLayout(), "openSettings", Q_ARG(QVariant, 1));
		QQuickItem *settingsPage = nullptr;
		QTRY_VERIFY((settingsPage = page("settingsPage")));
		QTRY_VERIFY(section(settingsPage) && section(settingsPage)->objectName() == "callForwardSettings");
		QQuickItem *forward = section(settingsPage);
		QVERIFY(child(settingsPage, "family_CallForwardSettingsLayout")->property("isSelected").toBool());
		toggle(forward, "forwardSwitch");
		QTRY_COMPARE(settings()->getCallForwardToAddress(), "voicemail");
		child(forward, "forwardDestination")->setProperty("currentIndex", 1);
		QTRY_COMPARE(settings()->getCallForwardToAddress(), "");
		clearToasts();
		click(child(forward, "settingsSaveButton"));
		QTRY_VERIFY(toastShown("A number or SIP address is mandatory"));
		QVERIFY(!settings()->isSaved());

		// Save right after the last keystroke still takes the typed address.
		type(forward, "sipInputField", "sip:bob@test.local", true);
		click(child(forward, "settingsSaveButton"));
		QTRY_VERIFY(settings()->isSaved());
		QCOMPARE(settings()->getCallForwardToAddress(), "sip:bob@test.local");
		QTRY_COMPARE(configValue("ui", "call_forward_to_address").toString(), "sip:bob@test.local");
		screenshot("settings-call-forward-address");
		click(child(settingsPage, "settingsPageBackButton"));
		QTRY_VERIFY(!page("settingsPage"));
	}

	void remoteProvisioningAsksFirst() {
		QMetaObject::invokeMethod(mainLayout(), "openSettings", Q_ARG(QVariant, 7));
		QQuickItem *settingsPage = nullptr;
		QTRY_VERIFY((settingsPage = page("settingsPage")));
		QTRY_VERIFY(section(settingsPage) && section(settingsPage)->objectName() == "advancedSettings");
		QQuickItem *advanced = section(settingsPage);
		clearToasts();
		click(child(advanced, "downloadApplyButton"));
		QTRY_VERIFY(toastShown("Invalid url format"));
		QVERIFY(!confirmation());

		type(advanced, "remoteProvisioningField", "http://127.0.0.1:1/remote.xml");
		click(child(advanced, "downloadApplyButton"));
		QTRY_VERIFY(confirmation());
		QVERIFY(confirmation()->property("text").toString().contains("http://127.0.0.1:1/remote.xml"));
		QVERIFY(!confirmation()->property("details").toString().isEmpty());
		answer(false);
		// Refused: the program goes on as it was, on the same page.
		QCOMPARE(page("settingsPage"), settingsPage);
		QVERIFY(mApp->getCoreStarted());
		click(child(settingsPage, "settingsPageBackButton"));
		QTRY_VERIFY(!page("settingsPage"));
	}

	void codecSwitchesAreSavedWithTheSettings() {
		QQuickItem *settingsPage = nullptr;
		openAdvanced(settingsPage);
		QVERIFY(settingsPage);
		QQuickItem *advanced = section(settingsPage);
		// Each list has its own kind: the audio codecs, the video codecs, and none to install (the engine carries
		// H.264).
		QVERIFY(codecRows(advanced, "audioCodecs").contains("PCMU"));
		QCOMPARE(codecRows(advanced, "videoCodecs"), QStringList({"VP8", "H264"}));
		QVERIFY(codecRows(advanced, "downloadableCodecs").isEmpty());
		QVERIFY(!codecRows(advanced, "audioCodecs").contains("H264"));
		QVERIFY(switchOn(advanced, "PCMA") && engineOffers("PCMA"));

		// A switch turned off stays so while another family is shown, and the leave question's Save hands it to
		// the engine although the page is gone before the settings' save completes.
		toggle(advanced, "codec_PCMA");
		QTRY_VERIFY(!settings()->isSaved());
		showFamily(settingsPage, "NetworkSettingsLayout");
		showFamily(settingsPage, "AdvancedSettingsLayout");
		advanced = section(settingsPage);
		QTRY_VERIFY(codecRows(advanced, "audioCodecs").contains("PCMA"));
		QVERIFY(!switchOn(advanced, "PCMA"));
		QVERIFY(engineOffers("PCMA"));
		leaveAnswering(settingsPage, true);
		QTRY_VERIFY(!engineOffers("PCMA"));
		QTRY_VERIFY(settings()->isSaved());

		// The section's own Save, announced; "Do not save" leaves the engine as it was.
		openAdvanced(settingsPage);
		QVERIFY(settingsPage);
		advanced = section(settingsPage);
		QVERIFY(!switchOn(advanced, "PCMA"));
		toggle(advanced, "codec_PCMA");
		clearToasts();
		click(child(advanced, "settingsSaveButton"));
		QTRY_VERIFY(engineOffers("PCMA"));
		QTRY_VERIFY(toastShown("Changes have been saved"));
		toggle(advanced, "codec_PCMA");
		QTRY_VERIFY(!settings()->isSaved());
		leaveAnswering(settingsPage, false);
		QTRY_VERIFY(settings()->isSaved());
		QVERIFY(engineOffers("PCMA"));

		// A video codec switches the same way: H.264 off reaches the engine once saved.
		openAdvanced(settingsPage);
		QVERIFY(settingsPage);
		advanced = section(settingsPage);
		QVERIFY(switchOn(advanced, "H264") && engineOffers("H264", true));
		toggle(advanced, "codec_H264");
		QTRY_VERIFY(!settings()->isSaved());
		QVERIFY(engineOffers("H264", true));
		click(child(advanced, "settingsSaveButton"));
		QTRY_VERIFY(!engineOffers("H264", true));
		QVERIFY(!switchOn(advanced, "H264"));
		// Nothing of the codecs is left unsaved: back closes the page without a question.
		QTRY_VERIFY(settings()->isSaved());
		click(child(settingsPage, "settingsPageBackButton"));
		QTRY_VERIFY(!page("settingsPage"));
		QVERIFY(!confirmation());
	}

	void accountParametersAreCheckedThenSaved() {
		openFromMenu("accountButton");
		QQuickItem *accountPage = nullptr;
		QTRY_VERIFY((accountPage = page("accountSettingsPage")));
		QTRY_VERIFY(section(accountPage) && section(accountPage)->objectName() == "accountGeneralSettings");
		QCOMPARE(child(section(accountPage), "sipAddress")->property("text").toString(), "sip:alice@test.local");
		screenshot("account-settings-general");
		showFamily(accountPage, "AccountSettingsParametersLayout");
		QQuickItem *parameters = section(accountPage);
		QObject *core = accountPage->property("account").value<QObject *>()->property("core").value<QObject *>();
		QVERIFY(core);
		// The address that turns the meetings on says so.
		QCOMPARE(child(parameters, "audioVideoConfUriField")->property("title").toString(),
		         "Meeting server URI (turns the Meetings tab on)");
		screenshot("account-settings-parameters");

		type(parameters, "mwiServerAddressField", "sip:mwi@test.local.");
		QTRY_COMPARE(errorOf(parameters, "mwiServerAddressField"), "Unknown format");
		QCOMPARE(core->property("mwiServerAddress").toString(), "");
		const int expire = core->property("expire").toInt();
		struct Case {
			const char *text;
			const char *error;
		};
		for (const Case &refused :
		     {Case{"", "can not be empty"}, Case{"0x10", "Unknown format"}, Case{"1e3", "Unknown format"},
		      Case{"Infinity", "Unknown format"}, Case{"12.5", "Unknown format"}, Case{"0", "Unknown format"},
		      Case{"99999999999", "Unknown format"}}) {
			type(parameters, "expireField", refused.text);
			QTRY_COMPARE(errorOf(parameters, "expireField"), refused.error);
			QCOMPARE(core->property("expire").toInt(), expire);
		}
		type(parameters, "expireField", "1800");
		QTRY_COMPARE(core->property("expire").toInt(), 1800);
		QVERIFY(!core->property("isSaved").toBool());

		// Leaving asks; Escape keeps the page.
		click(child(accountPage, "settingsPageBackButton"));
		QTRY_VERIFY(confirmation());
		QTest::keyClick(window(), Qt::Key_Escape);
		QTRY_VERIFY(!confirmation());

		// A registrar the engine refuses is reported and keeps the page unsaved with the text to correct; once
		// corrected, the save is announced and the rest was written.
		const QString registrar = core->property("registrarUri").toString();
		type(parameters, "registrarUriField", "sip:<>");
		QTRY_COMPARE(core->property("registrarUri").toString(), "sip:<>");
		clearToasts();
		click(child(parameters, "settingsSaveButton"));
		QTRY_VERIFY2(toastShown("Unable to set server address, failed creating address from sip:&lt;&gt;"),
		             qPrintable(toasts().join('\n')));
		QVERIFY(!core->property("isSaved").toBool());
		QCOMPARE(field(parameters, "registrarUriField")->property("text").toString(), "sip:<>");
		type(parameters, "registrarUriField", registrar);
		click(child(parameters, "settingsSaveButton"));
		QTRY_VERIFY(toastShown("Changes saved"));
		QTRY_VERIFY(core->property("isSaved").toBool());
		QCOMPARE(core->property("expire").toInt(), 1800);
		click(child(accountPage, "settingsPageBackButton"));
		QTRY_VERIFY(!page("accountSettingsPage"));
	}

	// The relay's fields: a server URI with parameters is refused with the form to use; a TURN server, its user
	// and its password are saved, the password for the keyring: this desktop's must first be unlocked, and the
	// person dismisses its prompt, which the page says in one plain sentence under the password, and in the
	// password's placeholder; the file keeps it.
	void turnFieldsKeepThePasswordWhereTheySay() {
		QTemporaryDir services;
		test::SecretService keyring(services.path().toStdString(), test::SecretService::Mode::Locked, {},
		                            test::SecretService::PromptAnswer{false, std::chrono::seconds(0)});
		QVERIFY2(keyring.isRunning(), keyring.log().c_str());
		openFromMenu("accountButton");
		QQuickItem *accountPage = nullptr;
		QTRY_VERIFY((accountPage = page("accountSettingsPage")));
		showFamily(accountPage, "AccountSettingsParametersLayout");
		QQuickItem *parameters = section(accountPage);
		QObject *core = accountPage->property("account").value<QObject *>()->property("core").value<QObject *>();
		QVERIFY(core);
		// No TURN user yet: no password is kept, and nothing is said of the keyring.
		QVERIFY(!child(parameters, "keyringErrorText")->isVisible());

		clearToasts();
		type(parameters, "turnServerField", "turns:relay.test.local?transport=tcp");
		QTRY_COMPARE(core->property("turnServer").toString(), "turns:relay.test.local?transport=tcp");
		click(child(parameters, "settingsSaveButton"));
		QTRY_VERIFY2(toastShown("Unable to set the TURN server turns:relay.test.local?transport=tcp: write "
		                        "turn:host[:port] (UDP) or turns:host[:port] (TLS), without parameters such as "
		                        "?transport= (the scheme chooses the transport)"),
		             qPrintable(toasts().join('\n')));
		QVERIFY(!core->property("isSaved").toBool());

		const QString password = "relay-secret";
		type(parameters, "turnServerField", "turns:relay.test.local:443");
		type(parameters, "turnUsernameField", "alice-relay");
		type(parameters, "turnPasswordField", password);
		QTRY_COMPARE(core->property("turnPassword").toString(), password);
		click(child(parameters, "settingsSaveButton"));
		QTRY_VERIFY(toastShown("Changes saved"));
		QTRY_COMPARE(field(parameters, "turnPasswordField")->property("text").toString(), "");
		QCOMPARE(field(parameters, "turnServerField")->property("text").toString(), "turns:relay.test.local:443");
		QVERIFY(core->property("turnPasswordKnown").toBool());
		QQuickItem *sentence = child(parameters, "keyringErrorText");
		QTRY_VERIFY_WITH_TIMEOUT(sentence && sentence->isVisible(), 20000);
		QCOMPARE(sentence->property("text").toString(),
		         "The keyring does not keep the TURN password (there is none on this desktop, or it stays locked): it "
		         "is kept in the configuration file, readable only by you.");
		QCOMPARE(field(parameters, "turnPasswordField")->property("placeholderText").toString(),
		         "Kept in the configuration file");
		views::bringIntoView(sentence);
		screenshot("account-settings-turn");
		QVERIFY(inEngine([] {
			const auto policy = accounts::engineCore()->getDefaultAccount()->getParams()->getNatPolicy();
			return policy && policy->turnEnabled() && policy->getTurnServer() == "turns:relay.test.local:443" &&
			       policy->getStunServerUsername() == "alice-relay";
		}));
		const auto configText = [] {
			QFile file(Paths::getConfigFilePath());
			return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
		};
		QTRY_VERIFY(configText().contains("turn_server=turns:relay.test.local:443"));
		QTRY_VERIFY(configText().contains("passwd=" + password.toUtf8()));
		click(child(accountPage, "settingsPageBackButton"));
		QTRY_VERIFY(!page("accountSettingsPage"));
	}

	void ldapFormsAddFreshDirectories() {
		QMetaObject::invokeMethod(mainLayout(), "openSettings", Q_ARG(QVariant, 3));
		QQuickItem *settingsPage = nullptr;
		QTRY_VERIFY((settingsPage = page("settingsPage")));
		QTRY_VERIFY(section(settingsPage) && section(settingsPage)->objectName() == "contactsSettings");
		QQuickItem *contacts = section(settingsPage);
		const auto directories = [] {
			return inEngine([] {
				int count = 0;
				for (const auto &directory : accounts::engineCore()->getRemoteContactDirectories())
					count += directory->getType() == tessaron::RemoteContactDirectory::Type::Ldap;
				return count;
			});
		};
		const int before = directories();
		for (const QString &server : {QString("ldap://127.0.0.1:3890"), QString("ldap://127.0.0.1:3891")}) {
			click(child(child(contacts, "ldapList"), "providerAddButton"));
			QQuickItem *form = nullptr;
			QTRY_VERIFY((form = section(settingsPage)) && form->objectName() == "ldapSettings");
			QVERIFY(form->property("isNew").toBool());
			QVERIFY(!child(form, "deleteLdapButton")->isVisible());
			QVERIFY(child(form, "passwordStorageText")->property("text").toString().contains("keyring"));
			type(form, "baseObjectField", "");
			clearToasts();
			click(child(form, "settingsSaveButton"));
			QTRY_VERIFY(toastShown("An error occurred, the LDAP configuration was not saved!"));
			type(form, "serverUrlField", server);
			type(form, "baseObjectField", "ou=people,dc=test");
			type(form, "limitField", "5a");
			click(child(form, "settingsSaveButton"));
			QTRY_VERIFY(toastShown("LDAP server has been saved"));
			if (server.endsWith("1")) screenshot("settings-ldap-form");
			click(child(form, "settingsBackButton"));
			QTRY_VERIFY(section(settingsPage) == contacts);
		}
		// Two "Add" in one visit made two directories; the digits-only field took "5" of "5a".
		QTRY_COMPARE(directories(), before + 2);
		int rows = 0;
		std::function<void(QQuickItem *)> count = [&](QQuickItem *item) {
			for (QQuickItem *shown : item->childItems()) {
				if (shown->objectName() == "providerRow" && shown->isVisible()) ++rows;
				count(shown);
			}
		};
		QTRY_VERIFY((rows = 0, count(child(contacts, "ldapList")), rows == before + 2));
		QCOMPARE(inEngine([] {
			         for (const auto &directory : accounts::engineCore()->getRemoteContactDirectories())
				         if (directory->getServerUrl() == "ldap://127.0.0.1:3891") return int(directory->getLimit());
			         return -1;
		         }),
		         5);
		click(child(settingsPage, "settingsPageBackButton"));
		QTRY_VERIFY(!page("settingsPage"));
	}

	void carddavFormSynchronisesWithTheServer() {
		QTemporaryDir folder;
		test::Radicale server(folder.path().toStdString());
		QVERIFY(server.isRunning());
		QMetaObject::invokeMethod(mainLayout(), "openSettings", Q_ARG(QVariant, 3));
		QQuickItem *settingsPage = nullptr;
		QTRY_VERIFY((settingsPage = page("settingsPage")));
		QTRY_VERIFY(section(settingsPage) && section(settingsPage)->objectName() == "contactsSettings");
		QQuickItem *contacts = section(settingsPage);
		QQuickItem *add = nullptr;
		QTRY_VERIFY((add = child(child(contacts, "carddavList"), "providerAddButton")) && add->isVisible());
		click(add);
		QQuickItem *form = nullptr;
		QTRY_VERIFY((form = section(settingsPage)) && form->objectName() == "carddavSettings");
		// The empty form tells what is missing once saved, not before.
		QCOMPARE(errorOf(form, "displayNameField"), "");
		clearToasts();
		click(child(form, "settingsSaveButton"));
		QTRY_VERIFY(toastShown("Check that all information has been entered."));
		QCOMPARE(errorOf(form, "displayNameField"), "can not be empty");
		QCOMPARE(errorOf(form, "uriField"), "can not be empty");

		// An unreachable server first, then the right one; no realm: the server's challenge tells it.
		type(form, "displayNameField", "Team");
		type(form, "uriField", "http://127.0.0.1:1/alice/contacts/");
		type(form, "usernameField", "alice");
		type(form, "passwordField", QString::fromStdString(test::Radicale::password("alice")));
		click(child(form, "settingsSaveButton"));
		QTRY_VERIFY_WITH_TIMEOUT(toastShown("Synchronization error : "), 20000);
		type(form, "uriField", QString::fromStdString(server.addressBook("alice")));
		clearToasts();
		click(child(form, "settingsSaveButton"));
		QTRY_VERIFY_WITH_TIMEOUT(toastShown("The CardDAV address book is synchronized."), 20000);
		screenshot("settings-carddav-form");
		click(child(form, "settingsBackButton"));
		QTRY_VERIFY(section(settingsPage) == contacts);
		// One address book: listed, and no "Add" any more.
		QTRY_VERIFY(!child(child(contacts, "carddavList"), "providerAddButton")->isVisible());
		screenshot("settings-contacts-lists");
		click(child(settingsPage, "settingsPageBackButton"));
		QTRY_VERIFY(!page("settingsPage"));
	}

	void troubleshootingUploadsTheTraces() {
		QTemporaryDir root;
		test::StubServer stub("stub_http.py", {"--root", root.path().toStdString()});
		QVERIFY(stub.port());
		openFromMenu("helpButton");
		QQuickItem *entry = nullptr;
		QTRY_VERIFY((entry = child(window(), "troubleshootingEntry")) && entry->isVisible());
		QCOMPARE(child(window(), "troubleshootingTitle")->property("text").toString(), "About Orvane");
		click(entry);
		QQuickItem *debug = nullptr;
		QTRY_VERIFY((debug = child(window(), "debugSettings")));
		QVERIFY(!child(debug, "settingsBackButton")->isVisible());
		QQuickItem *share = child(debug, "shareLogsButton");
		settings()->setLogsEnabled(false);
		settings()->setFullLogsEnabled(false);
		QTRY_VERIFY(!share->isEnabled());
		toggle(debug, "logsSwitch");
		QTRY_VERIFY(share->isEnabled());
		screenshot("troubleshooting");

		const QString upload = QString::fromStdString(stub.url("/upload"));
		inEngine([&]() { SettingsModel::getInstance()->setLogsUploadUrl(upload); });
		click(share);
		QObject *dialog = debug->findChild<QObject *>("shareLogsDialog");
		QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), 10000);
		QQuickItem *content = dialog->property("contentItem").value<QQuickItem *>();
		click(child(content, "shareByClipboardButton"));
		QTRY_VERIFY(!dialog->property("opened").toBool());
		QTRY_VERIFY(QGuiApplication::clipboard()->text().startsWith(QString::fromStdString(stub.url("/uploads/"))));

		// A failed upload names the folder of the trace files.
		QTcpServer closed;
		QVERIFY(closed.listen(QHostAddress::LocalHost));
		const QString closedUrl = QString("http://127.0.0.1:%1/upload").arg(closed.serverPort());
		closed.close();
		inEngine([&]() { SettingsModel::getInstance()->setLogsUploadUrl(closedUrl); });
		clearToasts();
		click(share);
		QTRY_VERIFY_WITH_TIMEOUT(toastShown("Uploading traces failed."), 10000);
		QVERIFY(toastShown(settings()->getLogsFolder()));
		settings()->undo();
		QTRY_VERIFY(settings()->isSaved());
	}
};

TEST_MAIN {
	return runInProgram<SettingsPagesTest>(argc, argv,
	                                       "[ui]\nauto_check_for_update_on_start=0\ndisable_call_forward=0\n"
	                                       "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\n"
	                                       "sip_tls_port=0\ntransaction_timeout_ms=1500\ndefault_proxy=0\n"
	                                       "[proxy_0]\nreg_identity=sip:alice@test.local\nreg_sendregister=0\n"
	                                       "[sound]\nbackends=file,null\n");
}

#include "tst_settings_pages.moc"
