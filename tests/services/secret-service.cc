/*
 * Starts a Python keyring service with options built from the arguments, then follows it through
 * its log file alone: the log tells when it is ready and what it holds.
 */
#include "secret-service.hh"

#include <thread>

#include "test-paths.hh"

namespace test {

SecretService::SecretService(const std::string &folder,
                             Mode mode,
                             const std::vector<Held> &held,
                             std::optional<PromptAnswer> answer) :
    mLog(folder + "/secret-service.log") {
	// Debian's own Python, which has the D-Bus and GLib bindings (python3-dbus, python3-gi).
	std::vector<std::string> command{"/usr/bin/python3", TESTS_SOURCE_DIR "/services/secret_service.py"};
	if (mode == Mode::HoldingFirstStore) command.push_back("--hold-first-store");
	if (mode == Mode::Locked) command.push_back("--locked");
	if (answer)
		command.insert(command.end(), {"--prompt-answer", answer->unlock ? "unlock" : "dismiss", "--prompt-after",
		                               std::to_string(answer->after.count())});
	for (const auto &entry : held)
		command.insert(command.end(), {"--item", entry.attributes, entry.secret});
	mProcess = std::make_unique<ChildProcess>(command, mLog);
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	// Ends early when the process exits, so a failed start does not cost the full 20 seconds;
	// mReady then stays false.
	while (!mReady && mProcess->running() && std::chrono::steady_clock::now() < deadline) {
		mReady = logText(mLog).find("ready") != std::string::npos;
		if (!mReady) std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
}

std::string SecretService::log() const {
	return logText(mLog);
}

std::string SecretService::holds() const {
	const std::string text = log();
	const auto last = text.rfind("holds ");
	if (last == std::string::npos) return "";
	// Takes the rest of the latest such line: for "holds [a]" with its newline at 9, the length is
	// 9 - 0 - 6 = 3, giving "[a]". Without a newline yet, the count is huge and substr stops at
	// the end.
	return text.substr(last + 6, text.find('\n', last) - last - 6);
}

} // namespace test
