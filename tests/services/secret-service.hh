// The desktop keyring of the tests: a Secret Service (secret_service.py) on the test's own session bus, holding
// its secrets in memory. Stopped, with what it held, when the object goes.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child-process.hh"

namespace test {

class SecretService {
public:
	enum class Mode {
		Answering,
		// The first secret given is never answered nor kept, as by a keyring still busy at quit.
		HoldingFirstStore,
		// Locked: each store or look-up first shows a prompt to unlock it, which nobody answers unless told.
		Locked
	};
	// What the person at a locked keyring does with its prompt, and when.
	struct PromptAnswer {
		bool unlock;
		std::chrono::seconds after;
	};
	// An entry it holds from the start: its attributes ("name=value,...") and its secret.
	struct Held {
		std::string attributes;
		std::string secret;
	};
	explicit SecretService(const std::string &folder,
	                       Mode mode = Mode::Answering,
	                       const std::vector<Held> &held = {},
	                       std::optional<PromptAnswer> answer = std::nullopt);

	// It owns its name on the bus.
	bool isRunning() const {
		return mReady;
	}
	// Stops it where it is: it answers nothing until it goes on, what it held kept.
	void suspend(bool suspended) {
		mProcess->suspend(suspended);
	}
	std::string log() const;
	// What it holds now, an entry's attributes each ("[kind=turn,server=...,user=...,xdg:schema=...]"); "" before it
	// held anything.
	std::string holds() const;

private:
	std::string mLog;
	bool mReady = false;
	std::unique_ptr<ChildProcess> mProcess;
};

} // namespace test
