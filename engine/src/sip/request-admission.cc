/*
 * Judges requests by Request-URI user and source address. set() replaces the accounts and the
 * direct-call switch under one lock, which admits() and recipientOf() take as well, so they never
 * see half an update. worthLogging() uses its own table without that lock and so belongs to a
 * single thread.
 */
#include "sip/request-admission.hh"

#include <re.h>

#include "util/pl-text.hh"

namespace tessaron {

namespace {
constexpr uint64_t kLogIntervalMs = 60 * 1000;
// Sources remembered for their last log line: beyond, a new source is not logged until old ones are forgotten.
constexpr size_t kLoggedSources = 1024;
} // namespace

std::string sourceAddress(const struct sip_msg *msg) {
	char text[64] = "";
	if (sa_ntop(&msg->src, text, sizeof text) != 0) return "";
	return text;
}

void RequestAdmission::set(std::vector<Reach> accounts, bool acceptDirect) {
	std::lock_guard<std::mutex> lock(mMutex);
	mAccounts = std::move(accounts);
	mAcceptDirect = acceptDirect;
}

bool RequestAdmission::admits(const struct sip_msg *msg) const {
	if (pl_isset(&msg->to.tag) || pl_strcmp(&msg->met, "ACK") == 0 || pl_strcmp(&msg->met, "CANCEL") == 0) return true;
	const std::string user = plText(msg->uri.user);
	const std::string source = sourceAddress(msg);
	std::lock_guard<std::mutex> lock(mMutex);
	if (mAcceptDirect) return true;
	bool known = false;
	bool fromServer = false;
	bool directAccount = false;
	for (const auto &account : mAccounts) {
		const bool fromItsServer = account.serverAddresses.count(source) > 0;
		fromServer = fromServer || fromItsServer;
		directAccount = directAccount || !account.viaServer;
		if (user.empty() || (user != account.user && user != account.contactUser)) continue;
		known = true;
		// For an account behind a server both conditions must hold: its server naming only the
		// identity's user is not enough. The loop goes on, as another account may match.
		if (!account.viaServer || (fromItsServer && user == account.contactUser)) return true;
	}
	// A known user gets here only when no matching account let the request in.
	return !known && (directAccount || fromServer);
}

std::string RequestAdmission::recipientOf(const struct sip_msg *msg) const {
	const std::string user = plText(msg->uri.user);
	std::lock_guard<std::mutex> lock(mMutex);
	for (const auto &account : mAccounts)
		if (!user.empty() && (user == account.user || user == account.contactUser)) return account.user;
	return user;
}

bool RequestAdmission::worthLogging(const struct sip_msg *msg) {
	const std::string source = sourceAddress(msg);
	const uint64_t now = tmr_jiffies();
	const auto found = mLogged.find(source);
	if (found != mLogged.end()) {
		// A refused line does not renew the time, so a source that keeps sending still gets one a
		// minute.
		if (now - found->second < kLogIntervalMs) return false;
		found->second = now;
		return true;
	}
	if (mLogged.size() >= kLoggedSources)
		for (auto it = mLogged.begin(); it != mLogged.end();)
			it = now - it->second >= kLogIntervalMs ? mLogged.erase(it) : std::next(it);
	if (mLogged.size() >= kLoggedSources) return false;
	mLogged[source] = now;
	return true;
}

} // namespace tessaron
