// A baresip phone (Debian's baresip-core) beside the test, as an independent peer: one account
// "sip:<user>@127.0.0.1:<port>" on free loopback ports (or one registered at a registrar), the modules asked for
// and nothing else
// (no sound card: a sine as its microphone, the audio it decodes written to a WAV in its folder), and the
// ctrl_tcp interface on another free port, driven by netstring JSON commands ("dial", "accept", "hangup", the
// commands of its menu module). Its configuration, log and recordings are in the given folder; it stops when the
// object goes.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "child-process.hh"

namespace test {

class Baresip {
public:
	// The name of the thread of this process that reads its control connection.
	static constexpr const char *kControlThread = "baresip-control";

	struct Options {
		std::string user = "bob";
		// The account's "mediaenc" ("dtls_srtp", "srtp", ...); "" for none. Its module is loaded.
		std::string mediaEncryption;
		// "auto": calls are answered at once; "manual": they wait for "accept".
		std::string answerMode = "auto";
		// The microphone's tone.
		int toneHz = 1000;
		// Else the microphone plays this WAV file (48 kHz mono) in real time, once.
		std::string microphoneFile;
		// The account's codecs, by baresip's names; a codec other than G.711 needs its module in `modules`.
		std::string codecs = "pcmu,pcma";
		// A registrar: the account is then "sip:<user>@<domain>", registered through registrar ("<host>:<port>",
		// also the route of its calls) with the password. None: the account is reached directly.
		std::string registrar;
		std::string domain;
		std::string password;
		// The address its SIP and media use (a network namespace's, for a baresip started from a thread in it); its
		// control port stays on the loopback address.
		std::string host = "127.0.0.1";
		// RTCP on the RTP port when the peer takes it (a=rtcp-mux).
		bool rtcpMux = false;
		// The RTP port of its calls (RTCP on the next one); 0: any.
		int rtpPort = 0;
		// More parameters of the account (";medianat=ice;stunserver=turn:..." and such).
		std::string accountParams;
		// More modules (without ".so") and configuration lines.
		std::vector<std::string> modules;
		std::string extraConfig;
	};

	Baresip(const std::string &folder, Options options);
	~Baresip();
	Baresip(const Baresip &) = delete;
	Baresip &operator=(const Baresip &) = delete;

	// Started, its control port open.
	bool isRunning() const {
		return mControl >= 0;
	}
	int sipPort() const {
		return mSipPort;
	}
	// Its process id (-1 when it did not start).
	pid_t pid() const {
		return mProcess ? mProcess->pid() : -1;
	}
	// "sip:<user>@<host>:<port>", or "sip:<user>@<domain>" with a registrar.
	std::string uri() const;
	// The account is registered (always true without a registrar).
	bool registered();
	// Sends a command and waits for its response; false when none came or it says it failed. data: the response's
	// "data" (JSON-escaped as it came).
	bool command(const std::string &name,
	             const std::string &params = "",
	             std::string *data = nullptr,
	             std::chrono::milliseconds timeout = std::chrono::seconds(5));
	// The events received so far, each the JSON object as it came.
	std::vector<std::string> events() const;
	// An event of this type ("CALL_ESTABLISHED", "CALL_CLOSED", ...) has come, after the first `since` events.
	bool hasEvent(const std::string &type, size_t since = 0) const;
	// The audio it decoded in its last call (a WAV of the codec's rate); "" before any.
	std::string heardFile() const;
	// What it logged, for failure messages.
	std::string log() const;

private:
	void writeConfig(const Options &options, int controlPort) const;
	void read();
	bool sendFrame(const std::string &json);

	std::string mFolder;
	std::string mUser;
	std::string mDomain;
	std::string mHost;
	bool mRegisters = false;
	int mSipPort = 0;
	int mControl = -1;
	std::unique_ptr<ChildProcess> mProcess;
	std::thread mReader;
	std::atomic<bool> mStop{false};
	mutable std::mutex mMutex;
	std::vector<std::string> mEvents;
	std::vector<std::string> mResponses;
	int mNextToken = 1;
};

} // namespace test
