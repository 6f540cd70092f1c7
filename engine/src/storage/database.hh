// A SQLite database of the engine: WAL journal, foreign keys on, schema version in PRAGMA user_version and
// forward migrations applied at opening. Used from the engine thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tessaron {

class Database {
public:
	// migrations[i] brings the schema from version i to i + 1. Null with error set when the file cannot be
	// opened, a migration fails, or the file was written by a newer engine.
	static std::unique_ptr<Database>
	open(const std::string &path, const std::vector<std::string> &migrations, std::string &error);
	~Database();

	bool exec(const std::string &sql);
	int64_t lastInsertId() const;
	int changes() const;
	std::string lastError() const;
	const std::string &path() const {
		return mPath;
	}
	sqlite3 *handle() const {
		return mDb;
	}

	// RAII transaction: committed by commit(), rolled back when destroyed before; one opened inside another
	// becomes part of it.
	class Transaction {
	public:
		explicit Transaction(Database &db);
		~Transaction();
		bool commit();

	private:
		Database &mDb;
		bool mDone = false;
	};

private:
	Database(sqlite3 *db, std::string path);
	sqlite3 *mDb;
	std::string mPath;
};

class Statement {
public:
	Statement(Database &db, const std::string &sql);
	~Statement();
	Statement(const Statement &) = delete;
	Statement &operator=(const Statement &) = delete;

	bool isValid() const {
		return mStmt != nullptr;
	}
	// Parameters are 1-based, as in SQLite.
	Statement &bind(int index, int64_t value);
	Statement &bind(int index, int value) {
		return bind(index, static_cast<int64_t>(value));
	}
	Statement &bind(int index, double value);
	Statement &bind(int index, const std::string &value);
	Statement &bindNull(int index);
	// True while a row is available; false at the end or on an error (see Database::lastError).
	bool step();
	// True when the statement could not be prepared, or its last step failed instead of ending.
	bool failed() const {
		return !mStmt || mFailed;
	}
	// Runs a statement that returns no row; true on success.
	bool run();
	void reset();

	int64_t int64(int column) const;
	int integer(int column) const {
		return static_cast<int>(int64(column));
	}
	double real(int column) const;
	std::string text(int column) const;
	bool isNull(int column) const;

private:
	sqlite3_stmt *mStmt = nullptr;
	bool mDone = false;
	bool mFailed = false;
};

// A stored text column: NULL for an empty value.
void bindText(Statement &statement, int index, const std::string &value);
// A string in the query syntax of an FTS5 table: between double quotes, its own double quotes doubled.
std::string ftsString(const std::string &text);

} // namespace tessaron
