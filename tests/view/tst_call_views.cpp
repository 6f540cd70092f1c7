// The call views in the whole program, over a call from a caller (sipp) that reaches the user's account through the
// registrar, with the microphone playing a tone: the call list shows the call's states (a ringing call says which way
// it rings) and its buttons pause, resume and end it (a ringing call cannot be paused); the statistics follow the
// engine's reports; the microphone meter moves with the tone and falls when the call is muted; the encryption panel,
// the layout chooser, the video tiles (their names legible in both themes) and the call area follow the call; the
// screen picker shows real screen thumbnails and keeps the choice in the call; an SRTP call's encryption panel says its
// keys went in the clear, and the window's header calls it unencrypted; the history lists the ended call with its
// direction and filters by exact address, and the calls tab opens the details of the entry clicked, its first one too;
// a call declined or refused for its encryption says why in the call window, legibly; an order that answers shows the
// call window, whose transfer to a typed address names it in the confirmation; answering a second caller holds the
// first (and the first taken up again from the list holds the second, the transfer panel naming it then); a merge
// refused while the account names a meeting server says why in the call window; the two merged into a conference fill
// the grid, the active speaker layout and the participant list, the window saying the conference is as unencrypted as
// its calls, and its end button ends both calls; the grid's choice of rows and columns; the call area follows the
// call's layout again after a screen share; a group call started from the calls tab keeps its form when the engine
// refuses it and calls its participant (an engine core) otherwise, whose tile names him by his address of record; the
// tile's shader clips a picture to a rounded shape; the call window's conversation panel opens on the conversation, and
// its toasts lie above its control bar, at its smallest too. Pictures of each view go to $SCREENSHOT_DIR.
#include "ProgramViews.hpp"
#include "TestApplication.hpp"

#include <QAccessible>
#include <QGuiApplication>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <cmath>
#include <functional>

#include "core/call/CallCore.hpp"
#include "core/call/CallGui.hpp"
#include "core/call/CallList.hpp"
#include "core/camera/CameraGui.hpp"
#include "core/setting/SettingsCore.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/cli/CliModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"

#include "EnginePeer.hpp"
#include "kamailio.hh"
#include "ports.hh"
#include "sipp.hh"
#include "tone.hh"

using accounts::inEngine;
using views::child;
using CallState = TessaronEnums::CallState;

class CallViewsTest : public QObject {
	Q_OBJECT
public:
	explicit CallViewsTest(QSharedPointer<App> app) : mApp(app) {}

private:
	QSharedPointer<App> mApp;
	QTemporaryDir mServices;
	std::unique_ptr<test::Kamailio> mKamailio;
	QPointer<QQuickWindow> mCallsWindowHandle;
	// Where the call window opened.
	QRect mOpenedAt;
	// The call window, which closes itself after the last call: the views are made over it again.
	QQuickWindow *callsWindow() {
		if (!mCallsWindowHandle) {
			mCallsWindowHandle = AppUtils::getOrCreateCallsWindow();
			if (!mCallsWindowHandle) return nullptr;
			mOpenedAt = mCallsWindowHandle->geometry();
			mCallsWindowHandle->resize(1200, 900);
		}
		if (!mCallsWindowHandle->isVisible()) {
			mCallsWindowHandle->show();
			if (!QTest::qWaitForWindowExposed(mCallsWindowHandle)) return nullptr;
		}
		return mCallsWindowHandle;
	}
	QString mCallerAddress;

	// A view of the module made over the call window, given `call` as its property "call" when set.
	QQuickItem *make(const QByteArray &body, CallGui *call = nullptr) {
		QQuickItem *item = views::make(mApp->getEngine(), callsWindow(), body);
		if (item && call) item->setProperty("call", QVariant::fromValue(call));
		if (item) mMade << item;
		return item;
	}
	QList<QPointer<QQuickItem>> mMade;
	// A handle of the test's own on the call of a list row: the row's handle goes with the row when the list's calls
	// change, and a handle kept from it would then point at freed memory. Its parent keeps the QML engine from
	// taking it over (and collecting it) when a view passes it through a function.
	CallGui *handleOf(QQuickItem *row) {
		auto rowGui = qobject_cast<CallGui *>(row->property("modelData").value<QObject *>());
		if (!rowGui) return nullptr;
		for (int index = 0; index < calls()->getCount(); ++index)
			if (calls()->getAt(index).get() == rowGui->getCore()) {
				mHandles << new CallGui(calls()->getAt(index).objectCast<CallCore>());
				mHandles.last()->setParent(this);
				return mHandles.last();
			}
		return nullptr;
	}
	QList<CallGui *> mHandles;
	// In the item's own window: a call window gone is not made again for it.
	void click(QQuickItem *item) {
		QVERIFY(item);
		views::click(item->window(), item);
	}
	QString text(QObject *in, const char *name) {
		QQuickItem *item = child(in, name);
		return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
	}
	// A caller (its logs in `folder`) to the user through the registrar.
	std::unique_ptr<test::Sipp> callAlice(const QTemporaryDir &folder, const char *scenario) {
		return std::make_unique<test::Sipp>(folder.path().toStdString(), scenario,
		                                    "127.0.0.1:" + std::to_string(mKamailio->port()),
		                                    std::vector<std::string>{"-s", "alice"});
	}
	QSharedPointer<CallList> calls() const {
		return mApp->getCallList();
	}
	// The call window's large tile lies on the window, cleared in the tile's colour: it leaves its inside to the
	// window and looks as the filled tile does, a few levels apart at its rounded corners at most. On a window of
	// another colour it fills its inside again.
	void theLargeTileLooksFilled(QQuickItem *tile) {
		QVERIFY(tile);
		QQuickWindow *window = tile->window();
		QTRY_VERIFY(tile->property("insideLeftToWindow").toBool());
		const QImage left = window->grabWindow();
		tile->setProperty("liesOnWindow", false);
		const QImage filled = window->grabWindow();
		tile->setProperty("liesOnWindow", true);
		const qreal ratio = left.width() / qreal(window->width());
		const QRect box = QRectF(tile->mapToScene(QPointF(0, 0)) * ratio, tile->size() * ratio).toRect();
		// Each corner with the shadow's rings around it.
		const int corner = qCeil((tile->property("radius").toReal() + 8) * ratio);
		const QRect around = box.adjusted(-4, -4, 4, 4);
		int largest = 0;
		for (const QPoint &start : {around.topLeft(), QPoint(around.right() - corner, around.top()),
		                            QPoint(around.left(), around.bottom() - corner),
		                            QPoint(around.right() - corner, around.bottom() - corner)})
			for (int y = start.y(); y <= start.y() + corner; ++y)
				for (int x = start.x(); x <= start.x() + corner; ++x) {
					const QColor a = left.pixelColor(x, y), b = filled.pixelColor(x, y);
					largest = std::max({largest, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
					                    std::abs(a.blue() - b.blue())});
				}
		QVERIFY2(largest <= 3, qPrintable(QString::number(largest)));

		const QColor colour = window->color();
		window->setColor(Qt::black);
		const auto restore = qScopeGuard([&] { window->setColor(colour); });
		QVERIFY(!tile->property("insideLeftToWindow").toBool());
		const QColor inside = window->grabWindow().pixelColor(box.topLeft() + QPoint(40, 40) * ratio);
		QCOMPARE(inside, tile->property("color").value<QColor>());
	}

