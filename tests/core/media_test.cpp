// The media objects of the interface on the engine's file devices (a microphone playing a 1 kHz tone, a speaker
// writing WAV files): a voice message recorded for 2 s through its RecorderGui lasts 2 s and plays back with the
// tone to its end; a call answered and recorded twice through its CallCore is listed in the recordings twice, each
// with its peer, date and length, and each plays, and they go when they are all removed; the names and durations the
// recordings show; the player's requests and their answers.
#include "AccountFixture.hpp"
#include "TestApplication.hpp"
#include "core/call/CallCore.hpp"
#include "core/call/CallList.hpp"
#include "core/recorder/RecorderGui.hpp"
#include "core/recording/RecordingCore.hpp"
#include "core/recording/RecordingGui.hpp"
#include "core/recording/RecordingProxy.hpp"
#include "core/sound-player/SoundPlayerGui.hpp"
#include "model/recorder/RecorderModel.hpp"
#include "tool/Utils.hpp"

#include <QAbstractItemModelTester>
#include <QDirIterator>

#include "kamailio.hh"
#include "sipp.hh"
#include "tone.hh"

using accounts::inEngine;
using PlaybackState = TessaronEnums::PlaybackState;
using RecorderState = TessaronEnums::RecorderState;

class MediaTest : public QObject {
	Q_OBJECT

	QTemporaryDir mServices;
	QTemporaryDir mSounds;
	std::unique_ptr<test::Kamailio> mKamailio;

	// What the speaker wrote last: the newest complete out-<n>.wav.
	test::Wav lastPlayed() const {
		QFileInfoList outputs = QDir(mSounds.path()).entryInfoList({"out-*.wav"}, QDir::Files, QDir::Time);
		return outputs.isEmpty() ? test::Wav{} : test::readWav(outputs.first().absoluteFilePath().toStdString());
	}

	// Plays `file` to its end through a player handle as the views do: open, play, the end reported before the
	// stopped state; what the speaker received then holds the tone.
	void playsToTheEndWithTheTone(const QString &file, int expectedMs) {
		SoundPlayerGui player;
		SoundPlayerCore *core = player.getCore();
		QSignalSpy rebuilt(core, &SoundPlayerCore::modelRebuilt);
		QTRY_VERIFY(rebuilt.count() >= 1);
		player.setSource(file);
		emit core->lOpen();
		QTRY_VERIFY(core->getDuration() > 0);
		QVERIFY2(qAbs(core->getDuration() - expectedMs) <= 100, qPrintable(QString::number(core->getDuration())));
		PlaybackState atTheEnd = PlaybackState::ErrorState;
		connect(&player, &SoundPlayerGui::eofReached, this, [&]() { atTheEnd = core->getPlaybackState(); });
		QSignalSpy ends(&player, &SoundPlayerGui::eofReached);
		emit core->lPlay();
		QTRY_COMPARE(core->getPlaybackState(), PlaybackState::PlayingState);
		QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, expectedMs + 5000);
		QCOMPARE(atTheEnd, PlaybackState::PlayingState);
		QTRY_COMPARE(core->getPlaybackState(), PlaybackState::StoppedState);
		test::Wav out;
		QTRY_VERIFY_WITH_TIMEOUT(
		    (out = lastPlayed()).valid && out.samples.size() >= size_t(out.rate) * expectedMs / 1000 * 9 / 10, 5000);
		QVERIFY(test::toneWindows(out.samples, out.rate, 1000, 0.1) >= 0.8);
	}

