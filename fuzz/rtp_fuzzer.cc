// Fuzz target of what a call's media sockets receive: RTP packets (the call's codec and RFC 4733 events on the
// audio line, VP8 or H.264 on the video line) and RTCP (reports, picture loss, full intra request, NACK), read by
// libre and then by the engine's audio and video streams, as datagrams sent over loopback to a call's streams. Each
// record of the input is a datagram: a byte choosing the line and the port (RTP or RTCP), its length, its bytes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <re.h>

#include <memory>

#include "fuzz-input.hh"
#include "media/rtp-stream.hh"
#include "net/net-loop.hh"
#include "video/video-rtp-stream.hh"

using namespace tessaron;

namespace {
constexpr uint16_t kMinPort = 49152;
constexpr uint16_t kMaxPort = 65534;

// The network thread, the links to the other threads and the socket the datagrams come from, for the whole run.
struct Bench {
	std::shared_ptr<NetLoop> loop = NetLoop::acquire();
	std::shared_ptr<media::StreamLink> audio = std::make_shared<media::StreamLink>();
	std::shared_ptr<video::VideoLink> video = std::make_shared<video::VideoLink>();
	int sender = -1;
	uint16_t senderPort = 0;

	Bench() {
		sender = fuzz::loopbackUdpSocket(senderPort);
	}

	bool send(uint16_t port, const std::string &datagram) const {
		return fuzz::sendToLoopback(sender, port, datagram);
	}

	// Leaves the links' rings empty for the next input.
	void drain() const {
		while (audio->incoming.readSlot())
			audio->incoming.release();
		while (video->incoming.readSlot())
			video->incoming.release();
		char buffer[2048];
		while (recv(sender, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
		}
	}
};

// The call's two lines, made and started in the network thread.
struct Streams {
	std::unique_ptr<media::RtpStream> audio;
	std::unique_ptr<video::VideoRtpStream> video;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	static auto *bench = new Bench;
	fuzz::Input input(data, size);
	const uint8_t setup = input.byte();
	Streams streams;
	bench->loop->call([&] {
		struct sa bind;
		sa_set_str(&bind, "127.0.0.1", 0);
		std::string error;
		streams.audio = media::RtpStream::listen(bind, kMinPort, kMaxPort, error);
		streams.video = video::VideoRtpStream::listen(bind, kMinPort, kMaxPort, error);
		if (!streams.audio || !streams.video) return;
		media::RtpStream::Settings audio;
		audio.remoteAddress = "127.0.0.1";
		audio.remotePort = bench->senderPort;
		audio.payloadType = setup & 0x01 ? 111 : 0;
		audio.clockRate = setup & 0x01 ? 48000 : 8000;
		audio.telephoneEvent = 101;
		audio.telephoneEventRate = audio.clockRate;
		audio.cname = "fuzz@127.0.0.1";
		streams.audio->start(bench->audio, audio, [](char key) {
			fuzz::check(std::string("0123456789*#ABCD!").find(key) != std::string::npos, "a key received is a key");
		});
		video::VideoRtpStream::Settings video;
		video.remoteAddress = "127.0.0.1";
		video.remotePort = bench->senderPort;
		video.payloadType = 96;
		video.codec = setup & 0x02 ? video::VideoCodec::H264 : video::VideoCodec::Vp8;
		video.cname = "fuzz@127.0.0.1";
		streams.video->start(bench->video, video);
	});
	if (streams.audio && streams.video) {
		const uint16_t ports[] = {streams.audio->port(), static_cast<uint16_t>(streams.audio->port() + 1),
		                          streams.video->port(), static_cast<uint16_t>(streams.video->port() + 1)};
		// The network thread reads them all, the counters tell when: they count each datagram (with its IP and
		// UDP headers) before it is read.
		uint64_t audioBytes = bench->audio->receivedBytes, videoBytes = bench->video->receivedBytes;
		for (int count = 0; count < 64 && !input.empty(); ++count) {
			const uint8_t target = input.byte() % 4;
			const std::string datagram = input.bytes(input.u16() % 1500);
			if (datagram.empty() || !bench->send(ports[target], datagram)) continue;
			(target < 2 ? audioBytes : videoBytes) += datagram.size() + 28;
		}
		bool read = false;
		for (int wait = 0; wait < 1000 && !read; ++wait)
			bench->loop->call(
			    [&] { read = bench->audio->receivedBytes >= audioBytes && bench->video->receivedBytes >= videoBytes; });
	}
	bench->loop->call([&] { streams = Streams{}; });
	bench->drain();
	return 0;
}
