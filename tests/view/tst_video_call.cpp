// A video call between the program (alice) and an engine core (bob) through the registrar, both filming the
// test pattern: alice places the call with her camera on; in her call window the peer's tile shows bob's pattern
// (the colour bars under the black and white band of the frame counter) and her preview shows her own; the
// statistics panel describes the video stream (codec, sizes and frame rates both ways); alice's camera button turns
// her camera off (her preview shows her avatar, bob's call hears she sends none); when bob takes his video off,
// his tile shows his avatar again. Then a call with DTLS-SRTP chosen: the window names it, and bob's pattern
// still shows (the video line is keyed too).
#include "ProgramViews.hpp"
#include "TestApplication.hpp"

#include <QRegularExpression>

#include <tessaron/call-params.hh>
#include <tessaron/call.hh>

#include "core/call/CallCore.hpp"
#include "core/call/CallGui.hpp"
#include "core/call/CallList.hpp"
#include "core/utils/AppUtils.hpp"
#include "tool/Utils.hpp"

#include "EnginePeer.hpp"
#include "harness.hh"
#include "kamailio.hh"

using accounts::inEngine;
using views::child;
using views::patternIn;
using CallState = TessaronEnums::CallState;

namespace {
const char *const VideoConfig = "[video]\ncapture=1\ndisplay=1\n";

} // namespace

class VideoCallTest : public QObject {
	Q_OBJECT
public:
	explicit VideoCallTest(QSharedPointer<App> app) : mApp(app) {}

private:
	QSharedPointer<App> mApp;
	QTemporaryDir mServices;
	std::unique_ptr<test::Kamailio> mKamailio;
	std::unique_ptr<EnginePeer> mBob;
	QPointer<QQuickWindow> mCallsWindow;

	CallCore *currentCall() const {
		auto call = mCallsWindow ? mCallsWindow->property("call").value<CallGui *>() : nullptr;
		return call ? call->getCore() : nullptr;
	}
	QQuickItem *item(const char *name) const {
		return child(mCallsWindow, name);
	}
	// Bob's call, in the engine thread.
	std::shared_ptr<tessaron::Call> bobsCall() const {
		const auto calls = mBob->core->core()->getCalls();
		return calls.empty() ? nullptr : calls.front();
	}
	// Bob answers the call that comes with his video: true once it runs.
	bool bobAnswersWithVideo() const {
		return waitFor(
		    [&] {
			    return inEngine([&] {
				    const auto call = bobsCall();
				    if (call && call->getState() == tessaron::Call::State::IncomingReceived) {
					    auto params = mBob->core->core()->createCallParams(call);
					    params->enableVideo(true);
					    call->acceptWithParams(params);
				    }
				    return call && call->getState() == tessaron::Call::State::StreamsRunning;
			    });
		    },
		    20000);
	}
	// Waits on the clock (a window drawing video in software may take long over each turn of the event loop).
	static bool waitFor(const std::function<bool()> &predicate, int milliseconds = 10000) {
		return QTest::qWaitFor(predicate, milliseconds);
	}
	// Whether the tile shows a picture: its video item is loaded and ready.
	static bool pictureShown(QQuickItem *tile) {
		return tile && tile->property("pictureShown").toBool();
	}

private slots:
	void initTestCase() {
		mKamailio = std::make_unique<test::Kamailio>(mServices.path().toStdString());
		QVERIFY2(mKamailio->isRunning(), mKamailio->log().c_str());
		views::startProgram(mApp, {1400, 900});
		if (QTest::currentTestFailed()) return;
		// Registered at the registrar, which is also the route of the calls.
		auto account = inEngine([&] {
			return test::addAccount(*accounts::engineCore(), "alice", mKamailio->uri(),
			                        test::Kamailio::password("alice"));
		});
		QVERIFY(account);
		inEngine([&] { accounts::engineCore()->setDefaultAccount(account); });
		QTRY_VERIFY_WITH_TIMEOUT(inEngine([&] { return account->getState() == tessaron::RegistrationState::Ok; }),
		                         10000);
		mBob = std::make_unique<EnginePeer>("bob", 0, *mKamailio, VideoConfig);
		QTRY_VERIFY_WITH_TIMEOUT(mBob->registered(), 10000);
	}
	// A test that failed midway leaves no call behind: the next one would take it for its own.
	void cleanup() {
		inEngine([&] {
			accounts::engineCore()->terminateAllCalls();
			mBob->core->core()->terminateAllCalls();
		});
		QVERIFY(waitFor(
		    [&] { return inEngine([&] { return accounts::engineCore()->getCalls().empty() && !bobsCall(); }); }));
	}
	void cleanupTestCase() {
		mBob.reset();
	}

