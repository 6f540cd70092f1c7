/*
 * Opens and migrates a SQLite file and wraps its handle, its savepoints and its prepared
 * statements. Database::open hands out an object only once the schema is up to date; after that,
 * callers prepare a Statement, bind its parameters, then step through rows or run it once. Errors
 * are logged here and come back as false, zero or empty values, not as exceptions. A Statement
 * holds a pointer into the connection, so it is meant to end before its Database.
 */
#include "storage/database.hh"

#include <sqlite3.h>

#include "logging/log.hh"
#include "util/files.hh"

namespace tessaron {

std::unique_ptr<Database>
Database::open(const std::string &path, const std::vector<std::string> &migrations, std::string &error) {
	// SQLite gives its journal and write-ahead files the database's mode: the database is made 0600 before SQLite
	// opens it, and the files an earlier run left lose what others could read.
	files::makePrivateFile(path);
	for (const char *side : {"-journal", "-wal", "-shm"})
		files::keepPrivate(path + side);
	sqlite3 *handle = nullptr;
	if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
	                    nullptr) != SQLITE_OK) {
		// A failed open usually still yields a handle, which carries the message and has to be
		// closed; it is null only when SQLite had no memory for it.
		error = "database " + path + " cannot be opened: " + (handle ? sqlite3_errmsg(handle) : "out of memory");
		sqlite3_close(handle);
		return nullptr;
	}
	// From here the Database owns the handle, so the early returns below close it. The
	// transactions are declared later and therefore end first, while the connection is still open.
	std::unique_ptr<Database> db(new Database(handle, path));
	sqlite3_busy_timeout(handle, 2000);
	if (!db->exec("PRAGMA journal_mode=WAL") || !db->exec("PRAGMA foreign_keys=ON")) {
		error = "database " + path + " cannot be set up: " + db->lastError();
		return nullptr;
	}
	int version = 0;
	{
		// A new file has user_version 0, so every migration runs on it. The inner block finalizes
		// this query before the schema is changed.
		Statement query(*db, "PRAGMA user_version");
		if (query.step()) version = query.integer(0);
	}
	if (version > static_cast<int>(migrations.size())) {
		error = "database " + path + " is newer than this engine";
		return nullptr;
	}
	// The steps are written to the disk together: each commit of its own waited for the disk (a new database took
	// about ten of them at the program's first start), and a step that fails leaves the database as it was.
	Transaction migrating(*db);
	// With version 1 and three migrations, this runs migrations[1] and migrations[2], leaving
	// user_version at 2 and then 3. An up-to-date file skips the loop.
	for (size_t next = static_cast<size_t>(version); next < migrations.size(); ++next) {
		Transaction transaction(*db);
		// The version number is written in the same savepoint as its step, so neither is kept
		// without the other.
		if (!db->exec(migrations[next]) || !db->exec("PRAGMA user_version=" + std::to_string(next + 1)) ||
		    !transaction.commit()) {
			// The error text is built before returning, because the rollbacks in the destructors
			// run more SQL and would replace SQLite's last message.
			error = "database " + path + " cannot be migrated to version " + std::to_string(next + 1) + ": " +
			        db->lastError();
			return nullptr;
		}
	}
	if (!migrating.commit()) {
		error = "database " + path + " cannot be migrated: " + db->lastError();
		return nullptr;
	}
	return db;
}

Database::Database(sqlite3 *db, std::string path) : mDb(db), mPath(std::move(path)) {}

Database::~Database() {
	// Unlike sqlite3_close, the v2 call accepts statements not yet finalized and puts off the real
	// closing until the last of them is gone.
	sqlite3_close_v2(mDb);
}

