/*
 * Gives the engine tests their surroundings: temporary folders, cores that keep their files in
 * them, a record of what is logged, and loops that drive cores until something happens. A TestCore
 * writes its configuration into its own folder, so recreate() opens a new core on the same data.
 * Cores advance only when iterated, which waitFor() does on the calling thread. Log messages are
 * collected by a listener under a mutex, and the readers flush the log before they look.
 */
#include "harness.hh"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>

#include "logging/log-listeners.hh"
#include "ports.hh"

namespace test {

TempDir::TempDir() {
	// mkdtemp() writes the name it chose over the X's, so it needs a buffer it may change.
	std::string pattern = (std::filesystem::temp_directory_path() / "tessaron-test-XXXXXX").string();
	mPath = ::mkdtemp(pattern.data());
}

TempDir::~TempDir() {
	// With an error code remove_all() reports failures there instead of throwing out of a
	// destructor.
	std::error_code ignored;
	std::filesystem::remove_all(mPath, ignored);
}

// A file that cannot be opened reads as an empty text.
std::string readFile(const std::string &path) {
	std::ifstream in(path, std::ios::binary);
	std::ostringstream content;
	content << in.rdbuf();
	return content.str();
}

void writeFile(const std::string &path, const std::string &content) {
	// The temporary stream is closed at the end of the statement, so the content can be read back
	// at once.
	std::ofstream(path, std::ios::binary) << content;
}

// Includes the set-id and sticky bits; 0 also stands for a file that cannot be read by stat().
mode_t modeOf(const std::string &path) {
	struct stat st {};
	return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The mask belongs to the whole process, so the previous one is kept and put back at the end.
UsualMask::UsualMask() : mPrevious(::umask(022)) {}

UsualMask::~UsualMask() {
	::umask(mPrevious);
}

TestCore::TestCore(const std::string &extraConfig) {
	// The extra text comes after the [storage] keys: without a section header of its own, it adds
	// to that section.
	writeFile(mDir.file("tessaronrc"),
	          "[sip]\nbind_address=127.0.0.1\nsip_udp_port=-1\nsip_tcp_port=-1\nsip_tls_port=0\n"
	          "[sound]\nbackends=file,null\n"
	          "[storage]\nmain_db=" +
	              mDir.file("tessaron.db") + "\nfriends_db=" + mDir.file("friends.db") +
	              "\nchat_db=" + mDir.file("message-history.db") + "\ncall_logs_db=" + mDir.file("call-history.db") +
	              "\nzrtp_secrets_file=" + mDir.file("zidcache") +
	              "\ndtls_certificate_file=" + mDir.file("dtls-certificate.pem") + "\n" + extraConfig);
	mCore = tessaron::Factory::get()->createCore(mDir.file("tessaronrc"), "", nullptr);
}

void TestCore::recreate() {
	// The old core is stopped before another opens the same files. The new one is not started:
	// that is left to the test.
	mCore->stop();
	mCore = tessaron::Factory::get()->createCore(mDir.file("tessaronrc"), "", nullptr);
}

TestCore::~TestCore() {
	// Stopped and released here, while the folder still exists: members are destroyed only after
	// this body.
	if (mCore) mCore->stop();
	mCore.reset();
}

struct LogCapture::Listener : public tessaron::LoggingServiceListener {
	void onLogMessageWritten(const std::shared_ptr<tessaron::LoggingService> &,
	                         const std::string &,
	                         tessaron::LogLevel level,
	                         const std::string &message) override {
		std::lock_guard<std::mutex> lock(mutex);
		records.emplace_back(level, message);
	}
	std::mutex mutex;
	std::vector<std::pair<tessaron::LogLevel, std::string>> records;
};

LogCapture::LogCapture() : mListener(std::make_shared<Listener>()) {
	tessaron::LoggingService::get()->addListener(mListener);
}

LogCapture::~LogCapture() {
	tessaron::LoggingService::get()->removeListener(mListener);
}

bool LogCapture::contains(tessaron::LogLevel level, const std::string &text) const {
	return count(level, text) > 0;
}

int LogCapture::count(tessaron::LogLevel level, const std::string &text) const {
	// Flushed before the lock is taken, because the listener needs the same mutex to record what
	// is still waiting.
	tessaron::LogListeners::instance().flush();
	std::lock_guard<std::mutex> lock(mListener->mutex);
	return static_cast<int>(
	    std::count_if(mListener->records.begin(), mListener->records.end(), [&](const auto &record) {
		    return record.first == level && record.second.find(text) != std::string::npos;
	    }));
}

std::string LogCapture::text(tessaron::LogLevel level) const {
	tessaron::LogListeners::instance().flush();
	std::lock_guard<std::mutex> lock(mListener->mutex);
	std::string text;
	for (const auto &record : mListener->records)
		if (record.first == level) text += record.second + "\n";
	return text;
}

// Without a registrar the account does not register and no password is stored. Null when the core
// refuses the account.
std::shared_ptr<tessaron::Account> addAccount(tessaron::Core &core,
                                              const std::string &user,
                                              const std::string &registrarUri,
                                              const std::string &password) {
	auto *factory = tessaron::Factory::get().get();
	auto params = core.createAccountParams();
	params->setIdentityAddress(factory->createAddress("sip:" + user + "@test.local"));
	if (registrarUri.empty()) {
		params->enableRegister(false);
	} else {
		params->setServerAddress(factory->createAddress(registrarUri));
		params->setRoutesAddresses({factory->createAddress(registrarUri)});
		core.addAuthInfo(factory->createAuthInfo(user, "", password, "", "", "test.local"));
	}
	auto account = core.createAccount(params);
	return core.addAccount(account) == 0 ? account : nullptr;
}

std::shared_ptr<tessaron::AuthInfo>
relayAuthInfo(const std::string &server, const std::string &user, const std::string &password) {
	auto info = tessaron::Factory::get()->createAuthInfo(user, "", password, "", "", "");
	info->setKind(tessaron::AuthInfo::Kind::Turn);
	info->setServer(server);
	return info;
}

bool waitFor(std::initializer_list<tessaron::Core *> cores,
             const std::function<bool()> &predicate,
             std::chrono::milliseconds timeout) {
	const auto deadline = std::chrono::steady_clock::now() + timeout;
	for (;;) {
		for (auto *core : cores)
			core->iterate();
		// Checked before the deadline, so even a timeout of zero gives each core one turn and the
		// condition one chance.
		if (predicate()) return true;
		if (std::chrono::steady_clock::now() >= deadline) return false;
		// Sleeps until a core has work, a timer of one is due, or 10 ms passed: the condition may also wait on
		// things the cores do not see (files, other processes).
		std::vector<pollfd> fds;
		int delay = 10;
		for (auto *core : cores) {
			fds.push_back({core->getWakeUpFd(), POLLIN, 0});
			const int next = core->getNextTimerDelayMs();
			// Timers due in 4 and 25 ms give a sleep of 4; a negative delay leaves the 10 as it
			// is.
			if (next >= 0) delay = std::min(delay, next);
		}
		::poll(fds.data(), fds.size(), delay);
	}
}

void iterateFor(std::initializer_list<tessaron::Core *> cores, std::chrono::milliseconds duration) {
	// The condition is never true, so the cores run for the whole duration.
	waitFor(
	    cores, [] { return false; }, duration);
}

// A port found free can be taken before the attempt binds it, so the failures are held back and
// the attempt made up to three times, each with its own log capture.
void onFreeRtpPorts(const std::function<void(int port)> &attempt) {
	for (int attempts = 1;; ++attempts) {
		const int port = freeRtpPorts();
		LogCapture logs;
		::testing::TestPartResultArray failures;
		{
			::testing::ScopedFakeTestPartResultReporter reporter(
			    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
			attempt(port);
		}
		const std::string taken = "no RTP port free for audio in " + std::to_string(port) + "-";
		// Another try needs both a failure and the warning naming this port: a failure for another
		// reason is reported at once.
		if (failures.size() > 0 && attempts < 3 && logs.contains(tessaron::LogLevel::Warning, taken)) {
			std::printf("port %d was taken by another process before the phone bound it: again on another\n", port);
			continue;
		}
		for (int i = 0; i < failures.size(); ++i) {
			// Reported again with its own file and line, as if it had not been held back.
			const auto &failure = failures.GetTestPartResult(i);
			::testing::internal::AssertHelper(failure.type(), failure.file_name() ? failure.file_name() : "",
			                                  failure.line_number(), failure.message()) = ::testing::Message();
		}
		return;
	}
}

} // namespace test
