// What a call's parameters ask on the wire and on the streams (the media directions, the audio left out, early
// media each way in either role), and the early media of a scripted callee played instead of the ringback.
#include <gtest/gtest.h>

#include <tessaron/tessaron.hh>

#include <fstream>
#include <sstream>

#include "call-media-fixture.hh"
#include "core/core-impl.hh"
#include "media/audio-devices.hh"
#include "ports.hh"
#include "sipp.hh"
#include "tone.hh"
#include "udp-stub-server.hh"

namespace call_directions_test {

using namespace test::call_media;

namespace {
// The media end of a scripted peer: its audio and video sockets count what arrive, and its audio socket sends
// loud PCMU packets, one every 20 ms, to the port it is given.
class MediaPeer {
public:
	MediaPeer() :
	    mAudio([this](const std::vector<uint8_t> &, const test::UdpStubServer::Reply &) { ++audioIn; }),
	    mVideo([this](const std::vector<uint8_t> &, const test::UdpStubServer::Reply &) { ++videoIn; }) {}
	~MediaPeer() {
		mStop = true;
		if (mSender.joinable()) mSender.join();
	}
	int audioPort() const {
		return mAudio.port();
	}
	int videoPort() const {
		return mVideo.port();
	}
	void sendTo(int port) {
		mSender = std::thread([this, port] {
			std::vector<uint8_t> packet(12 + 160);
			packet[0] = 0x80;
			for (size_t i = 12; i < packet.size(); ++i)
				packet[i] = i % 2 ? 0x00 : 0x80; // full scale, both signs
			for (uint16_t sequence = 1; !mStop; ++sequence) {
				const uint32_t timestamp = sequence * 160u;
				packet[2] = static_cast<uint8_t>(sequence >> 8);
				packet[3] = static_cast<uint8_t>(sequence);
				for (int i = 0; i < 4; ++i)
					packet[4 + i] = static_cast<uint8_t>(timestamp >> (24 - 8 * i));
				packet[8] = 0x12; // SSRC
				mAudio.sendTo(port, packet);
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
			}
		});
	}
	std::atomic<int> audioIn{0};
	std::atomic<int> videoIn{0};

private:
	test::UdpStubServer mAudio;
	test::UdpStubServer mVideo;
	std::atomic<bool> mStop{false};
	std::thread mSender;
};

// The media lines of an SDP: "audio" or "video", its port, and its direction attribute ("" when none).
struct SdpLine {
	std::string media;
	int port = 0;
	std::string direction;
};
std::vector<SdpLine> sdpLines(const std::string &sdp) {
	std::vector<SdpLine> lines;
	std::istringstream in(sdp);
	for (std::string line; std::getline(in, line);) {
		if (!line.empty() && line.back() == '\r') line.pop_back();
		if (line.rfind("m=", 0) == 0) {
			std::istringstream fields(line.substr(2));
			SdpLine media;
			fields >> media.media >> media.port;
			lines.push_back(media);
		}
		for (const char *direction : {"sendrecv", "sendonly", "recvonly", "inactive"})
			if (!lines.empty() && line == std::string("a=") + direction) lines.back().direction = direction;
	}
	return lines;
}

std::string fileText(const std::string &path) {
	std::ifstream in(path);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(ScriptedCallees, EarlyMediaPlaysInsteadOfTheRingback) {
	test::TempDir folder;
	auto alice = makePhone("alice", "", nullptr);
	test::Sipp callee(folder.path(), "uas_early_media.xml", "", {"-mp", std::to_string(test::freeMediaPorts())});
	auto call = (*alice)->invite(callee.uri("service"));
	ASSERT_TRUE(call);
	ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == State::OutgoingRinging; }))
	    << callee.log();
	EXPECT_TRUE((*alice)->impl().audio->sounds().looping()) << "the ringback plays";
	ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == State::OutgoingEarlyMedia; }));
	EXPECT_FALSE((*alice)->impl().audio->sounds().looping()) << "no ringback over the announcement";
	ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == State::StreamsRunning; }));
	EXPECT_GT(call->getPlayVolume(), -60.0f);
	EXPECT_EQ(call->terminate(), 0);
	ASSERT_TRUE(
	    run({alice->get()}, [&] { return alice->events->state(call) == State::Released && callee.finished(); }));
	EXPECT_EQ(callee.exitCode(), 0) << callee.log();
	// The announcement came before the answer, on the same speaker file.
	const auto heard = test::readWav(alice->output());
	EXPECT_GT(test::levelDb(test::slice(heard, 0, 1.2)), -50.0);
}

