// Message contents in the whole program, over two phones through the test registrar and the stub file-transfer
// server: the program is alice, whose microphone plays a 1 kHz tone and whose speaker writes out-<n>.wav; bob is a
// second engine core. A voice message recorded with the composer's record button reaches bob as a voice recording
// of its length; bob sends it back, and its bubble in the history plays it to the end with the tone. A meeting
// invitation card shows its times, its peer-written description as text, its participants and Join by its state; the
// card of bob's invitation follows his meeting, and offers Join no more once he cancels it; his next meeting at the
// same address has a card of its own.
#include "ChatViews.hpp"
#include "TestApplication.hpp"

#include <QSignalSpy>

#include <tessaron/content.hh>

#include "core/chat/message/content/ChatMessageContentCore.hpp"
#include "core/conference/ConferenceInfoCore.hpp"
#include "core/conference/ConferenceInfoGui.hpp"
#include "model/setting/SettingsModel.hpp"
#include "stub-server.hh"
#include "tone.hh"

using accounts::inEngine;
using views::child;
using views::rowAt;

namespace {
// The folder of the program's sounds (the microphone's tone, the speaker's files) and of the transfer server.
QTemporaryDir &files() {
	static QTemporaryDir dir;
	return dir;
}

// The longest of the speaker files written since `before` (the names then).
test::Wav longestPlayedSince(const QStringList &before) {
	test::Wav longest;
	for (const QFileInfo &output : QDir(files().path()).entryInfoList({"out-*.wav"}, QDir::Files)) {
		if (before.contains(output.fileName())) continue;
		test::Wav played = test::readWav(output.absoluteFilePath().toStdString());
		if (played.valid && (!longest.valid || played.samples.size() > longest.samples.size())) longest = played;
	}
	return longest;
}

// Bob's voice content of a message, once downloaded (its path is set when the download starts).
std::shared_ptr<tessaron::Content> downloadedVoice(const std::shared_ptr<tessaron::ChatMessage> &message) {
	return inEngine([&]() -> std::shared_ptr<tessaron::Content> {
		for (const auto &content : message ? message->getContents() : std::list<std::shared_ptr<tessaron::Content>>())
			if (content->isVoiceRecording() && content->isFile()) return content;
		return nullptr;
	});
}
} // namespace

class MessageContentsTest : public QObject {
	Q_OBJECT
public:
	MessageContentsTest(QSharedPointer<App> app, std::string transferUrl) : mScene(app), mTransferUrl(transferUrl) {}

private:
	views::AliceAndBob mScene;
	std::string mTransferUrl;
	chat::Peers &mPeers = mScene.peers();

	QQuickWindow *window() const {
		return mScene.window();
	}
	QQuickItem *make(const QByteArray &body) {
		return mScene.make(body);
	}

private slots:
	void initTestCase() {
		mScene.start({1200, 900}, "[app]\nauto_download_incoming_files_max_size=0\n[misc]\nfile_transfer_server_url=" +
		                              mTransferUrl + "\n");
		if (QTest::currentTestFailed()) return;
		QVERIFY(mScene.chat());
		mScene.activateWindow();
	}
	void cleanup() {
		mScene.clearViews();
	}
	void cleanupTestCase() {
		mScene.stop();
	}

