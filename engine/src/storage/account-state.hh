// The per-account values tessaron.db keeps in account_state, keyed by the identity (URI only): the missed
// calls since the last reset. Engine thread.
#pragma once

#include <string>

#include "storage/database.hh"

namespace tessaron {
namespace accountState {

int missedCalls(Database &db, const std::string &identity);
bool addMissedCall(Database &db, const std::string &identity);
// Back to 0, with the time of the reset.
bool resetMissedCalls(Database &db, const std::string &identity);

} // namespace accountState
} // namespace tessaron
