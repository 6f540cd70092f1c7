/*
 * Runs a baresip process as a SIP peer for the tests and drives it over its TCP control
 * connection. The constructor writes the configuration and the account into a folder that must
 * already exist, starts the process and connects to it. From then on a reader thread cuts the
 * incoming stream into messages and sorts them into responses and events, two lists under one
 * mutex. A command sends a frame with its own token and waits until the response carrying that
 * token is in the list, while the event queries only search what has arrived.
 */
#include "baresip.hh"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "ports.hh"

namespace test {

namespace {
// A JSON string's contents: the characters that must be escaped are.
std::string jsonString(const std::string &text) {
	std::string out = "\"";
	for (const char c : text) {
		if (c == '"' || c == '\\') out += '\\';
		// Control characters are dropped, not escaped: a line break between a and b leaves "ab".
		// The cast matters where char is signed, since the bytes of a UTF-8 letter would be
		// negative and be dropped too.
		if (static_cast<unsigned char>(c) < 0x20) continue;
		out += c;
	}
	return out + "\"";
}

// Returns a connected descriptor that the caller has to close, or -1 with nothing left open. The
// close-on-exec flag keeps it out of programs started later.
int connectTo(int port) {
	const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0) return -1;
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_port = htons(static_cast<uint16_t>(port));
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
		::close(fd);
		return -1;
	}
	return fd;
}
} // namespace

Baresip::Baresip(const std::string &folder, Options options) :
    mFolder(folder), mUser(options.user), mDomain(options.domain), mHost(options.host),
    mRegisters(!options.registrar.empty()) {
	// baresip listens for SIP over TLS on the port after its SIP port and ends when it cannot: both are chosen free,
	// and a port taken before baresip binds it makes another attempt on other ports.
	for (int attempt = 0; attempt < 3 && mControl < 0; ++attempt) {
		mSipPort = freePortWithNext();
		int controlPort = freePort();
		// The port after the SIP port is taken by TLS: with SIP on 5070, a control port of 5071 is
		// drawn again.
		while (controlPort == mSipPort + 1)
			controlPort = freePort();
		writeConfig(options, controlPort);
		mProcess =
		    std::make_unique<ChildProcess>(std::vector<std::string>{"baresip", "-f", folder}, folder + "/baresip.log");
		if (mProcess->waitUntilListening(controlPort)) mControl = connectTo(controlPort);
	}
	// The reader starts only once the connection exists. When every attempt fails, the descriptor
	// stays negative and each command returns false at once.
	if (mControl >= 0) mReader = std::thread([this] { read(); });
}

void Baresip::writeConfig(const Options &options, int controlPort) const {
	const bool fromFile = !options.microphoneFile.empty();
	std::vector<std::string> modules = {"g711", fromFile ? "aufile" : "ausine", "aubridge", "sndfile"};
	// Any encryption whose name begins with "srtp" is served by the one srtp module, so
	// "srtp-mand" loads "srtp". A name such as "dtls_srtp" does not begin that way and is the
	// module's own name.
	if (!options.mediaEncryption.empty())
		modules.push_back(options.mediaEncryption.rfind("srtp", 0) == 0 ? "srtp" : options.mediaEncryption);
	modules.insert(modules.end(), options.modules.begin(), options.modules.end());
	// The account last: what it names must be loaded.
	modules.insert(modules.end(), {"account", "menu", "ctrl_tcp"});
	std::ofstream config(mFolder + "/config");
	config << "poll_method epoll\n"
	       << "net_interface " << mHost << "\n"
	       << "sip_listen " << mHost << ":" << mSipPort << "\n"
	       << "ctrl_tcp_listen 127.0.0.1:" << controlPort
	       << "\n"
	       // The sine comes at 48 kHz in stereo only; what it decodes goes to a bridge nobody reads.
	       << (fromFile ? "audio_source aufile," + options.microphoneFile + "\nausrc_srate 48000\nausrc_channels 1\n"
	                    : "audio_source ausine," + std::to_string(options.toneHz) +
	                          "\nausrc_srate 48000\nausrc_channels 2\n")
	       << "audio_player aubridge,nil\naudio_alert aubridge,nil\n"
	       << "snd_path " << mFolder << "\n"
	       << "rtcp_mux " << (options.rtcpMux ? "yes" : "no") << "\n"
	       << (options.rtpPort
	               ? "rtp_ports " + std::to_string(options.rtpPort) + "-" + std::to_string(options.rtpPort + 1) + "\n"
	               : std::string())
	       << "module_path /usr/lib/baresip/modules\n";
	for (const auto &module : modules)
		config << "module " << module << ".so\n";
	config << options.extraConfig;
	std::ofstream accounts(mFolder + "/accounts");
	// The address of an account that does not register contains the SIP port, so the port must be
	// chosen before this is written.
	accounts << "<" << uri() << ">;answermode=" << options.answerMode << ";audio_codecs=" << options.codecs
	         << (options.mediaEncryption.empty() ? "" : ";mediaenc=" + options.mediaEncryption)
	         << options.accountParams;
	if (mRegisters)
		accounts << ";regint=600;auth_pass=" << options.password << ";outbound=\"sip:" << options.registrar << "\"";
	else
		accounts << ";regint=0";
	accounts << "\n";
}

