/*
 * Holds the schema steps in the form Database::open takes them, where an entry's index is the
 * version it starts from.
 */
#include "storage/main-db.hh"

namespace tessaron {
namespace mainDb {

// With one entry the schema is at version 1. Change it by appending an entry: files already past a
// step skip it, so an edit to an old entry reaches new files only. The ON DELETE CASCADE works
// because Database::open turns foreign keys on.
const std::vector<std::string> &migrations() {
	static const std::vector<std::string> steps = {
	    R"sql(
CREATE TABLE account_state (identity TEXT PRIMARY KEY,
  missed_calls INTEGER NOT NULL DEFAULT 0, missed_calls_reset_time INTEGER NOT NULL DEFAULT 0);
CREATE TABLE conference_info (id INTEGER PRIMARY KEY, account_identity TEXT NOT NULL, ics_uid TEXT NOT NULL,
  ics_sequence INTEGER NOT NULL DEFAULT 0, uri TEXT, organizer TEXT, subject TEXT, description TEXT,
  start_time INTEGER NOT NULL DEFAULT -1, duration_min INTEGER NOT NULL DEFAULT 0,
  state INTEGER NOT NULL DEFAULT 0, security_level INTEGER NOT NULL DEFAULT 0,
  capabilities INTEGER NOT NULL DEFAULT 1,
  UNIQUE(account_identity, ics_uid));
CREATE TABLE conference_info_participant (conference_info_id INTEGER NOT NULL REFERENCES conference_info(id)
  ON DELETE CASCADE, position INTEGER NOT NULL, address TEXT NOT NULL, role INTEGER NOT NULL DEFAULT 2);
)sql"};
	return steps;
}

} // namespace mainDb
} // namespace tessaron
