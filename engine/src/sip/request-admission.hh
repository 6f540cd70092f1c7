// Who may reach the phone out of dialog. An account that registers through a server is reached through that
// server only: a request for it is taken when it comes from one of the server's addresses (the hop that answers
// its registrations, or a server or route written as an IP address) and its Request-URI names the Contact user
// the account registered, which nobody can guess. A request sent straight to the phone (a scanner's, or one with
// a forged From) is refused, unless "sip"/"accept_direct_calls" lets such requests in. An account without
// registration is reached directly, as before. A request for no user of ours is left to the parts that answer
// it when someone may send directly, or when it comes from a server; it is refused otherwise. ACK and CANCEL
// belong to transactions and are not looked at here.
//
// set() in the engine thread; the rest in the network thread.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct sip_msg;

namespace tessaron {

class RequestAdmission {
public:
	// How one account is reached.
	struct Reach {
		std::string user;                      // the identity's user
		std::string contactUser;               // the user of the Contact it registers; "" when it registers none
		bool viaServer = false;                // it registers: strangers do not reach it
		std::set<std::string> serverAddresses; // IP addresses (sa_ntop text) its server sends from
	};

	void set(std::vector<Reach> accounts, bool acceptDirect);
	// Whether the request, out of dialog, may be taken.
	bool admits(const struct sip_msg *msg) const;
	// Whom an out-of-dialog request is for: the identity's user of the account its Request-URI user names (by
	// that user or by its Contact user), else that user as written.
	std::string recipientOf(const struct sip_msg *msg) const;
	// True at most once a minute for a source address: whether a refusal from it is worth a log line.
	bool worthLogging(const struct sip_msg *msg);

private:
	mutable std::mutex mMutex; // guards mAccounts and mAcceptDirect
	std::vector<Reach> mAccounts;
	bool mAcceptDirect = false;
	std::map<std::string, uint64_t> mLogged; // source address -> when its last refusal was logged (tmr_jiffies)
};

// The IP address of a message's source, as sa_ntop writes it.
std::string sourceAddress(const struct sip_msg *msg);

} // namespace tessaron
