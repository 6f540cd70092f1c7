// The codecs as the settings show them, over the started engine: the audio slice lists the engine's codecs in
// its order, the video and downloadable slices what the engine has of them; a switch marks its codec changed and
// reaches the engine only when saved, and what was saved is still there after a restart of the engine.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/payload-type/PayloadTypeCore.hpp"
#include "core/payload-type/PayloadTypeGui.hpp"
#include "core/payload-type/PayloadTypeProxy.hpp"

#include <QAbstractItemModelTester>

#include <tessaron/payload-type.hh>

using accounts::inEngine;

class PayloadTypeTest : public QObject {
	Q_OBJECT

	static PayloadTypeCore *row(PayloadTypeProxy &proxy, int index) {
		return proxy.data(proxy.index(index, 0)).value<PayloadTypeGui *>()->getCore();
	}
	static QStringList mimeTypes(PayloadTypeProxy &proxy) {
		QStringList names;
		for (int index = 0; index < proxy.rowCount(); ++index)
			names << row(proxy, index)->getMimeType();
		return names;
	}
	static QStringList engineAudio() {
		return inEngine([] {
			QStringList names;
			for (const auto &codec : accounts::engineCore()->getAudioPayloadTypes())
				names << QString::fromStdString(codec->getMimeType());
			return names;
		});
	}
	static bool engineEnabled(const QString &mime) {
		return inEngine([&] {
			for (const auto &codec : accounts::engineCore()->getAudioPayloadTypes())
				if (QString::fromStdString(codec->getMimeType()) == mime) return codec->enabled();
			return false;
		});
	}
	static std::unique_ptr<PayloadTypeProxy> slice(int filter) {
		auto proxy = std::make_unique<PayloadTypeProxy>();
		proxy->setFilterType(filter);
		return proxy;
	}

private slots:
	void initTestCase() {
		letObjectsReadAsText<PayloadTypeGui>();
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig));
	}

	void slicesFollowTheEngine() {
		auto audio = slice(PayloadTypeProxy::Audio | PayloadTypeProxy::NotDownloadable);
		new QAbstractItemModelTester(audio.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, this);
		auto video = slice(PayloadTypeProxy::Video | PayloadTypeProxy::NotDownloadable);
		auto downloadable = slice(PayloadTypeProxy::Video | PayloadTypeProxy::Downloadable);
		auto all = slice(PayloadTypeProxy::All);
		const QStringList expected = engineAudio();
		QVERIFY(expected.contains("PCMU"));
		QTRY_COMPARE(mimeTypes(*audio), expected);
		PayloadTypeCore *pcmu = row(*audio, int(expected.indexOf("PCMU")));
		QVERIFY(pcmu->getFamily() == PayloadTypeCore::Family::Audio);
		QCOMPARE(pcmu->property("clockRate").toInt(), 8000);
		QCOMPARE(video->rowCount(), 0);
		QCOMPARE(downloadable->rowCount(), 0);
		QCOMPARE(all->rowCount(), 0);
	}

	void aSavedSwitchReachesTheEngineAndSurvivesARestart() {
		auto audio = slice(PayloadTypeProxy::Audio | PayloadTypeProxy::NotDownloadable);
		QTRY_VERIFY(mimeTypes(*audio).contains("PCMA"));
		PayloadTypeCore *pcma = row(*audio, int(mimeTypes(*audio).indexOf("PCMA")));
		QVERIFY(pcma->isEnabled() && engineEnabled("PCMA"));
		QSignalSpy changed(pcma, &PayloadTypeCore::changed);
		// Off and on again: two changes, and the save hands over a value the engine already has.
		pcma->setProperty("enabled", false);
		pcma->setProperty("enabled", true);
		QCOMPARE(changed.count(), 2);
		pcma->save();
		accounts::settle();
		QVERIFY(engineEnabled("PCMA"));
		// Off and saved: the engine stops offering it.
		pcma->setProperty("enabled", false);
		QVERIFY(engineEnabled("PCMA"));
		pcma->save();
		QTRY_VERIFY(!engineEnabled("PCMA"));
		QVERIFY(!pcma->isEnabled());

		accounts::startCore();
		QVERIFY(!engineEnabled("PCMA"));
		auto again = slice(PayloadTypeProxy::Audio | PayloadTypeProxy::NotDownloadable);
		QTRY_VERIFY(mimeTypes(*again).contains("PCMA"));
		QVERIFY(!row(*again, int(mimeTypes(*again).indexOf("PCMA")))->isEnabled());
	}
};

TESSARON_TEST_MAIN(PayloadTypeTest)
#include "payload_type_test.moc"
