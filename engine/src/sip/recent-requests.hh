// The out-of-dialog requests answered lately, known by what matches a request to an earlier one whatever branch
// it came over (Call-ID, From tag, CSeq number and method, and the account it is for): a retransmission, or the
// copy a forking proxy sends to each registration of a user, is answered again with the first answer and
// reaches nobody else. The account is named by the caller, as the copies' Request-URIs may name it differently
// (its Contact user on one binding, its identity's user on another). INVITE, ACK and CANCEL are the sessions' own. A
// request is kept for the 32 s its transaction lasts, and at most kCapacity requests are kept. Network thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <string>

struct sip_msg;

namespace tessaron {

class RecentRequests {
public:
	struct Answer {
		int code = 0;
		std::string reason;
		std::string headers; // extra header lines, CRLF-terminated
	};
	static constexpr size_t kCapacity = 256;
	static constexpr std::chrono::seconds kLifetime{32};

	// The first answer of a request received before; null when it is new or not one this record keeps.
	const Answer *find(const struct sip_msg *msg, const std::string &recipient);
	// Keeps the final answer of a request; a request already kept keeps its first one.
	void answered(const struct sip_msg *msg, const std::string &recipient, const Answer &answer);

private:
	using Clock = std::chrono::steady_clock;
	struct Entry {
		Answer answer;
		Clock::time_point expires;
	};
	// The request's key; empty for a request this record does not keep.
	static std::string keyOf(const struct sip_msg *msg, const std::string &recipient);
	void prune(Clock::time_point now);

	std::map<std::string, Entry> mEntries;
	std::deque<std::string> mOrder; // keys, oldest first
};

} // namespace tessaron
