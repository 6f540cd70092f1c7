// A sipp run of one scenario of tests/scenarios, on a free loopback port, beside the test: a client scenario
// gets the peer's "host:port", a server one an empty remote and waits for the peer. One call (-m 1), stopped when
// the object goes (or with the test's thread): the test's own waits bound the run, never a time of sipp's, which a
// loaded machine can spend before the test has gone through its steps.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "child-process.hh"
#include "ports.hh"

namespace test {

class Sipp {
public:
	Sipp(const std::string &folder,
	     const std::string &scenario,
	     const std::string &remote,
	     const std::vector<std::string> &extraArgs = {});

	int port() const {
		return mPort;
	}
	// "sip:<user>@127.0.0.1:<port>"
	std::string uri(const std::string &user) const;
	bool finished();
	// sipp's exit status (0: the call went as the scenario says); -1 before it ended.
	int exitCode() const {
		return mExitCode;
	}
	// Its output and error log, for failure messages.
	std::string log() const;

private:
	std::string mFolder;
	std::string mName;
	int mPort = 0;
	int mExitCode = -1;
	std::unique_ptr<ChildProcess> mProcess;
	std::unique_ptr<RefusingTcpPort> mRefusing;
};

} // namespace test
