// The labels of the main screens are whole on a 1920x1080 screen, in the language of the session (the test runs in
// English and in German): the tab bar, the calls tab and its new-call form, the contacts tab and the contact editor,
// the conversations tab, the meetings tab and its creation form, the settings pages. No shown text is cut. The
// account switcher's status pill keeps its word on one line; an emoji in a message bubble is drawn in colour, from
// the bundled colour emoji font, as the emoji picker shows it.
#include "ProgramViews.hpp"
#include "TestApplication.hpp"

#include "model/tool/ToolModel.hpp"

using views::child;

class LabelsTest : public QObject {
	Q_OBJECT
public:
	explicit LabelsTest(QSharedPointer<App> app) : mApp(app) {}

private:
	QQuickWindow *window() const {
		return mApp->getMainWindow();
	}
	QQuickItem *mainLayout() const {
		QQuickItem *loader = child(window(), "mainPage");
		return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
	}
	// Whether the item and every item above it are drawn.
	static bool drawn(QQuickItem *item) {
		for (; item; item = item->parentItem())
			if (!item->isVisible() || item->opacity() <= 0 || item->width() <= 0) return false;
		return true;
	}
	// The shown texts of the window that are cut, each with its object name.
	QStringList cutTexts() const {
		QStringList cut;
		const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
			for (QQuickItem *shown : item->childItems()) {
				if (shown->inherits("QQuickText") && shown->property("truncated").toBool() && drawn(shown))
					cut << shown->objectName() + " \"" + shown->property("text").toString() + "\"";
				walk(shown);
			}
		};
		walk(window()->contentItem());
		return cut;
	}
	void checkNothingCut(const QString &screen) {
		QVERIFY(QQuickTest::qWaitForPolish(window()));
		QTRY_VERIFY2(cutTexts().isEmpty(), qPrintable(screen + ": " + cutTexts().join(", ")));
		views::screenshot(window(), QLocale().name() + "-" + screen);
	}
	void selectTab(int index) {
		QMetaObject::invokeMethod(mainLayout(), "selectTab", Q_ARG(QVariant, index));
	}

	QSharedPointer<App> mApp;

