#include "kamailio.hh"

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "free-port.hh"

namespace test {

namespace {
bool accepts(int port) {
	const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_port = htons(static_cast<uint16_t>(port));
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
	::close(fd);
	return ok;
}
} // namespace

Kamailio::Kamailio(const std::string &folder, const std::string &algorithm) : mFolder(folder) {
	// A port found free can be taken before kamailio binds it: then another one is tried.
	for (int attempt = 0; attempt < 3 && !mPort; ++attempt) {
		const int port = freePort();
		mProcess = std::make_unique<ChildProcess>(
		    std::vector<std::string>{TESTS_SOURCE_DIR "/services/run-services.sh", "kamailio", folder,
		                             std::to_string(port), algorithm},
		    folder + "/kamailio.log");
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (std::chrono::steady_clock::now() < deadline && mProcess->running()) {
			if (accepts(port)) {
				mPort = port;
				break;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
		if (!mPort) mProcess.reset();
	}
}

Kamailio::~Kamailio() {
	mProcess.reset();
}

std::string Kamailio::uri(const std::string &transport) const {
	const std::string base = "sip:127.0.0.1:" + std::to_string(mPort);
	return transport == "udp" ? base : base + ";transport=" + transport;
}

std::string Kamailio::log() const {
	std::ifstream in(mFolder + "/kamailio.log");
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

} // namespace test
