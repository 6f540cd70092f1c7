// The desktop keyring of the tests: a Secret Service (secret_service.py) on the test's own session bus, holding
// its secrets in memory. Stopped, with what it held, when the object goes.
#pragma once

#include <memory>
#include <string>

#include "child-process.hh"

namespace test {

class SecretService {
public:
	// holdFirstStore: the first secret given is never answered nor kept, as by a keyring still busy at quit.
	explicit SecretService(const std::string &folder, bool holdFirstStore = false);

	// It owns its name on the bus.
	bool isRunning() const {
		return mReady;
	}
	std::string log() const;

private:
	std::string mLog;
	bool mReady = false;
	std::unique_ptr<ChildProcess> mProcess;
};

} // namespace test
