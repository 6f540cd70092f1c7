// The peer program (tests/engine/peer) run beside a test or a benchmark: a second engine phone in a process of its
// own, started in the network namespace of the thread that makes this object, driven by lines and telling what
// happens in lines with the time (see the program); with an encryption ("zrtp", "dtls"), its calls require it.
// Ended when the object goes.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "child-process.hh"
#include "harness.hh"
#include "home-phone.hh"

namespace test {

class EnginePeer {
public:
	struct Said {
		std::chrono::steady_clock::time_point at;
		std::string what;
	};

	EnginePeer(const std::string &user,
	           const std::string &registrarUri,
	           const std::string &bindAddress,
	           Traversal traversal = Traversal::None,
	           const std::string &stunServer = "",
	           bool video = false,
	           const std::string &encryption = "");
	~EnginePeer();
	EnginePeer(const EnginePeer &) = delete;
	EnginePeer &operator=(const EnginePeer &) = delete;

	// Stops the process where it is (it answers nothing, not even the checks of ICE), or lets it go on.
	void suspend(bool suspended) {
		if (mProcess) mProcess->suspend(suspended);
	}
	// Sends it a line ("call <uri>", "hangup", "message <uri> <text>"); with video, its calls have video.
	void send(const std::string &line);
	// What it said so far, in order (read without waiting).
	const std::vector<Said> &said();
	// The index of its first line from `from` on that starts with `what`; -1 when there is none yet.
	int find(const std::string &what, size_t from = 0);
	// The folder of its sound files: the speaker's out-<n>.wav.
	const std::string &folder() const {
		return mFiles.path();
	}
	// Everything it wrote (its lines and the engine's own output), for a failure's message.
	std::string log() const;

private:
	TempDir mFiles;
	int mInput = -1;
	std::unique_ptr<ChildProcess> mProcess;
	std::vector<Said> mSaid;
	size_t mRead = 0; // bytes of the log read into mSaid
};

} // namespace test