private slots:
	void initTestCase() {
		letObjectsReadAsText<RecordingGui>();
		test::writeToneWav((mSounds.path() + "/mic.wav").toStdString(), 1000, 1.0, 48000);
		mKamailio = std::make_unique<test::Kamailio>(mServices.path().toStdString());
		QVERIFY2(mKamailio->isRunning(), mKamailio->log().c_str());
		accounts::startCore(QString::fromLatin1(accounts::LoopbackConfig) + "file_capture_path=" + mSounds.path() +
		                    "/mic.wav\nfile_playback_path=" + mSounds.path() + "/out-%n.wav\n");
		auto account = accounts::addAccount("alice", mKamailio->uri(), test::Kamailio::password("alice"));
		QVERIFY(QTest::qWaitFor(
		    [&]() { return inEngine([&]() { return account->getState() == tessaron::RegistrationState::Ok; }); },
		    10000));
	}

	void namesAndDurationsOfRecordings_data() {
		QTest::addColumn<QString>("file");
		QTest::addColumn<QString>("displayName");
		QTest::addColumn<QDateTime>("date");
		const QDateTime march(QDate(2025, 3, 7), QTime(14, 5, 9));
		QTest::newRow("call") << "2025-03-07_14-05-09_alice_.mkv"
		                      << "alice" << march;
		QTest::newRow("second call in the second") << "2025-03-07_14-05-09-2_alice_.mkv"
		                                           << "alice" << march;
		QTest::newRow("two names") << "2025-03-07_14-05-09_alice_bob.mkv"
		                           << "alice" << march;
		QTest::newRow("second name") << "2025-03-07_14-05-09__bob.mkv"
		                             << "bob" << march;
		QTest::newRow("no name") << "2025-03-07_14-05-09.wav"
		                         << "2025-03-07_14-05-09" << march;
		QTest::newRow("voice") << "vocal_2025-03-07_14-05-09-042.mka"
		                       << "vocal_2025-03-07_14-05-09-042" << march;
		QTest::newRow("numbered voice") << "vocal_2025-03-07_14-05-09-042 (1).mka"
		                                << " (1)" << march;
		QTest::newRow("dots") << "my.holiday.mkv"
		                      << "my.holiday" << QDateTime();
		QTest::newRow("impossible date") << "2025-13-40_25-61-61_x.mkv"
		                                 << "x" << QDateTime();
	}
	// The date comes from the name when it holds a valid one, else it is the file's time.
	void namesAndDurationsOfRecordings() {
		QFETCH(QString, file);
		QFETCH(QString, displayName);
		QFETCH(QDateTime, date);
		QTemporaryDir folder;
		const QString path = folder.filePath(file);
		QFile(path).open(QIODevice::WriteOnly);
		RecordingCore recording{QFileInfo(path)};
		QCOMPARE(recording.getDisplayName(), displayName);
		QCOMPARE(recording.getDateTime(), date.isValid() ? date : QFileInfo(path).lastModified());
	}

	void durationTexts() {
		const QList<QPair<int, QString>> table = {
		    {0, "00:00"}, {65000, "01:05"}, {3599999, "59:59"}, {3600000, "1:00:00"}, {36061000, "10:01:01"}};
		for (const auto &[ms, text] : table)
			QCOMPARE(RecordingCore::buildDurationString(ms), text);
		QCOMPARE(RecorderModel::splitSavedFilename("vocal_2025-03-07_14-05-09-042"),
		         QStringList({"vocal", "2025-03-07", "14-05-09-042"}));
		QCOMPARE(RecorderModel::getDateTimeSavedFilename("vocal_2025-03-07_14-05-09-042"),
		         QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9, 42)));
		for (const QString name :
		     {"Vocal_2025-03-07_14-05-09-042", "2025-03-07_14-05-09_alice_", "vocal_2025-03-07_14-05-09-042_x"}) {
			QCOMPARE(RecorderModel::splitSavedFilename(name), QStringList({name}));
			QVERIFY(!RecorderModel::getDateTimeSavedFilename(name).isValid());
		}
		QVERIFY(!RecorderModel::getDateTimeSavedFilename("vocal_2025-03-07_14-05-09-042.mka").isValid());
	}

	// Exports replace the target through a copy (a failed one leaves it); removal of a file already gone counts.
	void exportAndRemove() {
		QTemporaryDir folder;
		const QString path = folder.filePath("2025-03-07_14-05-09_alice_.wav");
		test::writeToneWav(path.toStdString(), 1000, 0.2);
		const QByteArray sound = [&] {
			QFile f(path);
			f.open(QIODevice::ReadOnly);
			return f.readAll();
		}();
		RecordingCore recording{QFileInfo(path)};
		QVERIFY(recording.exportTo(path));
		QDir(folder.path()).mkdir("out");
		QFile old(folder.filePath("out/2025-03-07_14-05-09_alice_.wav"));
		QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
		old.close();
		QVERIFY(recording.exportTo(folder.filePath("out")));
		QVERIFY(old.open(QIODevice::ReadOnly));
		QCOMPARE(old.readAll(), sound);
		old.close();
		QSignalSpy failed(&recording, &RecordingCore::exportFailed);
		QVERIFY(!recording.exportTo(folder.filePath("missing/copy.wav")));
		QCOMPARE(failed.count(), 1);
		QVERIFY(!recording.exportTo(QString()));

		QSignalSpy removed(&recording, &RecordingCore::removed);
		QVERIFY(recording.removeFile());
		QVERIFY(!QFile::exists(path));
		QVERIFY(recording.removeFile());
		QCOMPARE(removed.count(), 2);
	}

	void aVoiceMessageLastsAsLongAsItWasRecordedAndPlaysBack() {
		RecorderGui recorder;
		QSignalSpy ready(&recorder, &RecorderGui::ready);
		QTRY_COMPARE(ready.count(), 1);
		RecorderCore *core = recorder.getCore();
		QVERIFY(core->getModel());
		QCOMPARE(core->getState(), RecorderState::Closed);
		QElapsedTimer ran;
		ran.start();
		emit core->lStart();
		QTRY_COMPARE(core->getState(), RecorderState::Running);
		const QFileInfo file(core->getFile());
		const QString folder = inEngine([] { return SettingsModel::getInstance()->getSavedCallsFolder(); });
		QCOMPARE(file.absolutePath() + "/", folder);
		QVERIFY2(QRegularExpression("^vocal_\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}-\\d{3}\\.mka$")
		             .match(file.fileName())
		             .hasMatch(),
		         qPrintable(file.fileName()));
		QTRY_VERIFY_WITH_TIMEOUT((emit core->lRefresh(), core->getDuration() >= 2000), 5000);
		// The engine's level (about 0.18 for the tone) is shown truncated.
		QCOMPARE(core->getCaptureVolume(), 0);
		// Recorded on past the last refresh: the stopped state shows the file's length, not that refresh's.
		const int refreshed = core->getDuration();
		const auto model = core->getModel();
		QTRY_VERIFY(inEngine([&] { return model->getDuration() > refreshed; }));
		emit core->lStop();
		QTRY_COMPARE(core->getState(), RecorderState::Closed);
		const int recorded = core->getDuration();
		QCOMPARE(recorded, inEngine([&] { return model->getDuration(); }));
		// As long as it ran: two seconds or more (the stop comes after the refresh that read them), never more
		// than the time between the requests.
		QVERIFY2(recorded >= 2000 && recorded <= ran.elapsed(), qPrintable(QString::number(recorded)));
		playsToTheEndWithTheTone(file.absoluteFilePath(), recorded);
	}

	// Two recordings of one call: a file each.
	void aCallRecordedTwiceIsListedTwiceAndBothPlay() {
		RecordingProxy recordings;
		new QAbstractItemModelTester(&recordings, QAbstractItemModelTester::FailureReportingMode::QtTest, this);
		QTRY_VERIFY(!recordings.isLoading());
		const int before = recordings.rowCount();

		auto calls = CallList::create();
		App::getInstance()->setCallList(calls);
		QTemporaryDir sippFolder;
		test::Sipp sipp(sippFolder.path().toStdString(), "uac_answered.xml",
		                "127.0.0.1:" + std::to_string(mKamailio->port()), std::vector<std::string>{"-s", "alice"});
		QTRY_VERIFY2_WITH_TIMEOUT(calls->getCount() == 1, sipp.log().c_str(), 10000);
		// The first call makes the list load the engine's calls again: its row is then a new object.
		for (int round = 0; round < 2; ++round)
			accounts::settle();
		auto call = calls->getAt(0).objectCast<CallCore>();
		QTRY_VERIFY(call && call->getState() == TessaronEnums::CallState::IncomingReceived);
		const QDateTime answered = QDateTime::currentDateTime();
		emit call->lAccept(false);
		QTRY_VERIFY_WITH_TIMEOUT(call->getState() == TessaronEnums::CallState::StreamsRunning, 5000);
		// The gains of the media settings act on the running call.
		QCOMPARE(inEngine([] {
			         SettingsModel::getInstance()->setCaptureGain(0.25f);
			         SettingsModel::getInstance()->setPlaybackGain(0.75f);
			         const auto running = accounts::engineCore()->getCurrentCall();
			         return std::make_pair(running->getMicrophoneVolumeGain(), running->getSpeakerVolumeGain());
		         }),
		         std::make_pair(0.25f, 0.75f));
		const QList<int> lengths{1500, 1000};
		for (const int length : lengths) {
			emit call->lStartRecording();
			QTRY_VERIFY(call->getRecording());
			QElapsedTimer recorded;
			recorded.start();
			QTRY_VERIFY_WITH_TIMEOUT(recorded.elapsed() >= length, length + 1500);
			if (length != lengths.last()) {
				emit call->lStopRecording();
				QTRY_VERIFY(!call->getRecording());
			}
		}
		emit call->lTerminate();
		QTRY_COMPARE_WITH_TIMEOUT(calls->getCount(), 0, 5000);

		// The folder's change lists a recording while it is written (no length yet); the end of the call makes
		// the list read the finished files.
		const auto recordingAt = [&](int row) {
			return recordings.data(recordings.index(row, 0)).value<RecordingGui *>()->getCore();
		};
		QTRY_VERIFY_WITH_TIMEOUT(recordings.rowCount() == before + 2 && recordingAt(0)->getDuration() > 0 &&
		                             recordingAt(1)->getDuration() > 0,
		                         5000);
		// Newest first.
		QList<RecordingCore *> made{recordingAt(1), recordingAt(0)};
		QVERIFY(made[0]->getFilePath() != made[1]->getFilePath());
		for (int i = 0; i < made.size(); ++i) {
			RecordingCore *recording = made[i];
			QVERIFY2(recording->getFileName().endsWith("_tester_.mkv"), qPrintable(recording->getFileName()));
			QCOMPARE(recording->getDisplayName(), "Tester");
			QVERIFY(qAbs(recording->getDateTime().secsTo(answered)) <= 4);
			QVERIFY(recording->isValid());
			QVERIFY2(qAbs(recording->getDuration() - lengths[i]) <= 400,
			         qPrintable(QString::number(recording->getDuration())));
		}
		QCOMPARE(recordings.data(recordings.index(0, 0), Qt::DisplayRole + 1).toString(),
		         Utils::toDateMonthString(answered));
		// A search for the peer finds them; a text with pattern characters is taken as it is.
		recordings.setFilterText("TEST");
		QCOMPARE(recordings.rowCount(), 2);
		recordings.setFilterText("(1)");
		QCOMPARE(recordings.rowCount(), 0);
		recordings.setFilterText("*");
		QCOMPARE(recordings.rowCount(), before + 2);
		for (RecordingCore *recording : made)
			playsToTheEndWithTheTone(recording->getFilePath(), recording->getDuration());
		QTRY_VERIFY_WITH_TIMEOUT(sipp.finished(), 10000);

		// Removing them all deletes the files and empties the list.
		const QString folder = made[0]->getFilePath().section('/', 0, -2);
		recordings.removeAll();
		QCOMPARE(recordings.rowCount(), 0);
		QCOMPARE(QDir(folder).entryList({"*.mkv", "*.mka", "*.wav"}, QDir::Files), QStringList());
	}
};

TESSARON_TEST_MAIN(MediaTest)
#include "media_test.moc"
