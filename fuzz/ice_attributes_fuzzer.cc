// Fuzz target of the ICE attributes of a peer's SDP as a call's agent reads them (its credentials and candidates,
// through libre's reading of a candidate line) and starts the checks from. The input: a byte for the role and two
// for the port of the peer's default address (on 127.0.0.1), then "name:value" lines, the session's until a line
// "m=", the media line's after it. The agent's socket is bound to 127.0.0.1, from which nothing leaves the host
// whatever address a candidate names, and the agent ends in the same turn of the loop that started its checks.
#include <re.h>

#include <algorithm>

#include "fuzz-input.hh"
#include "media/ice-agent.hh"
#include "net/net-loop.hh"

using namespace tessaron;

namespace {
void ignore(const struct sa *, struct mbuf *, void *) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	static auto *loop = new std::shared_ptr<NetLoop>(NetLoop::acquire());
	fuzz::Input input(data, size);
	const bool controlling = input.byte() & 1;
	const uint16_t port = input.u16();
	media::IcePeerAttributes peer;
	auto *into = &peer.session;
	const std::string text = input.rest();
	for (size_t start = 0; start < text.size();) {
		const size_t end = std::min(text.find('\n', start), text.size());
		const std::string line = text.substr(start, end - start);
		start = end + 1;
		if (line == "m=") {
			into = &peer.media;
			continue;
		}
		const size_t colon = line.find(':');
		into->emplace_back(line.substr(0, colon), colon == std::string::npos ? "" : line.substr(colon + 1));
	}
	(*loop)->call([&] {
		struct sa local;
		sa_set_str(&local, "127.0.0.1", 0);
		struct udp_sock *socket = nullptr;
		if (udp_listen(&socket, &local, ignore, nullptr) != 0) return;
		udp_local_get(socket, &local);
		std::string error;
		auto agent = media::IceAgent::create(socket, local, controlling, nullptr, error);
		if (agent) {
			struct sa peerDefault;
			sa_set_str(&peerDefault, "127.0.0.1", port);
			const bool started = agent->start(peer, peerDefault);
			const bool candidates = std::any_of(peer.media.begin(), peer.media.end(),
			                                    [](const auto &attribute) { return attribute.first == "candidate"; });
			fuzz::check(candidates || !started, "a peer without candidates does no ICE");
			agent->describe();
		}
		agent.reset();
		mem_deref(socket);
	});
	return 0;
}
