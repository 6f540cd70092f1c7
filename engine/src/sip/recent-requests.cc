/*
 * Keeps final answers in a map by request key, with a queue of the keys in order of arrival.
 * find() and answered() build the same key, and both prune, so the two containers shrink together.
 */
#include "sip/recent-requests.hh"

#include <re.h>

namespace tessaron {

std::string RecentRequests::keyOf(const struct sip_msg *msg, const std::string &recipient) {
	if (pl_isset(&msg->to.tag)) return "";
	for (const char *session : {"INVITE", "ACK", "CANCEL"})
		if (pl_strcmp(&msg->met, session) == 0) return "";
	// A newline cannot be in any of the parts: it keeps them apart.
	char *key = nullptr;
	if (re_sdprintf(&key, "%r\n%r\n%u\n%r\n", &msg->callid, &msg->from.tag, msg->cseq.num, &msg->met) != 0) return "";
	std::string text = key;
	mem_deref(key);
	return text + recipient;
}

void RecentRequests::prune(Clock::time_point now) {
	// All entries live equally long, so the queue is in order of expiry too and the first live one
	// ends the loop, unless more than kCapacity keys are queued.
	while (!mOrder.empty()) {
		const auto oldest = mEntries.find(mOrder.front());
		if (oldest != mEntries.end() && oldest->second.expires > now && mOrder.size() <= kCapacity) break;
		if (oldest != mEntries.end()) mEntries.erase(oldest);
		mOrder.pop_front();
	}
}

const RecentRequests::Answer *RecentRequests::find(const struct sip_msg *msg, const std::string &recipient) {
	prune(Clock::now());
	const std::string key = keyOf(msg, recipient);
	if (key.empty()) return nullptr;
	const auto found = mEntries.find(key);
	// The pointer leads into the map and holds only until the entry is pruned.
	return found == mEntries.end() ? nullptr : &found->second.answer;
}

void RecentRequests::answered(const struct sip_msg *msg, const std::string &recipient, const Answer &answer) {
	const std::string key = keyOf(msg, recipient);
	if (answer.code < 200 || key.empty() || mEntries.count(key)) return;
	const auto now = Clock::now();
	mEntries[key] = {answer, now + kLifetime};
	mOrder.push_back(key);
	prune(now);
}

} // namespace tessaron