	// The names of the window's accessibility tree, one a line: what a screen reader can reach.
	static QString accessibleNames(QWindow *window) {
		QString names;
		const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
			if (!node) return;
			names += node->text(QAccessible::Name) + '\n';
			for (int i = 0; i < node->childCount(); ++i)
				walk(node->child(i));
		};
		walk(QAccessible::queryAccessibleInterface(window));
		return names;
	}

	// While the call shows no video, the call window draws nothing as the duration ticks: a window of the
	// duration's own draws each tick (the test's renderer is a software one). An open popup may lie over it: the
	// duration goes back into the call window meanwhile. Apart or not, a screen reader reaches the duration in the
	// call window.
	void theDurationTicksWithoutRedrawingTheWindow() {
		QQuickWindow *window = callsWindow();
		// The pointer off the buttons: a button's tooltip is a popup.
		QTest::mouseMove(window, QPoint(window->width() / 2, window->height() / 2));
		QQuickItem *duration = child(window, "callDurationText");
		QTRY_VERIFY(duration && duration->isVisible());
		QQuickWindow *patch = nullptr;
		const auto findPatch = [&] {
			for (QWindow *shown : QGuiApplication::allWindows())
				if (shown->parent() == window && shown->isVisible()) patch = qobject_cast<QQuickWindow *>(shown);
			return patch != nullptr;
		};
		QTRY_VERIFY(findPatch());
		QCOMPARE(duration->window(), patch);
		int windowFrames = 0, patchFrames = 0;
		const auto counted = connect(window, &QQuickWindow::frameSwapped, [&] { ++windowFrames; });
		const auto patchCounted = connect(patch, &QQuickWindow::frameSwapped, [&] { ++patchFrames; });
		const auto disconnectAll = qScopeGuard([&] {
			disconnect(counted);
			disconnect(patchCounted);
		});
		// Three ticks in a row without a frame of the window: something else of it may change meanwhile (the
		// quality's icon at the call's first reports).
		QString shown = duration->property("text").toString();
		int quietTicks = 0;
		QList<int> perTick;
		const auto threeQuietTicks = [&] {
			const QString now = duration->property("text").toString();
			if (now == shown) return false;
			shown = now;
			perTick << windowFrames;
			quietTicks = windowFrames == 0 ? quietTicks + 1 : 0;
			windowFrames = 0;
			if (quietTicks == 1) patchFrames = 0;
			return quietTicks >= 3;
		};
		const bool quiet = QTest::qWaitFor(threeQuietTicks, 20000);
		QString framesPerTick;
		for (int frames : perTick)
			framesPerTick += QString::number(frames) + ' ';
		QVERIFY2(quiet,
		         qPrintable("frames of the window in each tick: " + framesPerTick +
		                    (duration->window() == patch ? "(the duration apart)" : "(the duration in the window)")));
		QTRY_VERIFY(patchFrames >= 2);
		// Each reading takes the duration shown then: the tree follows it tick after tick.
		const auto durationReachable = [&] {
			return accessibleNames(window).contains(duration->property("text").toString());
		};
		for (int tick = 0; tick < 2; ++tick) {
			const QString before = duration->property("text").toString();
			QTRY_VERIFY(durationReachable());
			QTRY_VERIFY(duration->property("text").toString() != before);
		}

		QObject *dialog = window->findChild<QObject *>("terminateAllCallsDialog");
		QVERIFY(dialog);
		QMetaObject::invokeMethod(dialog, "open");
		QTRY_COMPARE(duration->window(), window);
		QVERIFY(duration->isVisible());
		QMetaObject::invokeMethod(dialog, "close");
		QTRY_COMPARE(duration->window(), patch);
	}

	// The WCAG contrast of two colours: 1 for the same, 21 for black and white; 3 is legible for large text or icons,
	// 4.5 for text.
	static qreal contrastOf(const QColor &one, const QColor &other) {
		const auto luminance = [](const QColor &colour) {
			const auto linear = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
			return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
		};
		const qreal lighter = std::max(luminance(one), luminance(other));
		const qreal darker = std::min(luminance(one), luminance(other));
		return (lighter + 0.05) / (darker + 0.05);
	}