	void theCallWindowShowsBothPatterns() {
		AppUtils::createCall("sip:bob@test.local", {{"localVideoEnabled", true}});
		// Bob answers with his video.
		QVERIFY(bobAnswersWithVideo());
		QVERIFY(waitFor([&] { return mApp->getCallList()->getCount() > 0; }));
		mCallsWindow = AppUtils::getOrCreateCallsWindow();
		QVERIFY(mCallsWindow);
		QVERIFY(waitFor([&] { return mCallsWindow->isVisible(); }));
		mCallsWindow->resize(1300, 850);
		QVERIFY(QTest::qWaitForWindowExposed(mCallsWindow));
		QVERIFY(waitFor([&] {
			return currentCall() && currentCall()->getState() == CallState::StreamsRunning &&
			       currentCall()->getRemoteVideoEnabled() && currentCall()->getCameraEnabled();
		}));

		// The peer's tile: bob's bars below his counter's band; the preview: alice's own.
		QQuickItem *remote = nullptr, *preview = nullptr;
		QVERIFY(waitFor([&] { return pictureShown(remote = item("activeSpeakerSticker")); }));
		QVERIFY(waitFor([&] { return pictureShown(preview = item("localPreview")); }));
		// A picture coded at a low rate (the rate falls with losses under load) may smear a colour into the band for
		// a frame: the pattern is awaited whole.
		const auto patternShownIn = [&](QQuickItem *tile) {
			const auto seen = patternIn(mCallsWindow, tile);
			return seen.barColours >= 6 && seen.neutralBand;
		};
		QVERIFY(waitFor([&] { return patternShownIn(remote); }));
		QVERIFY(waitFor([&] { return patternShownIn(preview); }));
		QVERIFY(!child(remote, "noCameraLayout")->isVisible());
		views::screenshot(mCallsWindow, "calls-window-video");

		// The statistics panel's video pane: VP8, 640x480 and more than 10 pictures a second each way.
		click(mCallsWindow, item("openStatisticPanelButton"));
		QQuickItem *pane = nullptr;
		QVERIFY(waitFor([&] { return (pane = item("videoStatsPane")) && pane->isVisible(); }));
		const auto line = [&](int index) { return pane->property("lines").toStringList().value(index); };
		const auto rates = [&] {
			const auto match = QRegularExpression("↑ ([0-9.]+) ↓ ([0-9.]+)").match(line(4));
			return std::make_pair(match.captured(1).toDouble(), match.captured(2).toDouble());
		};
		QVERIFY2(waitFor([&] {
			         return line(0).contains("VP8") && line(3).count("640x480") == 2 && rates().first > 10 &&
			                rates().second > 10;
		         }),
		         qPrintable(pane->property("lines").toStringList().join(" | ")));
		views::screenshot(mCallsWindow, "calls-window-video-statistics");

		// Alice turns her camera off from the bar: her preview shows her avatar, bob no longer gets her video.
		click(mCallsWindow, item("videoCameraButton"));
		QVERIFY(waitFor([&] { return !currentCall()->getCameraEnabled() && !pictureShown(item("localPreview")); }));
		QVERIFY(item("videoCameraButton")->property("checked").toBool());
		QVERIFY(waitFor([&] {
			return inEngine([&] {
				const auto direction = bobsCall()->getRemoteParams()->getVideoDirection();
				return direction == tessaron::MediaDirection::RecvOnly ||
				       direction == tessaron::MediaDirection::Inactive;
			});
		}));

		// Bob takes his video off: his tile shows his avatar.
		QVERIFY(inEngine([&] {
			auto params = mBob->core->core()->createCallParams(bobsCall());
			params->enableVideo(false);
			return bobsCall()->update(params) == 0;
		}));
		QVERIFY(waitFor([&] {
			return !currentCall()->getRemoteVideoEnabled() && !pictureShown(remote = item("activeSpeakerSticker"));
		}));
		QVERIFY(child(remote, "noCameraLayout")->isVisible());
		QVERIFY(child(remote, "stickerAvatar")->isVisible());
		views::screenshot(mCallsWindow, "calls-window-peer-without-video");

		click(mCallsWindow, item("endCallButton"));
		QVERIFY(waitFor([&] { return mApp->getCallList()->getCount() == 0; }));
	}

	void aDtlsCallIsNamedSoAndCarriesThePictures() {
		QCOMPARE(inEngine([] { return accounts::engineCore()->setMediaEncryption(tessaron::MediaEncryption::DTLS); }),
		         0);
		AppUtils::createCall("sip:bob@test.local", {{"localVideoEnabled", true}});
		QVERIFY(bobAnswersWithVideo());
		mCallsWindow = AppUtils::getOrCreateCallsWindow();
		QVERIFY(mCallsWindow);
		QVERIFY(waitFor([&] { return mCallsWindow->isVisible() && currentCall(); }));
		QVERIFY(waitFor([&] { return currentCall()->getEncryption() == TessaronEnums::MediaEncryption::Dtls; }));
		QVERIFY(waitFor(
		    [&] { return item("encryptionStatusText")->property("text").toString() == "DTLS-SRTP encrypted call"; }));
		// Each side names the call so once its own handshake has ended: bob's may end after alice's.
		QVERIFY(waitFor([&] {
			return inEngine([&] {
				return bobsCall()->getCurrentParams()->getMediaEncryption() == tessaron::MediaEncryption::DTLS;
			});
		}));
		QQuickItem *remote = nullptr;
		QVERIFY(waitFor([&] { return pictureShown(remote = item("activeSpeakerSticker")); }));
		QVERIFY(waitFor([&] { return patternIn(mCallsWindow, remote).barColours >= 6; }));
		views::screenshot(mCallsWindow, "calls-window-dtls");
		click(mCallsWindow, item("endCallButton"));
		QVERIFY(waitFor([&] { return mApp->getCallList()->getCount() == 0; }));
		inEngine([] { accounts::engineCore()->setMediaEncryption(tessaron::MediaEncryption::None); });
	}

private:
	void click(QQuickWindow *window, QQuickItem *target) {
		window->requestActivate();
		views::click(window, target);
	}
};

TEST_MAIN {
	const QByteArray config = QByteArray("[ui]\nauto_check_for_update_on_start=0\n"
	                                     "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\n"
	                                     "sip_tls_port=0\n"
	                                     "[sound]\nbackends=null\ndisable_ringing=1\ntone_indications=0\n") +
	                          VideoConfig;
	return runInProgram<VideoCallTest>(argc, argv, config.constData());
}

#include "tst_video_call.moc"