// What the parameters of a call ask, on the wire: the direction its SDP states for the audio (and the video), the
// audio line left out, and media before the answer, each way, in either role. The peer is sipp with the test's
// own sockets as its media: they count what the engine sends, and send it audio whatever the SDP said, which the
// engine plays only when its direction takes it in.
TEST(CallParameters, DirectionsAudioAndEarlyMediaActOnTheWireAndOnTheStreams) {
	using Direction = tessaron::MediaDirection;
	enum class Role { Caller, EarlyCaller, EarlyCallee };
	const struct {
		const char *name;
		Role role;
		std::function<void(tessaron::CallParams &)> ask;
		std::vector<std::pair<std::string, std::string>> lines; // media line, direction ("0": the port is 0)
		bool sends, plays, sendsVideo;
	} cases[] = {
	    {"sendrecv", Role::Caller, [](auto &) {}, {{"audio", "sendrecv"}}, true, true, false},
	    {"sendonly",
	     Role::Caller,
	     [](auto &p) { p.setAudioDirection(Direction::SendOnly); },
	     {{"audio", "sendonly"}},
	     true,
	     false,
	     false},
	    {"recvonly",
	     Role::Caller,
	     [](auto &p) { p.setAudioDirection(Direction::RecvOnly); },
	     {{"audio", "recvonly"}},
	     false,
	     true,
	     false},
	    {"inactive",
	     Role::Caller,
	     [](auto &p) { p.setAudioDirection(Direction::Inactive); },
	     {{"audio", "inactive"}},
	     false,
	     false,
	     false},
	    {"no audio, video received only",
	     Role::Caller,
	     [](auto &p) {
		     p.enableAudio(false);
		     p.enableVideo(true);
		     p.setVideoDirection(Direction::RecvOnly);
	     },
	     {{"audio", "0"}, {"video", "recvonly"}},
	     false,
	     false,
	     false},
	    {"video with the camera off",
	     Role::Caller,
	     [](auto &p) {
		     p.enableVideo(true);
		     p.enableCamera(false);
	     },
	     {{"audio", "sendrecv"}, {"video", "recvonly"}},
	     true,
	     true,
	     false},
	    {"early media, not sent", Role::EarlyCaller, [](auto &) {}, {{"audio", "sendrecv"}}, false, true, false},
	    {"early media, sent",
	     Role::EarlyCaller,
	     [](auto &p) { p.enableEarlyMediaSending(true); },
	     {{"audio", "sendrecv"}},
	     true,
	     true,
	     false},
	    {"early media of the callee, sent",
	     Role::EarlyCallee,
	     [](auto &p) { p.enableEarlyMediaSending(true); },
	     {{"audio", "sendrecv"}},
	     true,
	     true,
	     false},
	    {"early media of the callee, listening",
	     Role::EarlyCallee,
	     [](auto &) {},
	     {{"audio", "sendrecv"}},
	     false,
	     true,
	     false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		test::LogCapture logs;
		test::TempDir folder;
		MediaPeer peer;
		const int sipPort = test::freePort();
		auto alice = makePhone("alice", "sip_udp_port=" + std::to_string(sipPort) + "\n", nullptr);
		alice->events->autoAnswer = false;
		auto params = (*alice)->createCallParams(nullptr);
		c.ask(*params);
		// What the engine's SDP says, as sipp received it.
		const std::string sdpFile = folder.file("sdp.txt");
		const auto sdp = [&] { return fileText(sdpFile); };
		// sipp answers the audio in the direction that mirrors the offer's, or refuses it as it was left out, and sends
		// on the video line asked for.
		std::string answerDirection = "sendrecv";
		bool audioLeftOut = false, videoTaken = false;
		for (const auto &[media, direction] : c.lines) {
			videoTaken = videoTaken || media == "video";
			if (media == "audio") {
				audioLeftOut = direction == "0";
				answerDirection = direction == "sendonly"   ? "recvonly"
				                  : direction == "recvonly" ? "sendonly"
				                  : audioLeftOut            ? "inactive"
				                                            : direction;
			}
		}
		std::unique_ptr<test::Sipp> sipp;
		std::shared_ptr<Call> call;
		if (c.role == Role::EarlyCallee) {
			sipp = std::make_unique<test::Sipp>(
			    folder.path(), "uac_media_early.xml", "127.0.0.1:" + std::to_string(sipPort),
			    std::vector<std::string>{"-s", "alice", "-key", "offer_audio_port", std::to_string(peer.audioPort()),
			                             "-key", "answer_file", sdpFile});
			ASSERT_TRUE(run({alice->get()}, [&] {
				return alice->call() && alice->events->state(alice->call()) == State::IncomingReceived;
			})) << sipp->log();
			call = alice->call();
			auto accepted = (*alice)->createCallParams(call);
			c.ask(*accepted);
			ASSERT_EQ(call->acceptEarlyMediaWithParams(accepted), 0);
			EXPECT_EQ(call->getState(), State::IncomingEarlyMedia);
		} else {
			const bool early = c.role == Role::EarlyCaller;
			sipp = std::make_unique<test::Sipp>(
			    folder.path(),
			    early        ? "uas_media_early.xml"
			    : videoTaken ? "uas_media_answer_video.xml"
			                 : "uas_media_answer.xml",
			    "",
			    std::vector<std::string>{
			        "-key", "offer_file", sdpFile, "-key", "answer_dir", answerDirection, "-key", "answer_audio_port",
			        audioLeftOut ? "0" : std::to_string(peer.audioPort()), "-key", "answer_video_port",
			        videoTaken ? std::to_string(peer.videoPort()) : "0", "-key", "answer_video_dir", "sendonly"});
			call = (*alice)->inviteAddressWithParams(tessaron::Factory::get()->createAddress(sipp->uri("service")),
			                                         params);
			ASSERT_TRUE(call);
		}
		const State running = c.role == Role::Caller        ? State::StreamsRunning
		                      : c.role == Role::EarlyCaller ? State::OutgoingEarlyMedia
		                                                    : State::IncomingEarlyMedia;
		ASSERT_TRUE(run({alice->get()}, [&] { return alice->events->state(call) == running && !sdp().empty(); }))
		    << sipp->log() << logs.text(tessaron::LogLevel::Warning) << logs.text(tessaron::LogLevel::Message)
		    << alice->events->messages[call.get()] << "\n"
		    << sdp();

		// The SDP on the wire.
		const auto lines = sdpLines(sdp());
		ASSERT_EQ(lines.size(), c.lines.size()) << sdp();
		int enginePort = 0;
		for (size_t i = 0; i < lines.size(); ++i) {
			EXPECT_EQ(lines[i].media, c.lines[i].first) << sdp();
			if (c.lines[i].second == "0")
				EXPECT_EQ(lines[i].port, 0) << sdp();
			else
				EXPECT_EQ(lines[i].direction, c.lines[i].second) << sdp();
			if (lines[i].media == "audio") enginePort = lines[i].port;
		}

		// The media, each way, for as long as two statistics reports.
		if (enginePort) peer.sendTo(enginePort);
		const size_t reports = alice->events->stats.size();
		float heard = -120;
		ASSERT_TRUE(run({alice->get()},
		                [&] {
			                heard = std::max(heard, call->getPlayVolume());
			                return alice->events->stats.size() >= reports + 2 && (!c.sends || peer.audioIn >= 25) &&
			                       (!c.plays || heard > -60);
		                }))
		    << "sent " << peer.audioIn << ", heard " << heard << " dB";
		EXPECT_EQ(peer.audioIn > 0, c.sends) << peer.audioIn << " packets";
		EXPECT_EQ(heard > -60, c.plays) << heard << " dB";
		EXPECT_EQ(peer.videoIn > 0, c.sendsVideo) << peer.videoIn << " video packets";

		if (c.role == Role::EarlyCallee) {
			// Answered, the call goes on with the same media: the 200 repeats the 183's answer.
			ASSERT_EQ(call->accept(), 0);
			const auto finalSdp = [&] { return fileText(sdpFile + ".final"); };
			ASSERT_TRUE(run({alice->get()}, [&] {
				return alice->events->state(call) == State::StreamsRunning && !finalSdp().empty();
			})) << sipp->log();
			EXPECT_EQ(finalSdp(), sdp());
		}
		EXPECT_EQ(call->terminate(), 0);
		ASSERT_TRUE(run({alice->get()}, [&] {
			return alice->events->state(call) == State::Released && sipp->finished();
		})) << sipp->log();
		EXPECT_EQ(sipp->exitCode(), 0) << sipp->log();
	}
}

TEST_F(CallMedia, AnEarlyCallAcceptedWithOtherDirectionsTakesThemAtOnce) {
	// Bob answers early sending only (an announcement), then accepts the call sending and receiving: the 200 repeats
	// the 183's answer, and a re-INVITE right after makes the call two-way.
	auto alice = phone("alice");
	auto bob = phone("bob");
	bob->events->autoAnswer = false;
	auto call = (*alice)->inviteAddressWithParams(bob->account->getParams()->getIdentityAddress()->clone(),
	                                              (*alice)->createCallParams(nullptr));
	ASSERT_TRUE(call && run({alice->get(), bob->get()},
	                        [&] { return bob->call() && bob->events->state(bob->call()) == State::IncomingReceived; }));
	auto early = (*bob)->createCallParams(bob->call());
	early->setAudioDirection(tessaron::MediaDirection::SendOnly);
	early->enableEarlyMediaSending(true);
	ASSERT_EQ(bob->call()->acceptEarlyMediaWithParams(early), 0);
	ASSERT_TRUE(run({alice->get(), bob->get()}, [&] {
		return alice->events->state(call) == State::OutgoingEarlyMedia && call->getPlayVolume() > -60.0f;
	}));
	auto accepted = (*bob)->createCallParams(bob->call());
	accepted->setAudioDirection(tessaron::MediaDirection::SendRecv);
	ASSERT_EQ(bob->call()->acceptWithParams(accepted), 0);
	EXPECT_TRUE(run({alice->get(), bob->get()},
	                [&] {
		                return bob->events->state(bob->call()) == State::StreamsRunning &&
		                       bob->call()->getCurrentParams()->getAudioDirection() ==
		                           tessaron::MediaDirection::SendRecv &&
		                       bob->call()->getPlayVolume() > -60.0f && call->getPlayVolume() > -60.0f;
	                }))
	    << "bob plays " << bob->call()->getPlayVolume() << " dB";
	hangUp(*alice, *bob, call);
}

} // namespace call_directions_test
