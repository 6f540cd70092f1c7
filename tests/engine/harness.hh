// Shared pieces of the engine's tests: a core in a temporary folder with a configuration written by the
// test, and waiting on a condition while iterating the cores of the test in the test's own thread.
#pragma once

#include <tessaron/tessaron.hh>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace test {

// A temporary folder, removed with its content when the object goes.
class TempDir {
public:
	TempDir();
	~TempDir();
	const std::string &path() const {
		return mPath;
	}
	std::string file(const std::string &name) const {
		return mPath + "/" + name;
	}

private:
	std::string mPath;
};

std::string readFile(const std::string &path);
void writeFile(const std::string &path, const std::string &content);
// The permission bits of a file or folder (links followed); 0 when it is missing.
mode_t modeOf(const std::string &path);

// The mask most sessions have, while it exists: created files are 0644 and folders 0755 unless made otherwise.
class UsualMask {
public:
	UsualMask();
	~UsualMask();
	UsualMask(const UsualMask &) = delete;
	UsualMask &operator=(const UsualMask &) = delete;

private:
	mode_t mPrevious;
};

// A core whose configuration and databases live in its own temporary folder. The configuration binds
// SIP to 127.0.0.1 on ephemeral ports and uses the file and null sound devices; extraConfig (INI text) is
// appended before the core is created.
class TestCore {
public:
	explicit TestCore(const std::string &extraConfig = "");
	~TestCore();
	const std::shared_ptr<tessaron::Core> &core() const {
		return mCore;
	}
	tessaron::Core *operator->() const {
		return mCore.get();
	}
	const TempDir &dir() const {
		return mDir;
	}
	// Stops the core and makes a new one over the same configuration and databases (not started).
	void recreate();

private:
	TempDir mDir;
	std::shared_ptr<tessaron::Core> mCore;
};

// Collects the engine's log records (from any thread) while it exists, for tests that check what was logged; a
// question waits until the records logged before it have come.
class LogCapture {
public:
	LogCapture();
	~LogCapture();
	// True when a record of that level contains text.
	bool contains(tessaron::LogLevel level, const std::string &text) const;
	// How many records of that level contain text.
	int count(tessaron::LogLevel level, const std::string &text) const;
	// The records of that level, a line each.
	std::string text(tessaron::LogLevel level) const;

private:
	struct Listener;
	std::shared_ptr<Listener> mListener;
};

// Adds an account for <user>@test.local: registered at the registrar (its route through it too, with the
// password given) when registrarUri is not empty, else one that does not register. Null when the core refuses
// it. The registration itself is left to the caller to wait for.
std::shared_ptr<tessaron::Account> addAccount(tessaron::Core &core,
                                              const std::string &user,
                                              const std::string &registrarUri = "",
                                              const std::string &password = "");

// The password of a relay's user, for the relay server as the NAT policy names it (NatPolicy::getRelayServer).
std::shared_ptr<tessaron::AuthInfo>
relayAuthInfo(const std::string &server, const std::string &user, const std::string &password);

// Iterates the given cores until predicate holds or the timeout passes (sleeping until a core has work, at
// most 10 ms); returns the predicate. The bound is long: a wait ends as soon as its predicate holds, and only a
// loaded machine comes near it.
bool waitFor(std::initializer_list<tessaron::Core *> cores,
             const std::function<bool()> &predicate,
             std::chrono::milliseconds timeout = std::chrono::seconds(30));
// Iterates the cores for the given time.
void iterateFor(std::initializer_list<tessaron::Core *> cores, std::chrono::milliseconds duration);

// Runs attempt with an even loopback port found free for an RTP and RTCP pair, for a phone whose audio the test
// puts on a known port. Another process may bind the port before the phone does, on its call: the phone then cannot
// call or refuses the call, and logs why. An attempt that failed so is forgotten and made again on another port
// (three times at most); the failures of any other attempt are the test's.
void onFreeRtpPorts(const std::function<void(int port)> &attempt);

} // namespace test
