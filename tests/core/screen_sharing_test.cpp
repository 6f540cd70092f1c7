// The screen-sharing sources: the screens of the display listed by index under Qt's model tester (the windows
// only once asked for), and a call's choice of screen or window, whose two values exclude each other and change
// only with the engine side's answer.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/screen/ScreenProxy.hpp"
#include "core/videoSource/VideoSourceDescriptorCore.hpp"
#include "model/videoSource/VideoSourceDescriptorModel.hpp"

#include <QAbstractItemModelTester>
#include <QScreen>

#include <tessaron/video-source-descriptor.hh>

using accounts::inEngine;

class ScreenSharingTest : public QObject {
	Q_OBJECT

private slots:
	void initTestCase() {
		// Qt's model tester wants the display role as text: a row reads as its name.
		QMetaType::registerConverterFunction(
		    [](const void *in, void *out) {
			    *static_cast<QString *>(out) = static_cast<const QVariantMap *>(in)->value("name").toString();
			    return true;
		    },
		    QMetaType::fromType<QVariantMap>(), QMetaType::fromType<QString>());
	}

	void screensAreListedAtOnceWindowsWhenAsked() {
		ScreenProxy screens;
		new QAbstractItemModelTester(&screens, QAbstractItemModelTester::FailureReportingMode::QtTest, &screens);
		QCOMPARE(screens.getCount(), 0);
		screens.setMode(ScreenList::SCREENS);
		const auto all = QGuiApplication::screens();
		QCOMPARE(screens.getCount(), all.size());
		for (int row = 0; row < all.size(); ++row) {
			const QVariantMap screen = screens.getAt(row).toMap();
			QCOMPARE(screen.value("screenIndex").toInt(), row);
			QCOMPARE(screen.value("name").toString(), all.at(row)->name());
			QVERIFY(!screen.contains("windowId"));
		}
		screens.setMode(ScreenList::WINDOWS);
		for (const QVariant &window : screens.getAll()) {
			QVERIFY(window.toMap().contains("windowId"));
			QVERIFY(!window.toMap().contains("screenIndex"));
		}
	}

	void aScreenAndAWindowExcludeEachOther() {
		const auto descriptor = inEngine([]() {
			auto desc = std::make_shared<tessaron::VideoSourceDescriptor>();
			desc->setScreenSharing(tessaron::VideoSourceScreenSharingType::Display, reinterpret_cast<void *>(1));
			return desc;
		});
		auto core = inEngine([&]() { return VideoSourceDescriptorCore::create(descriptor); });
		QCOMPARE(core->getScreenSharingIndex(), 1);
		QSignalSpy windows(core.get(), &VideoSourceDescriptorCore::windowIdChanged);
		QSignalSpy screens(core.get(), &VideoSourceDescriptorCore::screenIndexChanged);

		core->setProperty("windowId", qulonglong(0x2a00007));
		// A request: the value comes with the answer.
		QCOMPARE(core->getWindowId(), qulonglong(1));
		QTRY_COMPARE(core->getWindowId(), qulonglong(0x2a00007));
		QCOMPARE(core->getScreenSharingIndex(), -1);
		// The same window again changes nothing.
		windows.clear();
		screens.clear();
		core->setProperty("windowId", qulonglong(0x2a00007));
		accounts::settle();
		QCOMPARE(windows.count() + screens.count(), 0);

		core->setProperty("screenSharingIndex", 0);
		QTRY_COMPARE(core->getScreenSharingIndex(), 0);
		QCOMPARE(core->getWindowId(), qulonglong(0));
		// The shared descriptor followed the choices.
		QCOMPARE(inEngine([&]() { return core->getModel()->getDescriptor().get(); }), descriptor.get());
		QVERIFY(descriptor->getScreenSharingType() == tessaron::VideoSourceScreenSharingType::Display);
	}
};

TESSARON_TEST_MAIN(ScreenSharingTest)
#include "screen_sharing_test.moc"
