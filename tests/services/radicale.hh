// The CardDAV server of the tests (run-services.sh radicale) on a free loopback port: users alice and bob,
// password "<user>-secret", realm "Orvane tests" (Basic authentication), each with an empty address book
// "/<user>/contacts/". The tests also act as another client of it, to change cards behind the program's back.
// Its files and log are in the given folder; stopped when the object goes.
#pragma once

#include <memory>
#include <string>

#include "child-process.hh"

namespace test {

class Radicale {
public:
	static constexpr const char *kRealm = "Orvane tests";
	static std::string password(const std::string &user) {
		return user + "-secret";
	}

	explicit Radicale(const std::string &folder);
	~Radicale();

	bool isRunning() const {
		return mPort != 0;
	}
	// "http://127.0.0.1:<port>"
	std::string url() const;
	// The address book of the user: "http://127.0.0.1:<port>/<user>/contacts/".
	std::string addressBook(const std::string &user) const;

	// Requests of another client, as the user (path relative to the server): the HTTP status, 0 when the
	// server could not be reached. body receives the answer of get().
	int put(const std::string &user, const std::string &path, const std::string &vcard);
	int get(const std::string &user, const std::string &path, std::string &body);
	int remove(const std::string &user, const std::string &path);
	// The hrefs of the cards of the user's address book.
	std::string listing(const std::string &user);
	std::string log() const;

private:
	int request(const std::string &user,
	            const std::string &method,
	            const std::string &path,
	            const std::string &body,
	            std::string *answer);

	std::string mFolder;
	int mPort = 0;
	std::unique_ptr<ChildProcess> mProcess;
};

} // namespace test
