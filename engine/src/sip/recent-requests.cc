#include "sip/recent-requests.hh"

#include <re.h>

namespace tessaron {

namespace {
std::string text(const struct pl &pl) {
	return pl.p ? std::string(pl.p, pl.l) : std::string();
}
} // namespace

std::string RecentRequests::keyOf(const struct sip_msg *msg) {
	if (pl_isset(&msg->to.tag)) return "";
	for (const char *session : {"INVITE", "ACK", "CANCEL"})
		if (pl_strcmp(&msg->met, session) == 0) return "";
	// A newline cannot be in any of the parts: it keeps them apart.
	return text(msg->callid) + "\n" + text(msg->from.tag) + "\n" + std::to_string(msg->cseq.num) + "\n" +
	       text(msg->met) + "\n" + text(msg->uri.user);
}

void RecentRequests::prune(Clock::time_point now) {
	while (!mOrder.empty()) {
		const auto oldest = mEntries.find(mOrder.front());
		if (oldest != mEntries.end() && oldest->second.expires > now && mOrder.size() <= kCapacity) break;
		if (oldest != mEntries.end()) mEntries.erase(oldest);
		mOrder.pop_front();
	}
}

const RecentRequests::Answer *RecentRequests::find(const struct sip_msg *msg) {
	prune(Clock::now());
	const std::string key = keyOf(msg);
	if (key.empty()) return nullptr;
	const auto found = mEntries.find(key);
	return found == mEntries.end() ? nullptr : &found->second.answer;
}

void RecentRequests::answered(const struct sip_msg *msg, const Answer &answer) {
	const std::string key = keyOf(msg);
	if (answer.code < 200 || key.empty() || mEntries.count(key)) return;
	const auto now = Clock::now();
	mEntries[key] = {answer, now + kLifetime};
	mOrder.push_back(key);
	prune(now);
}

} // namespace tessaron