	void recordedSentReceivedAndPlayedBack() {
		make("Rectangle { width: 1200; height: 900; color: \"white\" }");
		QQuickItem *composer = make("ChatDroppableTextArea { y: 800; width: 700 }");
		QVERIFY(composer);
		QQuickItem *record = child(composer, "recordButton");
		QTRY_VERIFY(record && record->isVisible());
		// The recording lasts no longer than from before this click to after the recording stopped.
		QElapsedTimer recording;
		recording.start();
		views::click(window(), record);
		QQuickItem *voice = nullptr;
		QTRY_VERIFY((voice = child(composer, "voiceMessage")));
		QQuickItem *bar = child(voice, "voiceProgressBar");
		QTRY_VERIFY_WITH_TIMEOUT(bar->property("recording").toBool(), 5000);
		QTRY_VERIFY_WITH_TIMEOUT(bar->property("progressDuration").toInt() >= 1500, 10000);
		views::screenshot(window(), "voice-recording");
		// Send while recording: the recording stops, becomes a message, is sent, and the text face comes back.
		views::click(window(), child(composer, "sendVoiceButton"));
		QTRY_VERIFY_WITH_TIMEOUT(!child(composer, "voiceMessage") && child(composer, "recordButton")->isVisible(),
		                         10000);
		const qint64 recordedAtMost = recording.elapsed();

		auto bobRoom = mPeers.bobRoom();
		std::shared_ptr<tessaron::Content> atBob;
		QTRY_VERIFY_WITH_TIMEOUT(
		    (atBob = downloadedVoice(inEngine([&] { return bobRoom->getLastMessageInHistory(); }))), 15000);
		const int duration = inEngine([&] { return atBob->getFileDuration(); });
		QVERIFY2(duration >= 1500 && duration <= recordedAtMost,
		         qPrintable(QString("%1 of at most %2").arg(duration).arg(recordedAtMost)));

		// Bob sends the recording back.
		inEngine([&] {
			auto content = mPeers.bob()->createContent();
			content->setType("audio");
			content->setSubtype("x-matroska");
			content->setName("back.mka");
			content->setFilePath(atBob->getFilePath());
			content->setVoiceRecording(true);
			content->setFileDuration(duration);
			bobRoom->createFileTransferMessage(content)->send();
		});
		accounts::settle();
		QQuickItem *list = make("ChatMessagesListView { width: 700; height: 700 }");
		// The newest row is bob's message once it has arrived and been downloaded (alice's own is under it).
		const auto voiceOfRow = [&]() -> QQuickItem * {
			QQuickItem *row = rowAt(list, 0);
			QQuickItem *voice = row ? child(row, "chatAudioContent") : nullptr;
			if (!voice || !child(row, "chatMessage")->property("isRemoteMessage").toBool()) return nullptr;
			QObject *content = voice->property("chatMessageContentGui").value<QObject *>();
			QObject *core = content ? content->property("core").value<QObject *>() : nullptr;
			const bool downloaded =
			    core && !core->property("isFileTransfer").toBool() && !core->property("filePath").toString().isEmpty();
			return downloaded ? voice : nullptr;
		};
		QTRY_VERIFY_WITH_TIMEOUT(voiceOfRow(), 15000);
		QTRY_COMPARE_WITH_TIMEOUT(mScene.chat()->property("unreadMessagesCount").toInt(), 0, 5000);
		const QStringList before = QDir(files().path()).entryList({"out-*.wav"});
		// Played with the bar's button; the position moves on to the end. A row is made again when its message
		// changes: the button of the row shown is pressed.
		QPointer<QQuickItem> played;
		QTRY_VERIFY_WITH_TIMEOUT(
		    [&] {
			    QQuickItem *voice = voiceOfRow();
			    if (!voice) return false;
			    if (voice != played) {
				    played = voice;
				    views::click(window(), child(child(voice, "voiceProgressBar"), "playStopButton"));
			    }
			    return voice->property("isPlaying").toBool();
		    }(),
		    10000);
		QQuickItem *playedBar = child(played, "voiceProgressBar");
		QCOMPARE(playedBar->property("progressDuration").toInt(), duration);
		QSignalSpy ends(played, SIGNAL(endOfFileReached()));
		QTRY_VERIFY_WITH_TIMEOUT(playedBar->property("progressPosition").toInt() > 0, 5000);
		views::screenshot(window(), "voice-playing");
		QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, duration + 5000);
		QTRY_VERIFY(!played->property("isPlaying").toBool());
		test::Wav out;
		QTRY_VERIFY_WITH_TIMEOUT((out = longestPlayedSince(before)).valid &&
		                             out.samples.size() >= size_t(out.rate) * duration / 1000 * 9 / 10,
		                         5000);
		QVERIFY(test::toneWindows(out.samples, out.rate, 1000, 0.1) >= 0.8);
	}

	void invitationCard() {
		ConferenceInfoGui meeting;
		ConferenceInfoCore *info = meeting.getCore();
		const QDateTime start(QDate(2026, 3, 2), QTime(23, 30));
		info->setSubject("Weekly");
		info->setDateTime(start);
		info->setDuration(90);
		info->setDescription("<b>agenda</b> at https://example.org");
		info->addParticipants({"sip:ann@test.local", "sip:ben@test.local", "sip:cid@test.local"});
		make("Rectangle { width: 1200; height: 900; color: \"white\" }");
		QQuickItem *card = make("ChatMessageInvitationBubble {}");
		QVERIFY(card);
		card->setProperty("conferenceInfoGui", QVariant::fromValue(&meeting));
		const double offset = start.offsetFromUtc() / 3600.0;
		QCOMPARE(child(card, "invitationTimes")->property("text").toString(),
		         QString("from 23:30 to 01:00 (UTC%1%2)").arg(offset > 0 ? "+" : "").arg(offset));
		QCOMPARE(child(card, "invitationDay")->property("text").toString(), "2");
		// The organiser (alice, once the engine has told the new meeting) counts among the participants.
		QTRY_COMPARE(child(card, "invitationParticipants")->property("text").toString(), "4 participants");
		QVERIFY(!child(card, "invitationStatus")->isVisible());
		// Joining calls the meeting's address: it is offered though alice's account has no conference server (and
		// so no meetings of her own).
		inEngine([] { SettingsModel::getInstance()->setDisableMeetingsFeature(true); });
		QVERIFY(child(card, "joinButton")->isVisible());
		// The description is the peer's text: its markup is shown, its web address is a link.
		QString description;
		QTRY_VERIFY(!(description = child(card, "invitationDescription")->property("text").toString()).isEmpty());
		QVERIFY2(!description.contains("<b>") && description.contains("href=\"https://example.org\""),
		         qPrintable(description));
		views::screenshot(window(), "invitation");

		info->setConferenceInfoState(TessaronEnums::ConferenceInfoState::Cancelled);
		QTRY_COMPARE(child(card, "invitationStatus")->property("text").toString(), "Meeting has been cancelled :");
		QVERIFY(!child(card, "joinButton")->isVisible());
		// Without description, participants and organiser only the upper card is left.
		info->setDescription("");
		info->clearParticipants();
		info->setOrganizerAddress("");
		QTRY_VERIFY(!child(card, "invitationDetails")->isVisible());
	}

	void anInvitationsCardFollowsItsMeeting() {
		const auto alices = mPeers.aliceRoom();
		const auto bobs = mPeers.bobRoom();
		// The calendar of alice's last message, when it is of the meeting of that UID.
		const auto lastCalendar = [&](const std::string &uid = "planning") {
			return inEngine([&]() -> std::shared_ptr<tessaron::Content> {
				const auto message = alices->getLastMessageInHistory();
				for (const auto &content :
				     message ? message->getContents() : std::list<std::shared_ptr<tessaron::Content>>())
					if (content->isIcalendar() && content->getUtf8Text().find("UID:" + uid + "@") != std::string::npos)
						return content;
				return nullptr;
			});
		};
		inEngine([&] { chat::sendCalendar(bobs, chat::bobsMeeting(chat::MeetingNews::Invitation)); });
		std::shared_ptr<tessaron::Content> invitation;
		QTRY_VERIFY_WITH_TIMEOUT((invitation = lastCalendar()), 10000);
		const auto content = inEngine([&] { return ChatMessageContentCore::create(invitation, nullptr); });
		make("Rectangle { width: 1200; height: 900; color: \"white\" }");
		QQuickItem *card = make("ChatMessageInvitationBubble {}");
		QVERIFY(card);
		card->setProperty("conferenceInfoGui", QVariant::fromValue(content->getConferenceInfo()));
		QTRY_VERIFY(child(card, "joinButton")->isVisible());

		// The cancellation comes in a message of its own; the card of the invitation shows it at once.
		inEngine([&] { chat::sendCalendar(bobs, chat::bobsMeeting(chat::MeetingNews::Cancellation)); });
		QTRY_COMPARE_WITH_TIMEOUT(child(card, "invitationStatus")->property("text").toString(),
		                          "Meeting has been cancelled :", 10000);
		QVERIFY(!child(card, "joinButton")->isVisible());

		// Bob's next meeting at the same address (his room) is a meeting of its own: its card names it and offers
		// Join, and the first card stays cancelled.
		inEngine([&] { chat::sendCalendar(bobs, chat::bobsMeeting(chat::MeetingNews::Invitation, "retro", "Retro")); });
		std::shared_ptr<tessaron::Content> next;
		QTRY_VERIFY_WITH_TIMEOUT((next = lastCalendar("retro")), 10000);
		const auto nextContent = inEngine([&] { return ChatMessageContentCore::create(next, nullptr); });
		QQuickItem *nextCard = make("ChatMessageInvitationBubble { y: 450 }");
		QVERIFY(nextCard);
		nextCard->setProperty("conferenceInfoGui", QVariant::fromValue(nextContent->getConferenceInfo()));
		QTRY_COMPARE(child(nextCard, "invitationSubject")->property("text").toString(), "Retro");
		QTRY_VERIFY(child(nextCard, "joinButton")->isVisible());
		QCOMPARE(child(card, "invitationSubject")->property("text").toString(), "Planning");
		QVERIFY(!child(card, "joinButton")->isVisible());
	}
};

TEST_MAIN {
	test::writeToneWav((files().path() + "/mic.wav").toStdString(), 1000, 1.0, 48000);
	QDir().mkpath(files().path() + "/transfers");
	test::StubServer server("stub_http.py", {"--root", (files().path() + "/transfers").toStdString()});
	// Do not disturb keeps the message alert off the speaker: played at bob's message, it could still be running
	// when the voice message starts, which then goes on in the alert's file.
	const QByteArray config = (QStringLiteral("[ui]\nauto_check_for_update_on_start=0\ndo_not_disturb=1\n") +
	                           QString::fromLatin1(accounts::LoopbackConfig) + "file_capture_path=" + files().path() +
	                           "/mic.wav\nfile_playback_path=" + files().path() +
	                           "/out-%n.wav\n[app]\nauto_download_incoming_files_max_size=0\n"
	                           "[misc]\nfile_transfer_server_url=" +
	                           QString::fromStdString(server.url("/ft")) + "\n")
	                              .toUtf8();
	return runInProgram<MessageContentsTest>(argc, argv, config.constData(), server.url("/ft"));
}

#include "tst_message_contents.moc"