private slots:
	void initTestCase() {
		views::startProgram(mApp, {1920, 1080});
		if (QTest::currentTestFailed()) return;
		views::waitForMainPage(window());
		QTRY_VERIFY(mainLayout());
	}

	void callsTab() {
		selectTab(0);
		QTRY_VERIFY(child(window(), "historyListItem"));
		checkNothingCut("calls");
		views::click(window(), child(child(window(), "historyListItem"), "newCallButton"));
		QTRY_VERIFY(child(window(), "newCallForm"));
		checkNothingCut("new-call");
	}

	void contactsTabAndEditor() {
		selectTab(1);
		QTRY_VERIFY(child(window(), "contactPageLoader"));
		checkNothingCut("contacts");
		QMetaObject::invokeMethod(window(), "displayCreateContactPage", Q_ARG(QVariant, "Jane Doe"),
		                          Q_ARG(QVariant, "sip:jane@test.local"));
		QQuickItem *button = nullptr;
		QTRY_VERIFY((button = child(window(), "addImageButton")) && button->isVisible());
		checkNothingCut("contact-editor");
	}

	void conversationsTab() {
		selectTab(2);
		QTRY_VERIFY(child(window(), "chatListItem"));
		checkNothingCut("conversations");
	}

	void anEmojiInABubbleIsInColour() {
		const QString peer = QStringLiteral("sip:bob@test.local");
		accounts::inEngine([&] {
			ToolModel::createChatForAddress(ToolModel::interpretUrl(peer))
			    ->createMessageFromUtf8("\U0001F600 Hi")
			    ->send();
		});
		QMetaObject::invokeMethod(window(), "displayChatPage", Q_ARG(QVariant, peer));
		QQuickItem *text = nullptr;
		QTRY_VERIFY_WITH_TIMEOUT((text = child(window(), "chatTextContent")) && drawn(text) && text->height() > 0,
		                         10000);
		QVERIFY(QQuickTest::qWaitForPolish(window()));
		checkNothingCut("conversation");
		// The grinning face's yellow, which a monochrome outline in the text's colour has none of; read once the view
		// has settled, outside the list's button that may lie over the newest message.
		const auto yellowPixels = [&] {
			const QImage shot = window()->grabWindow();
			const qreal ratio = window()->devicePixelRatio();
			const auto sceneRect = [ratio](QQuickItem *item) {
				return QRectF(item->mapToScene(QPointF()) * ratio, item->size() * ratio).toRect();
			};
			// Found again at each look: the list may make the message's row anew while it settles.
			QQuickItem *shown = child(window(), "chatTextContent");
			if (!shown) return 0;
			QQuickItem *button = child(window(), "scrollDownButton");
			const QRect covered = button && button->isVisible() ? sceneRect(button) : QRect();
			const QRect area = sceneRect(shown) & shot.rect();
			int yellow = 0;
			for (int y = area.top(); y <= area.bottom(); ++y)
				for (int x = area.left(); x <= area.right(); ++x) {
					const QColor colour = shot.pixelColor(x, y);
					yellow += !covered.contains(x, y) && colour.hsvSaturation() > 120 && colour.hsvHue() >= 30 &&
					                  colour.hsvHue() <= 60
					              ? 1
					              : 0;
				}
			return yellow;
		};
		QTRY_VERIFY_WITH_TIMEOUT(yellowPixels() >= 20, 10000);
	}

	void accountSwitcherPill() {
		views::click(window(), child(window(), "avatarButton"));
		QQuickItem *label = nullptr;
		QTRY_VERIFY((label = child(child(window(), "accountListView"), "stateLabel")) && drawn(label));
		QTRY_VERIFY(!label->property("text").toString().isEmpty());
		QVERIFY(QQuickTest::qWaitForPolish(window()));
		QCOMPARE(label->property("lineCount").toInt(), 1);
		checkNothingCut("account-switcher");
		views::click(window(), child(window(), "avatarButton"));
	}

	void meetingsTabAndForm() {
		selectTab(3);
		QQuickItem *button = nullptr;
		QTRY_VERIFY((button = child(window(), "newConfButton")) && button->isVisible());
		checkNothingCut("meetings");
		views::click(window(), button);
		QQuickItem *zone = nullptr;
		QTRY_VERIFY((zone = child(window(), "timeZoneCbox")) && zone->isVisible());
		QTRY_VERIFY(!child(child(window(), "meetingPageLoader"), "leftPanelStackView")->property("busy").toBool());
		checkNothingCut("meeting-form");
	}

	void settingsPages() {
		QMetaObject::invokeMethod(mainLayout(), "openSettings", Q_ARG(QVariant, 0));
		QQuickItem *page = nullptr;
		QTRY_VERIFY((page = child(window(), "settingsPage")));
		for (const char *layout :
		     {"CallSettingsLayout", "CallForwardSettingsLayout", "ChatSettingsLayout", "ContactsSettingsLayout",
		      "MeetingsSettingsLayout", "DisplaySettingsLayout", "NetworkSettingsLayout", "AdvancedSettingsLayout"}) {
			QQuickItem *entry = child(page, qPrintable(QString("family_") + layout));
			if (!entry || !entry->isVisible()) continue;
			views::click(window(), entry);
			QTRY_VERIFY(entry->property("isSelected").toBool());
			checkNothingCut(QString("settings-") + layout);
		}
	}
};

TEST_MAIN {
	return runInProgram<LabelsTest>(argc, argv,
	                                "[ui]\nauto_check_for_update_on_start=0\n"
	                                "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\n"
	                                "sip_tls_port=0\ntransaction_timeout_ms=1500\ndefault_proxy=0\n"
	                                "[proxy_0]\nreg_identity=sip:alice@test.local\nreg_sendregister=0\n"
	                                "[sound]\nbackends=file,null\n");
}

#include "tst_labels.moc"
