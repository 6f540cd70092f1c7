// The call logs of call-history.db: written when a call ends, read back newest first, removed one by one or
// all. While the application holds a log, every query hands out that same object. Engine thread.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>

#include <tessaron/call-log.hh>

#include "storage/database.hh"

namespace tessaron {

class CallLogStore {
public:
	// Null (with error) when the file cannot be opened or is newer than this engine.
	static std::unique_ptr<CallLogStore> open(const std::string &path, std::weak_ptr<Core> core, std::string &error);

	// Stores the log of an ended call; its id is set.
	bool insert(const std::shared_ptr<CallLog> &log);
	// Newest first.
	std::list<std::shared_ptr<CallLog>> all();
	void remove(const std::shared_ptr<CallLog> &log);
	void removeAll();

private:
	CallLogStore(std::unique_ptr<Database> db, std::weak_ptr<Core> core);
	std::shared_ptr<CallLog> load(Statement &row);

	std::unique_ptr<Database> mDb;
	std::weak_ptr<Core> mCore;
	std::map<int64_t, std::weak_ptr<CallLog>> mHandedOut;
};

} // namespace tessaron
