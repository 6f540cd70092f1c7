/*
 * Keeps one account_state row per identity; each call prepares its own statement on the caller's
 * Database. Both writers are upserts, so an account needs no row beforehand: its first missed call
 * inserts 1, the next adds to it.
 */
#include "storage/account-state.hh"

#include <ctime>

namespace tessaron {
namespace accountState {

// An identity with no row gives 0, and so does a query that fails: the caller cannot tell them
// apart.
int missedCalls(Database &db, const std::string &identity) {
	Statement query(db, "SELECT missed_calls FROM account_state WHERE identity = ?");
	query.bind(1, identity);
	return query.step() ? query.integer(0) : 0;
}

bool addMissedCall(Database &db, const std::string &identity) {
	Statement update(db, "INSERT INTO account_state (identity, missed_calls) VALUES (?, 1) "
	                     "ON CONFLICT(identity) DO UPDATE SET missed_calls = missed_calls + 1");
	update.bind(1, identity);
	return update.run();
}

bool resetMissedCalls(Database &db, const std::string &identity) {
	Statement update(db, "INSERT INTO account_state (identity, missed_calls, missed_calls_reset_time) VALUES (?, 0, ?) "
	                     "ON CONFLICT(identity) DO UPDATE SET missed_calls = 0, "
	                     "missed_calls_reset_time = excluded.missed_calls_reset_time");
	update.bind(1, identity).bind(2, static_cast<int64_t>(time(nullptr)));
	return update.run();
}

} // namespace accountState
} // namespace tessaron
