// The registrar and proxy of the tests (tests/fixtures/kamailio.cfg.in, started through run-services.sh):
// users alice, bob and carol, password "<user>-secret", realm "test.local", on UDP and TCP of one free
// loopback port, for the life of the object. Its files and log are in the given folder.
#pragma once

#include <memory>
#include <string>

#include "child-process.hh"

namespace test {

class Kamailio {
public:
	static constexpr const char *kRealm = "test.local";
	static std::string password(const std::string &user) {
		return user + "-secret";
	}

	// algorithm: "MD5" or "SHA-256", the digest its challenges ask for. With relay ports, an INVITE carrying an
	// "X-Test-Relay" header has the audio port of its offer replaced by offerPort and that of the answer by
	// answerPort (the two sides of a UdpRelay).
	// host: the address it listens on (a network namespace's, started from a thread in it).
	explicit Kamailio(const std::string &folder,
	                  const std::string &algorithm = "MD5",
	                  int relayOfferPort = 0,
	                  int relayAnswerPort = 0,
	                  const std::string &host = "127.0.0.1");
	~Kamailio();

	// Started and accepting connections.
	bool isRunning() const {
		return mPort != 0;
	}
	int port() const {
		return mPort;
	}
	// "sip:<host>:<port>", with ";transport=tcp" for "tcp".
	std::string uri(const std::string &transport = "udp") const;
	// What it wrote, for failure messages.
	std::string log() const;

private:
	std::string mFolder;
	std::string mHost;
	int mPort = 0;
	std::unique_ptr<ChildProcess> mProcess;
};

} // namespace test
