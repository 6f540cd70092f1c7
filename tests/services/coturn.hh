// The STUN and TURN server of the tests (Debian's coturn, started through run-services.sh): long-term
// credentials for the users alice-relay and bob-relay (password "<name>-turn"), realm "test.local", on UDP and TCP of
// one free port of the address it is given (a network namespace's, started from a thread in it), relaying from that
// address. Its configuration and log are in the given folder; it stops when the object goes.
#pragma once

#include <memory>
#include <string>

#include "child-process.hh"

namespace test {

class Coturn {
public:
	static constexpr const char *kRealm = "test.local";
	// The user name and password of alice's or bob's relays.
	static std::string user(const std::string &name) {
		return name + "-relay";
	}
	static std::string password(const std::string &name) {
		return name + "-turn";
	}

	Coturn(const std::string &folder, const std::string &host = "127.0.0.1");
	~Coturn();

	// Started and accepting connections.
	bool isRunning() const {
		return mPort != 0;
	}
	int port() const {
		return mPort;
	}
	// "<host>:<port>", as a NAT policy names its server.
	std::string server() const;
	// What it wrote, for failure messages.
	std::string log() const;

private:
	std::string mFolder;
	std::string mHost;
	int mPort = 0;
	std::unique_ptr<ChildProcess> mProcess;
};

} // namespace test
