// The desktop keyring of the tests: a Secret Service (secret_service.py) on the test's own session bus, holding
// its secrets in memory. Stopped, with what it held, when the object goes.
#pragma once

#include <memory>
#include <string>

#include "child-process.hh"

namespace test {

class SecretService {
public:
	enum class Mode {
		Answering,
		// The first secret given is never answered nor kept, as by a keyring still busy at quit.
		HoldingFirstStore,
		// Locked: each store or look-up waits for a prompt to unlock it that nobody answers.
		Locked
	};
	// oldTurnPassword: "<user>=<secret>", a TURN password it holds from the start as older versions kept them.
	explicit SecretService(const std::string &folder,
	                       Mode mode = Mode::Answering,
	                       const std::string &oldTurnPassword = "");

	// It owns its name on the bus.
	bool isRunning() const {
		return mReady;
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
