// A stub server of the engine's tests: a python3 script from tests/fixtures started on a free loopback
// port (the script prints it on its first line of output) and stopped when the object goes.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace test {

class StubServer {
public:
	// Runs /usr/bin/python3 tests/fixtures/<script> with the arguments.
	StubServer(const std::string &script, const std::vector<std::string> &arguments);
	~StubServer();
	StubServer(const StubServer &) = delete;
	StubServer &operator=(const StubServer &) = delete;

	// 0 when the server did not start.
	int port() const {
		return mPort;
	}
	// "<scheme>://127.0.0.1:<port><path>"
	std::string url(const std::string &path, const std::string &scheme = "http") const;

private:
	pid_t mPid = -1;
	int mOutput = -1;
	int mPort = 0;
};

} // namespace test