Baresip::~Baresip() {
	// The order matters: the reader uses the descriptor until it ends, so it is stopped and joined
	// before the descriptor is closed. The process goes last.
	mStop = true;
	if (mReader.joinable()) mReader.join();
	if (mControl >= 0) ::close(mControl);
	mProcess.reset();
}

std::string Baresip::uri() const {
	return "sip:" + mUser + "@" + (mRegisters ? mDomain : mHost + ":" + std::to_string(mSipPort));
}

bool Baresip::registered() {
	// The event may have come before the control connection: its account list says it too.
	std::string accounts;
	// A peer that does not register counts as ready. The event is checked first because the
	// command may wait for its whole timeout.
	return !mRegisters || hasEvent("REGISTER_OK") ||
	       (command("reginfo", "", &accounts) && accounts.find("OK") != std::string::npos);
}

bool Baresip::sendFrame(const std::string &json) {
	// The frame is a netstring, so {} goes out as "2:{},". One send may take only a part, hence
	// the loop, and MSG_NOSIGNAL turns a closed connection into an error instead of a signal that
	// ends the test.
	const std::string frame = std::to_string(json.size()) + ":" + json + ",";
	size_t sent = 0;
	while (sent < frame.size()) {
		const ssize_t n = ::send(mControl, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
		if (n <= 0) return false;
		sent += static_cast<size_t>(n);
	}
	return true;
}

bool Baresip::command(const std::string &name,
                      const std::string &params,
                      std::string *data,
                      std::chrono::milliseconds timeout) {
	if (mControl < 0) return false;
	std::string token;
	{
		std::lock_guard<std::mutex> lock(mMutex);
		token = "t" + std::to_string(mNextToken++);
	}
	if (!sendFrame("{\"command\":" + jsonString(name) + ",\"params\":" + jsonString(params) +
	               ",\"token\":" + jsonString(token) + "}"))
		return false;
	// The closing quote belongs to the tag: without it the token t1 would also match the response
	// to t12.
	const std::string tag = "\"token\":\"" + token + "\"";
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	while (std::chrono::steady_clock::now() < deadline) {
		{
			// The lock is held for one search only and released before the sleep, or the reader
			// could never add the response.
			std::lock_guard<std::mutex> lock(mMutex);
			for (const auto &response : mResponses) {
				if (response.find(tag) == std::string::npos) continue;
				if (data) {
					const std::string key = "\"data\":\"";
					const size_t at = response.find(key);
					size_t end = at == std::string::npos ? at : at + key.size();
					// An escaped character is stepped over as a pair, so a \" inside the data does
					// not end it. The data is handed over with its escapes still in place.
					while (end != std::string::npos && end < response.size() && response[end] != '"')
						end += response[end] == '\\' ? 2 : 1;
					*data = at == std::string::npos ? "" : response.substr(at + key.size(), end - at - key.size());
				}
				return response.find("\"ok\":true") != std::string::npos;
			}
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return false;
}

void Baresip::read() {
	pthread_setname_np(pthread_self(), kControlThread);
	std::string buffer;
	char chunk[4096];
	while (!mStop) {
		pollfd waiting{mControl, POLLIN, 0};
		// The short timeout lets the loop notice mStop within about 50 ms when nothing arrives.
		if (::poll(&waiting, 1, 50) <= 0) continue;
		const ssize_t n = ::recv(mControl, chunk, sizeof chunk, 0);
		if (n <= 0) return;
		buffer.append(chunk, static_cast<size_t>(n));
		// Netstrings: "<length>:<json>,".
		for (;;) {
			const size_t colon = buffer.find(':');
			if (colon == std::string::npos || colon > 9) break;
			const size_t length = std::stoul(buffer.substr(0, colon));
			// The last 1 is the comma: "5:hello," is complete at 8 bytes. Until then the buffer is
			// kept and the next chunk is appended to it.
			if (buffer.size() < colon + 1 + length + 1) break;
			std::string message = buffer.substr(colon + 1, length);
			buffer.erase(0, colon + 1 + length + 1);
			std::lock_guard<std::mutex> lock(mMutex);
			(message.find("\"response\":true") != std::string::npos ? mResponses : mEvents)
			    .push_back(std::move(message));
		}
	}
}

std::vector<std::string> Baresip::events() const {
	std::lock_guard<std::mutex> lock(mMutex);
	// The caller gets a copy, which it can go through while the reader adds more.
	return mEvents;
}

bool Baresip::hasEvent(const std::string &type, size_t since) const {
	const std::string tag = "\"type\":\"" + type + "\"";
	std::lock_guard<std::mutex> lock(mMutex);
	// The search starts at index since, for instance the number of events seen before an action. A
	// value past the end is brought back to it and finds nothing.
	return std::any_of(mEvents.begin() + static_cast<long>(std::min(since, mEvents.size())), mEvents.end(),
	                   [&](const std::string &event) { return event.find(tag) != std::string::npos; });
}

std::string Baresip::heardFile() const {
	// sndfile names its dumps by the time the call started: the last in order is the latest.
	std::string last;
	if (DIR *dir = ::opendir(mFolder.c_str())) {
		while (const dirent *entry = ::readdir(dir)) {
			const std::string name = entry->d_name;
			if (name.size() > 8 && name.compare(name.size() - 8, 8, "-dec.wav") == 0 && name > last) last = name;
		}
		::closedir(dir);
	}
	return last.empty() ? "" : mFolder + "/" + last;
}

std::string Baresip::log() const {
	return logText(mFolder + "/baresip.log");
}

} // namespace test
