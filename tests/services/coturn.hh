// The STUN and TURN server of the tests (Debian's coturn, started through run-services.sh): long-term
// credentials for the users alice-relay and bob-relay (password "<name>-turn"), realm "test.local", on UDP and TCP of
// one free port of the address it is given (a network namespace's, started from a thread in it), relaying from that
// address; with TLS, also TLS on TCP port 5349, with a certificate for 127.0.0.1 and 203.0.113.1 (the public address
// of the network-namespace tests) issued by the CA of caFile(); that port being fixed, it is for a network namespace
// of the test's own. With a quota, each user holds at most that many allocations at once; with a longest lifetime (in
// seconds), no allocation is granted longer, so that clients refresh it that much sooner. Its configuration and log
// are in the given folder; it stops when the object goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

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

	// relaysToHomes: it relays to the homes' own networks of the NAT tests too (else it refuses them).
	Coturn(const std::string &folder,
	       const std::string &host = "127.0.0.1",
	       bool tls = false,
	       bool relaysToHomes = false,
	       int allocationsPerUser = 0,
	       int longestLifetime = 0);
	~Coturn();
	// Stops the server and starts it again on the same port, in the network namespace of the calling thread: every
	// allocation it held is gone. False when it did not come back.
	bool restart();

	// Started and accepting connections.
	bool isRunning() const {
		return mPort != 0;
	}
	int port() const {
		return mPort;
	}
	// "<host>:<port>", as a NAT policy names its server, and its TLS port's.
	std::string server() const;
	std::string tlsServer() const;
	std::string caFile() const;
	// What it wrote, for failure messages.
	std::string log() const;

private:
	bool start(int port);

	std::string mFolder;
	std::string mHost;
	int mPort = 0;
	std::vector<std::string> mArguments; // after the port
	std::unique_ptr<ChildProcess> mProcess;
};

} // namespace test