bool Database::exec(const std::string &sql) {
	char *message = nullptr;
	if (sqlite3_exec(mDb, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
		log::error("storage", mPath + ": " + (message ? message : "error"));
		sqlite3_free(message);
		return false;
	}
	return true;
}

int64_t Database::lastInsertId() const {
	return sqlite3_last_insert_rowid(mDb);
}

int Database::changes() const {
	return sqlite3_changes(mDb);
}

std::string Database::lastError() const {
	return sqlite3_errmsg(mDb);
}

// Savepoints nest: a transaction opened inside another one commits with the outer one.
Database::Transaction::Transaction(Database &db) : mDb(db) {
	// Every level uses the same name: SQLite resolves it to the innermost open savepoint, so
	// nested transactions must end in the reverse order of their opening. The outermost one acts
	// as a BEGIN.
	mDb.exec("SAVEPOINT tsr");
}

Database::Transaction::~Transaction() {
	if (mDone) return;
	// ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE removes it,
	// without which the connection would stay inside a transaction.
	mDb.exec("ROLLBACK TO tsr");
	mDb.exec("RELEASE tsr");
}

bool Database::Transaction::commit() {
	mDone = true;
	return mDb.exec("RELEASE tsr");
}

// When preparing fails, mStmt stays null and the other members check for it: binds do nothing,
// step and run return false, and columns read as 0, empty or NULL.
Statement::Statement(Database &db, const std::string &sql) {
	if (sqlite3_prepare_v2(db.handle(), sql.c_str(), -1, &mStmt, nullptr) != SQLITE_OK) {
		log::error("storage", db.path() + ": " + sqlite3_errmsg(db.handle()) + " in " + sql);
		mStmt = nullptr;
	}
}

Statement::~Statement() {
	sqlite3_finalize(mStmt);
}

Statement &Statement::bind(int index, int64_t value) {
	if (mStmt) sqlite3_bind_int64(mStmt, index, value);
	return *this;
}

Statement &Statement::bind(int index, double value) {
	if (mStmt) sqlite3_bind_double(mStmt, index, value);
	return *this;
}

Statement &Statement::bind(int index, const std::string &value) {
	// SQLITE_TRANSIENT makes SQLite copy the text, so value may be a temporary. The explicit size
	// keeps any NUL bytes inside it.
	if (mStmt) sqlite3_bind_text(mStmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
	return *this;
}

Statement &Statement::bindNull(int index) {
	if (mStmt) sqlite3_bind_null(mStmt, index);
	return *this;
}

void bindText(Statement &statement, int index, const std::string &value) {
	if (value.empty())
		statement.bindNull(index);
	else
		statement.bind(index, value);
}

bool Statement::step() {
	// After the end or an error the statement is not stepped again, since sqlite3_step would
	// restart it from its first row.
	if (!mStmt || mDone) return false;
	const int rc = sqlite3_step(mStmt);
	if (rc == SQLITE_ROW) return true;
	mDone = true;
	mFailed = rc != SQLITE_DONE;
	if (mFailed) log::error("storage", sqlite3_errmsg(sqlite3_db_handle(mStmt)));
	return false;
}

bool Statement::run() {
	if (!mStmt) return false;
	const int rc = sqlite3_step(mStmt);
	mDone = true;
	// A row counts as success too, but only the first step is taken and the row is not offered to
	// the caller.
	if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
		log::error("storage", sqlite3_errmsg(sqlite3_db_handle(mStmt)));
		return false;
	}
	return true;
}

// Needed before a statement is used again. The bindings are cleared as well, so each parameter
// must be bound anew or it is NULL.
void Statement::reset() {
	if (!mStmt) return;
	sqlite3_reset(mStmt);
	sqlite3_clear_bindings(mStmt);
	mDone = mFailed = false;
}

int64_t Statement::int64(int column) const {
	return mStmt ? sqlite3_column_int64(mStmt, column) : 0;
}

double Statement::real(int column) const {
	return mStmt ? sqlite3_column_double(mStmt, column) : 0.0;
}

std::string Statement::text(int column) const {
	if (!mStmt) return "";
	const auto *value = sqlite3_column_text(mStmt, column);
	// The text is fetched before its length, because sqlite3_column_bytes then counts the bytes of
	// that UTF-8 form. A NULL column becomes an empty string.
	return value ? std::string(reinterpret_cast<const char *>(value), sqlite3_column_bytes(mStmt, column)) : "";
}

bool Statement::isNull(int column) const {
	return !mStmt || sqlite3_column_type(mStmt, column) == SQLITE_NULL;
}

// For example, say "hi" becomes "say ""hi""", which FTS5 reads as one phrase, so operators in the
// text lose their meaning.
std::string ftsString(const std::string &text) {
	std::string quoted = "\"";
	for (const char c : text) {
		if (c == '"') quoted += '"';
		quoted += c;
	}
	return quoted + '"';
}

} // namespace tessaron