private slots:
	// The views of a case go with it.
	void cleanup() {
		qDeleteAll(mMade);
		mMade.clear();
		qDeleteAll(mHandles);
		mHandles.clear();
	}

	void initTestCase() {
		mKamailio = std::make_unique<test::Kamailio>(mServices.path().toStdString());
		QVERIFY2(mKamailio->isRunning(), mKamailio->log().c_str());
		views::startProgram(mApp, {1400, 900});
		if (QTest::currentTestFailed()) return;
		QVERIFY(accounts::registerAccount(*mKamailio, "alice", true));
		accounts::ringUntilEnded();
		QVERIFY(callsWindow());
		QVERIFY(QTest::qWaitForWindowExposed(callsWindow()));
		// At the top left of the main window's screen, within it.
		const QRect area = mApp->getMainWindow()->screen()->availableGeometry();
		QVERIFY2(mOpenedAt.topLeft() == area.topLeft() && area.contains(mOpenedAt),
		         qPrintable(QString("%1,%2 %3x%4")
		                        .arg(mOpenedAt.x())
		                        .arg(mOpenedAt.y())
		                        .arg(mOpenedAt.width())
		                        .arg(mOpenedAt.height())));
	}

	void theCallViewsFollowAndActOnACall() {
		QTemporaryDir folder;
		auto caller = callAlice(folder, "uac_answered_hold_resume.xml");
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 1, 10000);
		QQuickItem *list = make("CallListView { width: 400 }");
		QQuickItem *transferList = make("CallListView { y: 200; width: 400; isTransferList: true }");
		QVERIFY(list && transferList);
		QQuickItem *row = nullptr;
		QTRY_VERIFY(child(list, "callRow0"));
		// A row keeps its call across the garbage collections of the interface's script engine.
		for (int i = 0; i < 3; ++i) {
			qmlEngine(list)->collectGarbage();
			QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
		}
		QTRY_VERIFY((row = child(list, "callRow0")) && row->property("callCore").value<QObject *>());
		auto call = qobject_cast<CallCore *>(row->property("callCore").value<QObject *>());
		QTRY_VERIFY(call->getState() == CallState::IncomingReceived);
		mCallerAddress = call->getRemoteAddress();
		// A ringing call says which way it rings, not that it is ongoing, and cannot be held yet.
		QCOMPARE(text(row, "callStateText"), "Incoming call");
		QVERIFY(!child(row, "pauseButton")->isEnabled());
		QVERIFY(!child(row, "transferButton")->isVisible());

		emit call->lAccept(false);
		QTRY_VERIFY_WITH_TIMEOUT(call->getState() == CallState::StreamsRunning, 5000);
		// The row shown now, whichever the list made for the running call.
		QTRY_VERIFY((row = child(list, "callRow0")) && child(row, "pauseButton")->isEnabled());
		auto gui = handleOf(row);
		QVERIFY(gui);
		// The call of the row shown, through the test's own handle.
		call = gui->getCore();
		// The transfer form leaves out the current call, here the only one.
		QTRY_COMPARE(transferList->property("count").toInt(), 0);

		QQuickItem *stats = make("CallStatistics { x: 420; width: 360 }", gui);
		QQuickItem *meter = make("MultimediaSettings { x: 420; y: 330; width: 400 }", gui);
		QQuickItem *encryption = make("EncryptionSettings { x: 830; width: 360; height: 300 }", gui);
		QQuickItem *layouts = make("ChangeLayoutForm { x: 830; y: 310; width: 360; height: 250 }", gui);
		QQuickItem *remoteTile = make("Sticker { y: 420; width: 200; height: 300; qmlName: \"G_0\" }", gui);
		QQuickItem *previewTile =
		    make("Sticker { x: 210; y: 420; width: 200; height: 300; qmlName: \"P\"; previewEnabled: true }", gui);
		QQuickItem *area = make("CallLayout { x: 830; y: 570; width: 360; height: 320 }", gui);
		QVERIFY(stats && meter && encryption && layouts && remoteTile && previewTile && area);
		// A one-to-one call's area: the active speaker layout (the caller, no strip) and the local preview.
		QTRY_VERIFY(child(area, "activeSpeakerSticker"));
		QVERIFY(!child(area, "sideStickers")->isVisible());
		QTRY_VERIFY(child(area, "localPreview")->isVisible());
		QVERIFY(!child(area, "callTerminatedText")->isVisible());

		// Statistics: the lines are the call's, renewed with each report; no video, no video pane.
		QSignalSpy reports(call, &CallCore::audioStatsChanged);
		QTRY_VERIFY_WITH_TIMEOUT(reports.count() >= 2, 5000);
		QTRY_VERIFY(child(stats, "audioStatsPane")->isVisible());
		QVERIFY(!child(stats, "videoStatsPane")->isVisible());
		const QStringList audioLines = child(stats, "audioStatsPane")->property("lines").toStringList();
		QCOMPARE(audioLines.size(), 4);
		QVERIFY2(audioLines.first().contains("PCMU"), qPrintable(audioLines.join('|')));
		QTRY_COMPARE(child(stats, "audioStatsPane")->property("lines").toStringList().at(1),
		             call->getAudioStats().mBandwidth);

		// The meter reads what the call captures: the tone, then nothing once muted.
		QQuickItem *level = child(meter, "audioTestSlider");
		QTRY_VERIFY_WITH_TIMEOUT(level->property("value").toReal() > 0.01, 5000);
		emit call->lSetMicrophoneMuted(true);
		QTRY_VERIFY_WITH_TIMEOUT(level->property("value").toReal() < 0.001, 3000);
		QSignalSpy levels(mApp->getSettings().get(), &SettingsCore::micVolumeChanged);
		QTRY_VERIFY(levels.count() >= 5);
		QVERIFY(level->property("value").toReal() < 0.001);
		emit call->lSetMicrophoneMuted(false);

		// A camera picked in the call is requested from the engine and goes into the settings to be saved too: here
		// in place of a chosen camera that is no longer there.
		QQuickItem *cameras = child(meter, "videoDevicesCbox");
		auto settings = mApp->getSettings();
		inEngine([] { SettingsModel::getInstance()->setVideoDevice("Unplugged camera"); });
		QTRY_VERIFY(settings->getVideoDevices().contains("Test pattern") &&
		            settings->getVideoDevice() == "Unplugged camera");
		settings->save();
		QTRY_VERIFY(settings->isSaved());
		cameras->setProperty("currentIndex", settings->getVideoDevices().indexOf("Test pattern"));
		QTRY_VERIFY(!settings->isSaved() && settings->getVideoDevice() == "Test pattern");
		settings->save();

		// No encryption on this call: the line says so, nothing of ZRTP.
		QCOMPARE(text(encryption, "mediaEncryptionLine"), "Media encryption : None");
		QVERIFY(!child(encryption, "keysSentInClearLine")->isVisible());
		QVERIFY(!child(encryption, "zrtpBlock")->isVisible());
		QVERIFY(!child(encryption, "encryptionValidationButton")->isVisible());

		// A one-to-one call reports the active speaker layout; a click only asks.
		QSignalSpy layoutRequests(layouts, SIGNAL(changeLayoutRequested(int)));
		QTRY_VERIFY(child(layouts, "layoutRadio1")->property("checked").toBool());
		click(child(layouts, "layoutRadio2"));
		QCOMPARE(layoutRequests.count(), 1);
		QCOMPARE(layoutRequests.first().first().toInt(), 2);
		QVERIFY(!child(layouts, "layoutRadio2")->property("checked").toBool());
		QVERIFY(child(layouts, "layoutRadio1")->property("checked").toBool());

		// The tiles: the caller's name and address under the avatar; no picture without video.
		QCOMPARE(text(remoteTile, "stickerAddress"), mCallerAddress);
		QVERIFY(child(remoteTile, "noCameraLayout")->isVisible());
		QVERIFY(!child(remoteTile, "cameraLoader")->property("active").toBool());
		QVERIFY(!child(previewTile, "pausedView")->isVisible());
		// The name on the tile is legible in both themes: its text stands out from its label over the tile.
		const QString themeMode = mApp->getSettings()->getThemeMode();
		const auto restoreTheme = qScopeGuard([&] { emit mApp->getSettings()->setThemeMode(themeMode); });
		for (const char *mode : {"dark", "light"}) {
			emit mApp->getSettings()->setThemeMode(mode);
			QTRY_COMPARE(mApp->getSettings()->getThemeMode(), QString(mode));
			QQuickItem *label = child(remoteTile, "nameLabel");
			const QColor veil = label->property("color").value<QColor>();
			const QColor tile = remoteTile->property("color").value<QColor>();
			const auto over = [&](qreal top, qreal under) { return top * veil.alphaF() + under * (1 - veil.alphaF()); };
			const QColor back = QColor::fromRgbF(over(veil.redF(), tile.redF()), over(veil.greenF(), tile.greenF()),
			                                     over(veil.blueF(), tile.blueF()));
			const QColor ink = child(label, "nameLabelText")->property("color").value<QColor>();
			QVERIFY2(contrastOf(ink, back) >= 4.5,
			         qPrintable(QString("%1: %2 on %3").arg(mode, ink.name(), back.name())));
		}
		theLargeTileLooksFilled(child(child(callsWindow(), "middleItemStackView"), "activeSpeakerSticker"));
		if (QTest::currentTestFailed()) return;
		views::screenshot(callsWindow(), "call-views-running");

		// Hold from the list: paused text, the resume look, the local preview paused; then taken up again.
		click(child(row, "pauseButton"));
		QTRY_VERIFY_WITH_TIMEOUT(call->getState() == CallState::Paused, 5000);
		QTRY_COMPARE(text(row, "callStateText"), "Call paused");
		QCOMPARE(QQmlProperty::read(child(row, "pauseButton"), "icon.source").toString(), "image://internal/play.svg");
		QTRY_VERIFY(child(previewTile, "pausedView")->isVisible());
		QVERIFY(!child(remoteTile, "pausedView")->isVisible());
		QTRY_VERIFY(!child(layouts, "layoutRadio0")->isEnabled());
		// The window's resume button stays legible under the pointer: its icon stands out from its background.
		QQuickItem *resume = child(child(callsWindow(), "connectedCallButtons"), "pauseButton");
		QTRY_VERIFY(resume && resume->isVisible() && resume->property("checked").toBool());
		QTest::mouseMove(callsWindow(),
		                 resume->mapToScene(QPointF(resume->width() / 2, resume->height() / 2)).toPoint());
		QTRY_VERIFY(resume->property("hovered").toBool());
		const QColor resumeBack = resume->property("backgroundColor").value<QColor>();
		const QColor resumeIcon = resume->property("colorizationColor").value<QColor>();
		QVERIFY2(contrastOf(resumeBack, resumeIcon) >= 3.0, qPrintable(resumeIcon.name() + " on " + resumeBack.name()));
		views::screenshot(callsWindow(), "call-views-paused");
		click(child(row, "pauseButton"));
		QTRY_VERIFY_WITH_TIMEOUT(call->getState() == CallState::StreamsRunning, 5000);
		QTRY_COMPARE(text(row, "callStateText"), "Ongoing Call");
		QTRY_VERIFY(child(layouts, "layoutRadio0")->isEnabled());

		// The end button goes through the call window.
		click(child(row, "endButton"));
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 0, 5000);
		QVERIFY(callsWindow()->property("callTerminatedByUser").toBool());
		area->setProperty("callTerminatedByUser", true);
		QTRY_VERIFY(child(area, "callTerminatedText")->isVisible());
		QCOMPARE(text(area, "callTerminatedText"), "You have ended the call");
		QVERIFY(!child(area, "localPreview")->isVisible());
		QTRY_COMPARE(list->property("count").toInt(), 0);
		QTRY_VERIFY_WITH_TIMEOUT(caller->finished(), 10000);
		QVERIFY2(caller->exitCode() == 0, caller->log().c_str());
		// The call window closes itself after the last call; the next views go over a new one.
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindowHandle, 5000);
	}

	void theHistoryListsTheEndedCall() {
		QVERIFY(!mCallerAddress.isEmpty());
		QQuickItem *history = make("CallHistoryListView { width: 400; height: 400 }");
		QTRY_VERIFY_WITH_TIMEOUT(history->property("count").toInt() >= 1, 15000);
		QTRY_COMPARE(history->property("currentIndex").toInt(), 0);
		QTRY_VERIFY(!history->property("loading").toBool());
		QQuickItem *row = child(history, "historyRow0");
		QVERIFY(row);
		// An answered incoming call: the down-left arrow in the success colour.
		QQuickItem *icon = child(row, "statusIcon");
		QCOMPARE(icon->property("imageSource").toString(), "image://internal/arrow-down-left.svg");
		QCOMPARE(icon->property("rotation").toReal(), 0.0);
		QObject *entry = row->property("entry").value<QObject *>();
		QCOMPARE(entry->property("remoteAddress").toString(), mCallerAddress);
		// What the row shows is what it tells accessibility: the kind, the name and the date, and the call-back button.
		const QString name = text(row, "historyName"), date = text(row, "historyDate");
		QVERIFY(!name.isEmpty() && date.contains(" | "));
		QQuickItem *area = child(row, "historyRowArea");
		QCOMPARE(QQmlProperty::read(area, "Accessible.name", qmlContext(area)).toString(),
		         QString("Incoming call - %1 - %2 - right arrow for call-back button").arg(name, date));
		QQuickItem *callBack = child(row, "callBackButton");
		QCOMPARE(QQmlProperty::read(callBack, "Accessible.name", qmlContext(callBack)).toString(), "Call " + name);

		// One peer's rows: the exact address, not an address that only starts the same.
		QQuickItem *detail = make("CallHistoryListView { x: 420; width: 400; height: 400; searchExactAddress: true }");
		detail->setProperty("searchText", mCallerAddress.chopped(1));
		QTRY_COMPARE(detail->property("count").toInt(), 0);
		detail->setProperty("searchText", mCallerAddress);
		QTRY_VERIFY(detail->property("count").toInt() >= 1);
		history->setProperty("searchText", "no such peer");
		QTRY_COMPARE(history->property("count").toInt(), 0);
		history->setProperty("searchText", QString());
		QTRY_VERIFY(history->property("count").toInt() >= 1);
		// The rows were read again for each text: the first row is a new one.
		QTRY_VERIFY((row = child(history, "historyRow0")) && row->property("entry").value<QObject *>());

		// The detail's head: a person's actions, the address as given.
		QQuickItem *head = make("CallHistoryLayout { x: 830; width: 360; height: 500 }");
		head->setProperty("callHistoryGui", row->property("modelData"));
		head->setProperty("specificAddress", mCallerAddress);
		QTRY_VERIFY(child(head, "personActions")->isVisible());
		QVERIFY(!child(head, "meetingActions")->isVisible());
		QVERIFY(!child(head, "joinMeetingButton")->isVisible());
		QCOMPARE(text(head, "historyDetailAddress"), mCallerAddress);
		QVERIFY(!child(head, "historyDetailPresence")->isVisible());
		views::screenshot(callsWindow(), "call-history");
	}

	// A call that ends before it starts tells why in the call window: the words of its reason, drawn in a colour
	// that stands out from the area around them. Declined by the callee; refused by a callee that answers in the
	// clear while SRTP is required.
	void theCallWindowSaysWhyTheCallEnded_data() {
		QTest::addColumn<QString>("scenario");
		QTest::addColumn<bool>("srtpRequired");
		QTest::addColumn<QString>("reason");
		QTest::newRow("declined") << "uas_decline.xml" << false << "User declined the call";
		QTest::newRow("encryption refused")
		    << "uas_plain_answer.xml" << true << "The peer refused the media encryption this call requires";
	}
	void theCallWindowSaysWhyTheCallEnded() {
		QFETCH(QString, scenario);
		QFETCH(bool, srtpRequired);
		QFETCH(QString, reason);
		QTemporaryDir folder;
		const std::vector<std::string> plainAnswer = {"-mp", std::to_string(test::freeMediaPorts()), "-key", "profile",
		                                              "RTP/AVP"};
		test::Sipp callee(folder.path().toStdString(), scenario.toStdString(), "",
		                  srtpRequired ? plainAnswer : std::vector<std::string>());
		const auto requireSrtp = [](bool required) {
			inEngine([required] {
				const auto core = accounts::engineCore();
				core->setMediaEncryption(required ? tessaron::MediaEncryption::SRTP : tessaron::MediaEncryption::None);
				core->setMediaEncryptionMandatory(required);
			});
		};
		requireSrtp(srtpRequired);
		const auto restore = qScopeGuard([&] { requireSrtp(false); });
		QVERIFY(inEngine([&] {
			const auto core = accounts::engineCore();
			return core->inviteAddressWithParams(tessaron::Factory::get()->createAddress(callee.uri("service")),
			                                     core->createCallParams(nullptr)) != nullptr;
		}));
		// The window the call opened says it once the call ended, until it closes by itself.
		QQuickItem *said = nullptr;
		QImage picture;
		QTRY_VERIFY_WITH_TIMEOUT((said = child(callsWindow(), "callTerminatedText")) && said->isVisible() &&
		                             said->property("text").toString() == reason &&
		                             !(picture = callsWindow()->grabWindow()).isNull(),
		                         10000);
		// Within the text's box: the most common colour is what lies behind it; the text's own colour stands out
		// from it (WCAG contrast for large text) and is what the glyphs are drawn in.
		const qreal ratio = picture.width() / qreal(said->window()->width());
		const QRect box = QRectF(said->mapRectToScene(QRectF(0, 0, said->width(), said->height())).topLeft() * ratio,
		                         QSizeF(said->width(), said->height()) * ratio)
		                      .toRect()
		                      .intersected(picture.rect());
		QVERIFY(!box.isEmpty());
		QHash<QRgb, int> counts;
		for (int y = box.top(); y <= box.bottom(); ++y)
			for (int x = box.left(); x <= box.right(); ++x)
				++counts[picture.pixel(x, y) | 0xff000000u];
		QRgb behind = 0;
		for (auto it = counts.cbegin(); it != counts.cend(); ++it)
			if (!behind || it.value() > counts.value(behind)) behind = it.key();
		const QColor ink = said->property("color").value<QColor>();
		const qreal contrast = contrastOf(ink, QColor(behind));
		QVERIFY2(contrast >= 3.0,
		         qPrintable(QString("%1 on %2: %3").arg(ink.name(), QColor(behind).name()).arg(contrast)));
		int inked = 0;
		for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
			const QColor seen(it.key());
			if (std::abs(seen.red() - ink.red()) + std::abs(seen.green() - ink.green()) +
			        std::abs(seen.blue() - ink.blue()) <
			    60)
				inked += it.value();
		}
		QVERIFY2(inked >= 20, qPrintable(QString::number(inked)));

		QTRY_VERIFY_WITH_TIMEOUT(callee.finished(), 10000);
		QVERIFY2(callee.exitCode() == 0, callee.log().c_str());
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 0, 5000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindowHandle, 5000);
	}

	// The calls tab, made anew at each visit, opens an entry's details on a click: the first entry too, which the
	// list holds as its current one before the page reads it, and then another.
	void theCallsTabOpensTheDetailsOfTheEntryClicked() {
		QQuickWindow *main = mApp->getMainWindow();
		views::openMainPage(main);
		main->requestActivate();
		QQuickItem *tabs = child(main, "tabbar");
		const auto openTab = [&](int index) {
			QQuickItem *tab = nullptr;
			QTRY_VERIFY(QMetaObject::invokeMethod(tabs, "itemAt", Q_RETURN_ARG(QQuickItem *, tab), Q_ARG(int, index)) &&
			            tab);
			views::click(main, tab);
		};
		openTab(1);
		QTRY_VERIFY(!child(main, "callPage"));
		openTab(0);
		QQuickItem *history = nullptr;
		QTRY_VERIFY((history = child(main, "historyListView")) && history->property("count").toInt() >= 2 &&
		            history->property("currentIndex").toInt() == 0);
		const auto detailShows = [&](QQuickItem *row) {
			QQuickItem *detail = child(main, "historyDetailLayout");
			auto shown =
			    detail && detail->isVisible() ? detail->property("callHistoryGui").value<QObject *>() : nullptr;
			auto entry = row->property("modelData").value<QObject *>();
			return shown && entry &&
			       shown->property("core").value<QObject *>() == entry->property("core").value<QObject *>();
		};
		for (const char *name : {"historyRow0", "historyRow1"}) {
			QQuickItem *row = nullptr;
			QTRY_VERIFY((row = child(history, name)) && row->property("entry").value<QObject *>());
			views::click(main, child(row, "historyRowArea"));
			QTRY_VERIFY2(detailShows(row), name);
		}
	}

	// An order that answers a ringing call (the command line's `accept`) shows the call window on that call, as
	// answering from the notification does.
	void anOrderThatAnswersShowsTheCallWindow() {
		const auto shownCallsWindow = []() -> QQuickWindow * {
			for (QWindow *window : QGuiApplication::topLevelWindows())
				if (window->objectName() == "callsWindow" && window->isVisible())
					return qobject_cast<QQuickWindow *>(window);
			return nullptr;
		};
		const auto windowCall = [&]() -> CallCore * {
			QQuickWindow *window = shownCallsWindow();
			auto gui = window ? window->property("call").value<CallGui *>() : nullptr;
			return gui ? gui->getCore() : nullptr;
		};
		// No window before the order (the one opened without a call at the start goes).
		AppUtils::closeCallsWindow();
		QTRY_VERIFY(!shownCallsWindow());
		QTemporaryDir folder;
		auto caller = callAlice(folder, "uac_answered.xml");
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 1, 10000);
		const auto call = calls()->getAt(0).objectCast<CallCore>();
		QTRY_VERIFY(call->getState() == CallState::IncomingReceived);
		// Ringing, the call has its notification, no window.
		QVERIFY(!shownCallsWindow());
		inEngine([] { CliModel::getInstance()->executeCommand("accept"); });
		QTRY_VERIFY_WITH_TIMEOUT(call->getState() == CallState::StreamsRunning, 5000);
		QTRY_COMPARE(windowCall(), call.get());

		emit call->lTerminate();
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 0, 5000);
		QTRY_VERIFY_WITH_TIMEOUT(caller->finished(), 10000);
		QVERIFY2(caller->exitCode() == 0, caller->log().c_str());
		// The window closes itself after the call, and goes: the next case makes its own.
		const auto anyCallsWindow = [] {
			const auto windows = QGuiApplication::topLevelWindows();
			return std::any_of(windows.begin(), windows.end(),
			                   [](QWindow *window) { return window->objectName() == "callsWindow"; });
		};
		QTRY_VERIFY_WITH_TIMEOUT(!anyCallsWindow(), 5000);
	}

	// The call window on a call it answers: the speaker entry shows the call's state and only a click asks for
	// the opposite; a recording that cannot be written says so; the dialer sends keypad keys and its Enter calls
	// nobody; closing the window during the call asks first, Cancel keeps the call, Confirm ends it and the window
	// closes by itself.
	void theCallWindowAnswersDialsAndRefusesToCloseDuringTheCall() {
		QTest::failOnWarning(QRegularExpression("Window/Call/Call\\w*\\.qml.*Unable to assign \\[undefined\\]"));
		QTemporaryDir folder;
		auto caller = callAlice(folder, "uac_answered_info.xml");
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 1, 10000);
		// Shown on the ringing call: the status says so, only the answer and end buttons are offered. The window
		// goes when the call ends, early too: what is held of it then reads as missing, and the checks fail. The
		// ringing call is the list's current call only until the list reads the engine's calls again, which names
		// no call before one runs: the window is opened on the listed call, as a headset's answer key does.
		AppUtils::openCallsWindow(calls()->getCallGui(calls()->getFirstIncommingPendingCall()));
		QPointer<QQuickWindow> window = callsWindow();
		QVERIFY(window);
		window->requestActivate();
		QVERIFY(QTest::qWaitForWindowActive(window));
		const auto item = [&window](const char *name) { return child(window, name); };
		const auto shown = [&item](const char *name) {
			QQuickItem *found = item(name);
			return found && found->isVisible();
		};
		const auto hidden = [&item](const char *name) {
			QQuickItem *found = item(name);
			return found && !found->isVisible();
		};
		QTRY_COMPARE(text(window, "callStatusText"), "Incoming call");
		// The bar's last button for the header's Tab ring is always one.
		QVERIFY(window && window->property("lastButtonInBottomTab").value<QQuickItem *>());
		QVERIFY(hidden("moreOptionsButton"));
		QVERIFY(hidden("connectedCallButtons"));
		// The bar places the answer button left of the end button a frame after showing it.
		QTRY_VERIFY(shown("acceptCallButton") && item("endCallButton") &&
		            item("acceptCallButton")->mapToScene(QPointF(item("acceptCallButton")->width(), 0)).x() <=
		                item("endCallButton")->mapToScene(QPointF(0, 0)).x());
		// The recordings folder cannot be made (its parent is a file): the call is answered with a record file there.
		QFile blocker(folder.filePath("file"));
		QVERIFY(blocker.open(QIODevice::WriteOnly));
		blocker.close();
		const auto setRecordingsFolder = [](const QString &path) {
			inEngine([path] {
				accounts::engineCore()->getConfig()->setString("ui", "saved_calls_folder", path.toStdString());
			});
		};
		setRecordingsFolder(blocker.fileName() + "/calls");
		const auto restoreFolder = qScopeGuard([&] { setRecordingsFolder(""); });
		click(item("acceptCallButton"));
		// The window follows the list's current call once it runs.
		QPointer<CallCore> call;
		const auto windowCall = [&window]() {
			auto gui = window ? window->property("call").value<CallGui *>() : nullptr;
			return gui ? gui->getCore() : nullptr;
		};
		QTRY_VERIFY_WITH_TIMEOUT((call = windowCall()) && call->getState() == CallState::StreamsRunning &&
		                             call == calls()->getCurrentCallCore().get(),
		                         5000);
		QTRY_VERIFY(shown("connectedCallButtons"));
		theDurationTicksWithoutRedrawingTheWindow();
		if (QTest::currentTestFailed()) return;

		// The conversation panel shows the conversation; the contact's details are a click away and take its place.
		click(item("chatPanelButton"));
		QQuickItem *chatView = nullptr;
		QTRY_VERIFY((chatView = item("selectedChatView")) && chatView->isVisible() && chatView->width() > 0);
		QQuickItem *conversation = child(chatView, "conversationColumn");
		QQuickItem *details = child(chatView, "detailsPanel");
		QTRY_VERIFY2(conversation->isVisible() && !details->isVisible() && conversation->width() == chatView->width(),
		             qPrintable(QString("conversation %1 wide, details %2 over %3")
		                            .arg(conversation->isVisible() ? conversation->width() : 0)
		                            .arg(details->isVisible() ? details->width() : 0)
		                            .arg(chatView->width())));
		views::screenshot(window, "calls-window-chat");
		click(item("detailsPanelButton"));
		QTRY_VERIFY(details->isVisible() && !conversation->isVisible());
		click(item("detailsPanelButton"));
		QTRY_VERIFY(conversation->isVisible() && !details->isVisible());
		click(item("chatPanelButton"));
		QTRY_VERIFY(!item("selectedChatView"));
		// A toast lies above the control bar, clear of the hang-up button, at the window's size and at its smallest:
		// a text of one line, and one of several lines (a recording's path), which the toast lays out after it opened.
		const QSize size = window->size();
		const QString path = Paths::getCapturesDirPath() + "2025-03-07_14-05-09_a_peer_with_a_long_name.mkv";
		for (const QSize &at : {size, window->minimumSize()})
			for (const QString &said : {QStringLiteral("over the bar?"), "Saved as " + path}) {
				window->resize(at);
				QTRY_COMPARE(window->size(), at);
				QMetaObject::invokeMethod(window, "showInformationPopup", Q_ARG(QVariant, "Toast"),
				                          Q_ARG(QVariant, said), Q_ARG(QVariant, false));
				QObject *toast = nullptr;
				for (QObject *object : window->findChildren<QObject *>())
					if (object->property("description").toString() == said) toast = object;
				QVERIFY(toast);
				QTRY_VERIFY(toast->property("opened").toBool());
				QVERIFY(QQuickTest::qWaitForPolish(window));
				const auto sceneRect = [](QQuickItem *shown) {
					return QRectF(shown->mapToScene(QPointF(0, 0)), shown->size());
				};
				const QRectF toastRect = sceneRect(toast->property("background").value<QQuickItem *>());
				const QRectF barRect = sceneRect(item("bottomBar"));
				QVERIFY2(toastRect.bottom() <= barRect.top() && !toastRect.intersects(sceneRect(item("endCallButton"))),
				         qPrintable(QString("%1x%2, \"%3\": toast down to %4, bar from %5")
				                        .arg(at.width())
				                        .arg(at.height())
				                        .arg(said)
				                        .arg(toastRect.bottom())
				                        .arg(barRect.top())));
				QMetaObject::invokeMethod(toast, "close");
				QTRY_VERIFY(views::toasts(window).isEmpty());
			}
		window->resize(size);

		// Speaker: the entry follows a change made elsewhere without asking anything back.
		click(item("moreOptionsButton"));
		QPointer<QQuickItem> speaker = item("speakerEntry");
		QTRY_VERIFY(speaker && speaker->isVisible());
		QVERIFY(!speaker->property("checked").toBool());
		QVERIFY(call);
		emit call->lSetSpeakerMuted(true);
		QTRY_VERIFY(speaker && speaker->property("checked").toBool());
		QCOMPARE(speaker->property("text").toString(), "Activate speaker");
		accounts::settle();
		QVERIFY(call && call->getSpeakerMuted());
		click(speaker);
		QTRY_VERIFY(call && !call->getSpeakerMuted());
		QTRY_VERIFY(speaker && !speaker->property("checked").toBool());

		// Recording: its file cannot be written, which a toast says; the call is not recorded. The toast goes by
		// itself before the dialer is used.
		views::ToastRecorder toasts(window);
		click(item("recordingEntry"));
		QTRY_VERIFY2(toasts.seen("Recording could not start: The call cannot be recorded into " + blocker.fileName()),
		             qPrintable(toasts.all().join('\n')));
		QVERIFY(call && !call->getRecording());
		QTRY_VERIFY_WITH_TIMEOUT(views::toasts(window).isEmpty(), 15000);

		// Dialer: a keypad digit goes to the field and to the caller (which checks it), Backspace takes it back;
		// Enter calls nobody.
		click(item("dialerEntry"));
		QPointer<QQuickItem> field;
		QTRY_VERIFY((field = item("dialerField")) && field->isVisible());
		QCOMPARE(text(window, "panelTitle"), "Dialer");
		QVERIFY(item("endCallButton"));
		item("endCallButton")->forceActiveFocus();
		QTest::keyClick(window, Qt::Key_5, Qt::KeypadModifier);
		QTRY_VERIFY(field && field->property("typedText").toString() == "5");
		QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
		accounts::settle();
		QCOMPARE(calls()->getCount(), 1);
		QVERIFY(window);
		QTest::keyClick(window, Qt::Key_Backspace);
		QTRY_VERIFY(field && field->property("typedText").toString().isEmpty());
		views::screenshot(window, "calls-window-dialer");
		// Tab from the panel's last control leads to the control bar.
		QVERIFY(window);
		QQmlExpression lastOfPanel(qmlContext(window), window,
		                           "Utils.getLastFocusableItemInItem(rightPanel.contentLoader.item)");
		QQuickItem *last = lastOfPanel.evaluate().value<QQuickItem *>();
		QVERIFY(last);
		last->forceActiveFocus(Qt::TabFocusReason);
		QTest::keyClick(window, Qt::Key_Tab);
		QTRY_VERIFY(window &&
		            window->activeFocusItem() == window->property("firstButtonInBottomTab").value<QQuickItem *>());

		// A transfer to a typed address: the confirmation names that address; refused, the call goes on.
		click(item("transferCallButton"));
		QQuickItem *form = nullptr, *suggestions = nullptr;
		QTRY_VERIFY((form = item("transferForm")) && form->isVisible());
		auto searchBar = form->property("searchBar").value<QQuickItem *>();
		QVERIFY(searchBar);
		child(searchBar, "textField")->setProperty("text", "sip:carol@test.local");
		const auto suggestion = [&]() -> QQuickItem * {
			QQuickItem *area =
			    (suggestions = child(form, "suggestionsList")) ? child(suggestions, "contactArea") : nullptr;
			return area && area->isVisible() && text(suggestions, "addressText").contains("carol") ? area : nullptr;
		};
		QTRY_VERIFY_WITH_TIMEOUT(suggestion(), 10000);
		accounts::settle();
		QTRY_VERIFY(suggestion());
		click(suggestion());
		QPointer<QObject> confirmation;
		QTRY_VERIFY((confirmation = window->findChild<QObject *>("confirmationPopup")) &&
		            confirmation->property("opened").toBool());
		QVERIFY(call);
		QCOMPARE(confirmation->property("text").toString(),
		         "You are going to transfer " + call->getRemoteName() + " to sip:carol@test.local.");
		click(views::answerButton(confirmation, false));
		// Answered, the dialog goes.
		QTRY_VERIFY(!confirmation || !confirmation->property("visible").toBool());
		QVERIFY(call);
		QCOMPARE(call->getState(), CallState::StreamsRunning);

		// Closing during the call: refused, asked.
		QPointer<QObject> dialog = window->findChild<QObject *>("terminateAllCallsDialog");
		QVERIFY(dialog);
		const auto answer = [&](bool confirm) {
			QTRY_VERIFY(dialog && dialog->property("opened").toBool());
			click(views::answerButton(dialog, confirm));
			QTRY_VERIFY(dialog && !dialog->property("visible").toBool());
		};
		window->close();
		QTRY_VERIFY(dialog && dialog->property("opened").toBool());
		QVERIFY(window && window->isVisible());
		views::screenshot(window, "calls-window-close-asked");
		answer(false);
		if (QTest::currentTestFailed()) return;
		QVERIFY(call && window);
		QCOMPARE(call->getState(), CallState::StreamsRunning);
		window->close();
		answer(true);
		if (QTest::currentTestFailed()) return;
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 0, 5000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindowHandle, 5000);
		QTRY_VERIFY_WITH_TIMEOUT(caller->finished(), 10000);
		QVERIFY2(caller->exitCode() == 0, caller->log().c_str());
	}

	void theScreenPickerShowsTheScreensAndKeepsTheChoiceInTheCall() {
		QTemporaryDir folder;
		auto caller = callAlice(folder, "uac_answered.xml");
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 1, 10000);
		QQuickItem *list = make("CallListView { width: 1 }");
		QQuickItem *row = nullptr;
		QTRY_VERIFY((row = child(list, "callRow0")) && row->property("modelData").value<QObject *>());
		auto gui = handleOf(row);
		QVERIFY(gui);
		QQuickItem *picker = make("ScreencastSettings { width: 500 }", gui);
		QVERIFY(picker);
		QQuickItem *tile = nullptr;
		QTRY_VERIFY((tile = child(picker, "screenTile0")));
		// A real picture of the virtual screen, scaled into the tile.
		QQuickItem *thumbnail = child(tile, "thumbnail");
		QTRY_COMPARE_WITH_TIMEOUT(thumbnail->property("status").toInt(), 1, 5000);
		QVERIFY(thumbnail->property("implicitWidth").toReal() > 10);
		QCOMPARE(text(tile, "caption"), "Screen 1");
		QVERIFY(!tile->property("selected").toBool());
		views::screenshot(callsWindow(), "screencast-settings");
		click(tile);
		QObject *descriptor = gui->getCore()->property("videoSourceDescriptor").value<QObject *>();
		QObject *descriptorCore = descriptor->property("core").value<QObject *>();
		QTRY_COMPARE(descriptorCore->property("screenSharingIndex").toInt(), 0);
		QTRY_VERIFY(tile->property("selected").toBool());
		// A one-to-one call has nobody to share with: no button.
		QVERIFY(!child(picker, "screencastButton")->isVisible());

		emit gui->getCore()->lTerminate();
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 0, 15000);
		QTRY_VERIFY_WITH_TIMEOUT(caller->finished(), 10000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindowHandle, 5000);
	}

	// SRTP keyed in the SIP body of signalling over UDP: the encryption panel names SRTP and says that its keys
	// went over signalling in the clear.
	void theEncryptionPanelSaysSrtpKeysWentInTheClear() {
		QTemporaryDir folder;
		auto caller = callAlice(folder, "uac_answered_srtp.xml");
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 1, 10000);
		const auto call = calls()->getAt(0).objectCast<CallCore>();
		QTRY_VERIFY(call->getState() == CallState::IncomingReceived);
		emit call->lAccept(false);
		QTRY_VERIFY_WITH_TIMEOUT(call->getState() == CallState::StreamsRunning, 5000);
		QQuickItem *list = make("CallListView { width: 1 }");
		QQuickItem *row = nullptr;
		QTRY_VERIFY((row = child(list, "callRow0")) && row->property("modelData").value<QObject *>());
		auto gui = handleOf(row);
		QVERIFY(gui);
		QQuickItem *panel = make("EncryptionSettings { width: 360; height: 300 }", gui);
		QVERIFY(panel);
		QTRY_COMPARE(text(panel, "mediaEncryptionLine"), "Media encryption : SRTP");
		QVERIFY(child(panel, "keysSentInClearLine")->isVisible());
		// The call window's header claims no more: whoever read the signalling can decrypt the call.
		AppUtils::openCallsWindow(gui);
		QTRY_COMPARE(text(callsWindow(), "encryptionStatusText"), "Unencrypted call");
		QVERIFY(child(callsWindow(), "securityStateLayout")->property("warned").toBool());

		emit gui->getCore()->lTerminate();
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 0, 5000);
		QTRY_VERIFY_WITH_TIMEOUT(caller->finished(), 10000);
		QVERIFY2(caller->exitCode() == 0, caller->log().c_str());
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindowHandle, 5000);
	}

	void theGridChoosesTheLargestSquareCells_data() {
		QTest::addColumn<int>("items");
		QTest::addColumn<QSize>("area");
		QTest::addColumn<int>("rows");
		QTest::addColumn<int>("columns");
		QTest::newRow("one") << 1 << QSize(1000, 600) << 1 << 1;
		QTest::newRow("two wide") << 2 << QSize(1000, 600) << 1 << 2;
		QTest::newRow("two tall") << 2 << QSize(600, 1000) << 2 << 1;
		QTest::newRow("two square: the squarer arrangement") << 2 << QSize(800, 800) << 2 << 2;
		QTest::newRow("three") << 3 << QSize(1000, 600) << 1 << 3;
		QTest::newRow("five") << 5 << QSize(1000, 600) << 2 << 3;
		QTest::newRow("five square") << 5 << QSize(600, 600) << 3 << 3;
		QTest::newRow("seven") << 7 << QSize(1000, 600) << 2 << 4;
		QTest::newRow("ten") << 10 << QSize(1000, 600) << 3 << 4;
		QTest::newRow("none") << 0 << QSize(1000, 600) << 1 << 1;
	}
	void theGridChoosesTheLargestSquareCells() {
		QFETCH(int, items);
		QFETCH(QSize, area);
		QFETCH(int, rows);
		QFETCH(int, columns);
		QQuickItem *mosaic = make("Mosaic { margins: 0 }");
		mosaic->setSize(area);
		QVariant best;
		QVERIFY(
		    QMetaObject::invokeMethod(mosaic, "getBestLayout", Q_RETURN_ARG(QVariant, best), Q_ARG(QVariant, items)));
		const QVariantList layout = best.toList();
		QCOMPARE(layout.value(0).toInt(), rows);
		QCOMPARE(layout.value(1).toInt(), columns);
	}

	// Two plain calls: answering the second holds the first (its row says so); merged, with end-to-end encrypted
	// group calls asked for in the settings, the window says the conference is not encrypted, as its calls are not.
	void theConferenceViewsPlaceTheDevicesOfAThreePartyCall() {
		QTemporaryDir firstFolder, secondFolder;
		// Held when the second call is answered, taken up again by the merge.
		auto first = callAlice(firstFolder, "uac_answered_hold_resume.xml");
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 1, 10000);
		auto second = callAlice(secondFolder, "uac_answered.xml");
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 2, 10000);
		for (int index : {0, 1}) {
			auto call = calls()->getAt(index).objectCast<CallCore>();
			QTRY_VERIFY(call->getState() == CallState::IncomingReceived);
			emit call->lAccept(false);
			QTRY_VERIFY_WITH_TIMEOUT(call->getState() == CallState::StreamsRunning, 5000);
		}
		const auto held = calls()->getAt(0).objectCast<CallCore>();
		QTRY_VERIFY_WITH_TIMEOUT(held->getState() == CallState::Paused, 5000);
		// The collector lets go of the calls' handles that no view holds just before the list is made, and deletes
		// them at the next turn of the event loop: the list's rows still get their calls.
		mApp->getEngine()->collectGarbage();
		QQuickItem *heldList = make("CallListView { width: 400 }");
		const auto rowStates = [&] {
			QStringList states;
			for (const char *row : {"callRow0", "callRow1"})
				states << (child(heldList, row) ? text(child(heldList, row), "callStateText") : QString());
			states.sort();
			return states.join('|');
		};
		// The calls' states, then each row's call and the state the row read, for a failure's message.
		const auto callStates = [&] {
			QString text;
			for (int index = 0; index < calls()->getCount(); ++index) {
				const auto call = calls()->getAt(index).objectCast<CallCore>();
				text += QStringLiteral("%1 at %2; ").arg(int(call->getState())).arg(quintptr(call.get()), 0, 16);
			}
			for (const char *name : {"callRow0", "callRow1"})
				if (QQuickItem *row = child(heldList, name))
					text += QStringLiteral("%1 reads %2 at %3; ")
					            .arg(name)
					            .arg(row->property("callState").toInt())
					            .arg(quintptr(row->property("callCore").value<QObject *>()), 0, 16);
			return text;
		};
		QTRY_COMPARE(rowStates() + " (calls " + callStates() + ")",
		             QString("Call paused|Ongoing Call (calls ") + callStates() + ")");
		// While the account names a meeting server the engine mixes no group call: the merge asked from the call
		// window's list of calls says why, in that window, and leaves the calls as they were.
		const auto setMeetingServer = [&](const char *server) {
			inEngine([&] {
				auto account = accounts::engineCore()->getDefaultAccount();
				auto params = account->getParams()->clone();
				params->setAudioVideoConferenceFactoryAddress(server ? tessaron::Factory::get()->createAddress(server)
				                                                     : nullptr);
				account->setParams(params);
			});
		};
		setMeetingServer("sip:conference-factory@test.local");
		QQuickWindow *window = callsWindow();
		views::ToastRecorder toasts(window);
		click(child(window, "callListButton"));
		QQuickItem *merge = nullptr;
		QTRY_VERIFY((merge = child(window, "mergeCallsButton")) && merge->isVisible());
		// Clear of the panel's close button.
		QQuickItem *close = child(window, "closePanelButton");
		QVERIFY(merge->mapToScene(QPointF(merge->width(), 0)).x() <= close->mapToScene(QPointF(0, 0)).x());
		click(merge);
		QQuickItem *mergeEntry = nullptr;
		QTRY_VERIFY((mergeEntry = child(window, "mergeCallsEntry")) && mergeEntry->isVisible());
		click(mergeEntry);
		QTRY_VERIFY2(toasts.seen("none can be made while the account names a meeting server"),
		             qPrintable(toasts.all().join('\n')));
		QVERIFY(!calls()->getAt(0).objectCast<CallCore>()->isConference());
		setMeetingServer(nullptr);
		mApp->getSettings()->setDisableMeetingsFeature(true);

		const bool endToEndAsked =
		    inEngine([] { return SettingsModel::getInstance()->getCreateEndToEndEncryptedMeetingsAndGroupCalls(); });
		inEngine([] { SettingsModel::getInstance()->setCreateEndToEndEncryptedMeetingsAndGroupCalls(true); });
		emit calls()->lMergeAll();
		QQuickItem *list = make("CallListView { width: 1 }");
		QQuickItem *row = nullptr;
		QTRY_VERIFY_WITH_TIMEOUT((row = child(list, "callRow0")) && row->property("callCore").value<QObject *>() &&
		                             row->property("callCore").value<QObject *>()->property("isConference").toBool(),
		                         5000);
		auto gui = handleOf(row);
		QVERIFY(gui);
		QObject *conference =
		    gui->getCore()->property("conference").value<QObject *>()->property("core").value<QObject *>();
		QTRY_COMPARE_WITH_TIMEOUT(conference->property("participantDeviceCount").toInt(), 3, 5000);
		inEngine([endToEndAsked] {
			SettingsModel::getInstance()->setCreateEndToEndEncryptedMeetingsAndGroupCalls(endToEndAsked);
		});
		// The security the calls have, not the one asked for.
		QCOMPARE(gui->getCore()->getConferenceSecurityLevel(), TessaronEnums::ConferenceSecurityLevel::None);
		QTRY_COMPARE(text(callsWindow(), "encryptionStatusText"), "Unencrypted meeting");

		// The grid: the three devices side by side in a wide area, square tiles of one size.
		QQuickItem *grid = make("CallGridLayout { width: 900; height: 300 }", gui);
		QList<QQuickItem *> tiles;
		const auto gridTiles = [&] {
			tiles = {child(grid, "gridTile0"), child(grid, "gridTile1"), child(grid, "gridTile2")};
			return !tiles.contains(nullptr);
		};
		QTRY_VERIFY(gridTiles());
		QTRY_COMPARE(grid->property("columns").toInt(), 3);
		QCOMPARE(grid->property("rows").toInt(), 1);
		QTRY_VERIFY(tiles[0]->width() > 250 && tiles[0]->width() == tiles[2]->width());
		// Placed at the grid's next polish.
		const auto inOneRow = [&] {
			const auto at = [&](int index) { return tiles[index]->mapToScene(QPointF()); };
			for (int index : {1, 2})
				if (!qFuzzyCompare(at(index).y(), at(0).y()) || at(index).x() <= at(index - 1).x()) return false;
			return true;
		};
		QTRY_VERIFY(inOneRow());

		// The active speaker layout: one large tile and the strip of the other two.
		QQuickItem *speaker = make("ActiveSpeakerLayout { y: 310; width: 900; height: 500 }", gui);
		QTRY_VERIFY(child(speaker, "sideStickers") && child(speaker, "sideStickers")->isVisible());
		QQuickItem *strip = child(speaker, "sideStickers");
		// The tile of the speaker is hidden once the speaker is known: the strip shows the other two.
		const auto stripShown = [&] {
			int shown = 0;
			for (const char *name : {"stripItem0", "stripItem1", "stripItem2"})
				shown += child(strip, name) && child(strip, name)->isVisible() ? 1 : 0;
			return shown;
		};
		QTRY_COMPARE_WITH_TIMEOUT(stripShown(), 2, 5000);
		QQuickItem *large = child(speaker, "activeSpeakerSticker");
		QVERIFY(large->width() > 400);
		// Mixed here, each call carries one member's pictures: the large tile shows the speaker's device, never the
		// window's call (one member's) beside that member's strip tile.
		QVERIFY(conference->property("isLocal").toBool());
		QTRY_VERIFY(large->property("participantDevice").value<QObject *>());
		QVERIFY(!large->property("call").value<QObject *>());
		views::screenshot(callsWindow(), "conference-views");

		// The participants: the local user administers the conference, so the others' rows have their controls.
		QQuickItem *participants = make("ParticipantListView { x: 910; width: 280; height: 400 }", gui);
		QTRY_VERIFY(participants->property("isMeAdmin").toBool());
		QTRY_VERIFY(child(participants, "participantRow2"));
		int controls = 0;
		for (const char *name : {"participantRow0", "participantRow1", "participantRow2"})
			controls += child(child(participants, name), "adminSwitch")->isEnabled() ? 1 : 0;
		QCOMPARE(controls, 2);
		QVERIFY(child(participants, "addParticipantsButton")->isVisible());
		// The area of a conference of three devices: the view of the call's layout, without the local preview.
		QQuickItem *area = make("CallLayout { y: 310; width: 900; height: 500 }", gui);
		const bool activeSpeaker =
		    gui->getCore()->getConferenceVideoLayout() == TessaronEnums::ConferenceLayout::ActiveSpeaker;
		QTRY_VERIFY(child(area, activeSpeaker ? "activeSpeakerSticker" : "gridTile2"));
		QVERIFY(!child(area, "localPreview")->isVisible());
		// A local screen share comes and goes: the area keeps the layout it had, then follows the call's next one.
		const auto layout = gui->getCore()->getConferenceVideoLayout();
		conference->setProperty("isLocalScreenSharing", true);
		conference->setProperty("isLocalScreenSharing", false);
		QTRY_COMPARE(area->property("lastConfLayoutBeforeSharing").toInt(), -1);
		QCOMPARE(area->property("conferenceLayout").toInt(), int(layout));
		const auto next =
		    activeSpeaker ? TessaronEnums::ConferenceLayout::Grid : TessaronEnums::ConferenceLayout::ActiveSpeaker;
		gui->getCore()->setConferenceVideoLayout(next);
		QTRY_COMPARE(area->property("conferenceLayout").toInt(), int(next));

		// The window's end button hangs the group call up: both members' calls end, not the window's call alone. The
		// views made over the window go first: they lie over its bar (the toasts stay above it).
		qDeleteAll(mMade);
		mMade.clear();
		QTRY_VERIFY(window->property("conference").value<QObject *>());
		click(child(window, "endCallButton"));
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 0, 5000);
		QTRY_VERIFY_WITH_TIMEOUT(first->finished() && second->finished(), 10000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindowHandle, 5000);
	}

	// Two peers call, both answered (the second holds the first): the held call taken up again from the call list
	// holds the other, as answering did, so that the microphone reaches one of them; the rows say which, and the call
	// window's transfer panel names the call the window then shows.
	void aHeldCallTakenUpFromTheListHoldsTheOther() {
		EnginePeer bob("bob", 1000, *mKamailio);
		EnginePeer carol("carol", 700, *mKamailio);
		QTRY_VERIFY_WITH_TIMEOUT(bob.registered() && carol.registered(), 10000);
		for (EnginePeer *peer : {&bob, &carol}) {
			const int count = calls()->getCount();
			QVERIFY(inEngine([&] { return peer->core->core()->invite("sip:alice@test.local"); }));
			QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), count + 1, 10000);
			const auto call = calls()->getAt(count).objectCast<CallCore>();
			QTRY_VERIFY_WITH_TIMEOUT(call->getState() == CallState::IncomingReceived, 10000);
			emit call->lAccept(false);
			QTRY_VERIFY_WITH_TIMEOUT(call->getState() == CallState::StreamsRunning, 5000);
		}
		const auto fromBob = calls()->getAt(0).objectCast<CallCore>();
		const auto fromCarol = calls()->getAt(1).objectCast<CallCore>();
		QTRY_VERIFY_WITH_TIMEOUT(fromBob->getState() == CallState::Paused, 5000);
		QQuickItem *list = make("CallListView { width: 400 }");
		const auto rowOf = [&](const QSharedPointer<CallCore> &call) -> QQuickItem * {
			for (const char *name : {"callRow0", "callRow1"})
				if (QQuickItem *row = child(list, name); row && row->property("callCore").value<QObject *>() == call)
					return row;
			return nullptr;
		};
		// The call window's transfer panel names the window's call: carol's, then bob's once his is taken up.
		AppUtils::openCallsWindow(calls()->getCallGui(fromCarol));
		QQuickWindow *window = callsWindow();
		const auto windowCall = [&]() -> CallCore * {
			auto gui = window->property("call").value<CallGui *>();
			return gui ? gui->getCore() : nullptr;
		};
		QTRY_COMPARE(windowCall(), fromCarol.get());
		QQuickItem *transfer = nullptr;
		QTRY_VERIFY((transfer = child(window, "transferCallButton")) && transfer->isVisible());
		click(transfer);
		QTRY_VERIFY(child(window, "callTransferPanel"));
		const auto panelTitle = [&] { return text(window, "panelTitle"); };
		QTRY_COMPARE(panelTitle(), "Transfer " + fromCarol->getRemoteName() + " to…");
		QQuickItem *held = nullptr;
		QTRY_VERIFY((held = rowOf(fromBob)) && text(held, "callStateText") == "Call paused");
		click(child(held, "pauseButton"));
		QTRY_VERIFY_WITH_TIMEOUT(fromBob->getState() == CallState::StreamsRunning, 10000);
		QTRY_VERIFY2_WITH_TIMEOUT(fromCarol->getState() == CallState::Paused, carol.callHistory().c_str(), 10000);
		QVERIFY(carol.reached("alice", tessaron::Call::State::PausedByRemote));
		QTRY_COMPARE(text(rowOf(fromBob), "callStateText"), "Ongoing Call");
		QTRY_COMPARE(text(rowOf(fromCarol), "callStateText"), "Call paused");
		QTRY_COMPARE(windowCall(), fromBob.get());
		QTRY_VERIFY(child(window, "callTransferPanel"));
		QTRY_COMPARE(panelTitle(), "Transfer " + fromBob->getRemoteName() + " to…");

		emit fromBob->lTerminateAllCalls();
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 0, 5000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindowHandle, 5000);
	}

	// The calls tab's group call, its name and participant given: refused while the account asks for conferences
	// on a server (the form stays as it was, the error told); then accepted, its conference calls bob and the tab
	// is back on the history.
	void aGroupCallIsStartedFromTheCallsTab() {
		EnginePeer bob("bob", 1000, *mKamailio);
		QTRY_VERIFY_WITH_TIMEOUT(bob.registered(), 10000);
		QQuickWindow *main = mApp->getMainWindow();
		views::openMainPage(main);
		main->requestActivate();
		QQuickItem *tabs = child(main, "tabbar"), *callsTab = nullptr;
		QTRY_VERIFY(QMetaObject::invokeMethod(tabs, "itemAt", Q_RETURN_ARG(QQuickItem *, callsTab), Q_ARG(int, 0)) &&
		            callsTab);
		views::click(main, callsTab);
		QQuickItem *newCall = nullptr, *form = nullptr;
		QTRY_VERIFY((newCall = child(child(main, "historyListItem"), "newCallButton")) && newCall->isVisible());
		// Group calls are offered where meetings are.
		mApp->getSettings()->setDisableMeetingsFeature(false);
		views::click(main, newCall);
		QTRY_VERIFY(child(main, "newCallForm") && child(child(main, "newCallForm"), "groupButton"));
		// The form slides in: it is clicked where it stays.
		QTRY_VERIFY(!child(main, "listStackView")->property("busy").toBool());
		views::click(main, child(child(main, "newCallForm"), "groupButton"));
		QTRY_VERIFY((form = child(main, "groupCallItem")) && form->isVisible());
		QTRY_VERIFY(!child(main, "listStackView")->property("busy").toBool());
		child(form, "groupName")->setProperty("text", "Team");
		QQuickItem *picker = nullptr;
		QTRY_VERIFY((picker = form->property("addParticipantsLayout").value<QQuickItem *>()));
		QQmlExpression(qmlContext(picker), picker, "selectedParticipants = ['sip:bob@test.local']").evaluate();
		QTRY_COMPARE(form->property("selectedParticipantsCount").toInt(), 1);

		// Calls go through the registrar; the account names a conference factory.
		const auto setFactory = [&](const char *factory) {
			inEngine([&] {
				auto account = accounts::engineCore()->getDefaultAccount();
				auto params = account->getParams()->clone();
				params->setRoutesAddresses({tessaron::Factory::get()->createAddress(mKamailio->uri())});
				params->setAudioVideoConferenceFactoryAddress(factory ? tessaron::Factory::get()->createAddress(factory)
				                                                      : nullptr);
				account->setParams(params);
			});
		};
		// The new route registers the account again: the page reads it registered before that starts (the old
		// binding's state), so the wait is for the new registration's own answer.
		QObject *accountCore =
		    child(main, "callPage")->property("account").value<QObject *>()->property("core").value<QObject *>();
		QVERIFY(accountCore);
		QSignalSpy registrations(accountCore, SIGNAL(registrationStateChanged(QString)));
		setFactory("sip:conference-factory@test.local");
		QTRY_VERIFY_WITH_TIMEOUT(
		    registrations.count() >= 2 && child(main, "callPage")->property("isRegistered").toBool(), 10000);
		views::click(main, child(form, "createButton"));
		QTRY_VERIFY(views::toastShown(main, "Group call"));
		QCOMPARE(child(main, "groupCallItem"), form);
		QCOMPARE(child(form, "groupName")->property("text").toString(), "Team");
		QCOMPARE(form->property("selectedParticipantsCount").toInt(), 1);

		setFactory(nullptr);
		views::click(main, child(form, "createButton"));
		QTRY_VERIFY_WITH_TIMEOUT(inEngine([&] {
			                         const auto incoming = (*bob.core)->getCalls();
			                         return !incoming.empty() &&
			                                incoming.front()->getRemoteAddress()->getUsername() == "alice";
		                         }),
		                         10000);
		QTRY_VERIFY(!child(main, "groupCallItem") && child(main, "historyListItem"));
		QTRY_VERIFY_WITH_TIMEOUT(calls()->getCount() == 1, 5000);
		// Bob answers: the group call's tiles name its people as their addresses of record do, never by the
		// unguessable user of the contact address bob's device calls from.
		inEngine([&] { (*bob.core)->getCalls().front()->accept(); });
		auto group = new CallGui(calls()->getAt(0).objectCast<CallCore>());
		group->setParent(this);
		mHandles << group;
		QQuickItem *grid = make("CallGridLayout { width: 900; height: 300 }", group);
		const auto tileNames = [&] {
			QStringList names;
			for (const char *name : {"gridTile0", "gridTile1", "gridTile2"})
				if (child(grid, name)) names << child(grid, name)->property("displayName").toString();
			names.sort();
			return names.join('|');
		};
		QTRY_COMPARE_WITH_TIMEOUT(tileNames(), QString("alice|bob"), 10000);
		emit calls()->getAt(0).objectCast<CallCore>()->lTerminateAllCalls();
		QTRY_COMPARE_WITH_TIMEOUT(calls()->getCount(), 0, 5000);
		QTRY_VERIFY_WITH_TIMEOUT(inEngine([&] { return (*bob.core)->getCalls().empty(); }), 5000);
		QTRY_VERIFY_WITH_TIMEOUT(!mCallsWindowHandle, 5000);
		mApp->getSettings()->setDisableMeetingsFeature(true);
	}

	// The video item draws its picture straight into the tile: with a radius, clipped to the rounded shape (the corner
	// is the window behind), without one, square.
	void theVideoItemClipsThePictureToItsRoundedShape_data() {
		QTest::addColumn<int>("radius");
		QTest::addColumn<bool>("redCorner");
		QTest::newRow("rounded") << 30 << false;
		QTest::newRow("square") << 0 << true;
	}
	void theVideoItemClipsThePictureToItsRoundedShape() {
		QFETCH(int, radius);
		QFETCH(bool, redCorner);
		// In the main window: the calls window may still be closing after the last test's call, and would take the item
		// with it.
		QQuickWindow *window = mApp->getMainWindow();
		auto camera = qobject_cast<CameraGui *>(views::make(
		    mApp->getEngine(), window,
		    QByteArray("CameraGui { width: 100; height: 100; radius: ") + QByteArray::number(radius) + " }"));
		QVERIFY(camera);
		mMade << camera;
		QTRY_VERIFY(camera->getIsReady());
		// A red square picture, in studio-range Y, U and V.
		std::vector<uint8_t> y(64 * 64, 81), u(32 * 32, 90), v(32 * 32, 240);
		tessaron::VideoFrame frame;
		frame.width = frame.height = 64;
		frame.planes[0] = y.data();
		frame.planes[1] = u.data();
		frame.planes[2] = v.data();
		frame.strides[0] = 64;
		frame.strides[1] = frame.strides[2] = 32;
		QImage picture;
		const QPointF origin = camera->mapToScene(QPointF(0, 0));
		auto pixel = [&](int x, int y) {
			const qreal ratio = picture.width() / qreal(window->width());
			return picture.isNull() ? QColor() : picture.pixelColor(QPoint(origin.x() + x, origin.y() + y) * ratio);
		};
		const auto red = [](const QColor &colour) {
			return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
		};
		camera->getSink()->onVideoFrame(frame);
		QTRY_VERIFY2(!(picture = window->grabWindow()).isNull() && red(pixel(50, 50)),
		             qPrintable(pixel(50, 50).name()));
		QVERIFY2(red(pixel(2, 2)) == redCorner, qPrintable(pixel(2, 2).name()));
	}
};

TEST_MAIN {
	// The microphone plays a tone for the whole run, looped.
	QTemporaryDir media;
	const QString tone = media.filePath("tone.wav");
	test::writeToneWav(tone.toStdString(), 1000, 1.0);
	const QByteArray config = QStringLiteral("[ui]\nauto_check_for_update_on_start=0\n"
	                                         "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\n"
	                                         "sip_tls_port=0\ntransaction_timeout_ms=1500\n"
	                                         "[sound]\nbackends=file,null\nfile_capture_path=%1\n"
	                                         "capture_dev_id=file:capture\n")
	                              .arg(tone)
	                              .toUtf8();
	return runInProgram<CallViewsTest>(argc, argv, config.constData());
}

#include "tst_call_views.moc"
