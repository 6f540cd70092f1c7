// The call logs as the store reads them back by peer, by account and by call id through its indexes, the peers
// most recently called first (kept as logs come and go, also when another program writes them), the logs of a
// file written before the indexes were kept, an account's logs cleared all at once, and an account's history a page
// at a time, filtered by a text or by peers.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <tessaron/tessaron.hh>

#include "call/call-log-impl.hh"
#include "call/call-log-store.hh"
#include "call/calls-service.hh"
#include "core/core-impl.hh"
#include "harness.hh"
#include "storage/database.hh"

namespace call_log_store_test {

using tessaron::Address;
using tessaron::CallLog;
using tessaron::CallLogStore;

namespace {
std::shared_ptr<CallLog>
makeLog(const std::string &remote, const std::string &local, time_t start, const std::string &id) {
	auto log = CallLog::Impl::create();
	auto &v = log->impl();
	v.callId = id;
	v.from = v.local = Address::parse(local);
	v.to = v.remote = Address::parse(remote);
	v.startTime = start;
	return log;
}

std::vector<std::string> ids(const std::list<std::shared_ptr<CallLog>> &logs) {
	std::vector<std::string> result;
	for (const auto &log : logs)
		result.push_back(log->getCallId());
	return result;
}

std::vector<std::string> uris(const std::list<std::shared_ptr<const Address>> &addresses) {
	std::vector<std::string> result;
	for (const auto &address : addresses)
		result.push_back(address->asStringUriOnly());
	return result;
}
} // namespace

TEST(CallLogStore, QueriesByPeerAccountAndCallId) {
	test::TempDir folder;
	std::string error;
	auto store = CallLogStore::open(folder.file("call-history.db"), {}, error);
	ASSERT_TRUE(store) << error;
	const std::string me = "sip:me@example.org", work = "sip:me@work.example.org";
	for (const auto &log :
	     {makeLog("\"Bob\" <sip:bob@example.org>", me, 100, "a"), makeLog("sip:alice@example.org", me, 200, "b"),
	      makeLog("sip:bob@example.org;transport=tcp", work, 300, "c"),
	      makeLog("sip:bob@example.org:5070", me, 400, "d"), makeLog("sip:carol@example.org", work, 50, "e")})
		ASSERT_TRUE(store->insert(log));

	const auto bob = Address::parse("sip:bob@example.org");
	const auto local = Address::parse(me);
	// The display name and the parameters do not matter, another port does.
	EXPECT_EQ(ids(store->withPeer(*bob)), (std::vector<std::string>{"c", "a"}));
	EXPECT_EQ(ids(store->withPeer(*bob, local.get())), std::vector<std::string>{"a"});
	EXPECT_EQ(ids(store->withLocal(*Address::parse(work))), (std::vector<std::string>{"c", "e"}));
	EXPECT_EQ(ids(store->withPeer(*Address::parse("sip:dave@example.org"))), std::vector<std::string>{});
	ASSERT_TRUE(store->withCallId("b"));
	EXPECT_EQ(store->withCallId("b")->getRemoteAddress()->asStringUriOnly(), "sip:alice@example.org");
	EXPECT_FALSE(store->withCallId("z"));
	// Each peer once (bob on port 5070 being another one), the latest call first.
	EXPECT_EQ(uris(store->peers()), (std::vector<std::string>{"sip:bob@example.org:5070", "sip:bob@example.org",
	                                                          "sip:alice@example.org", "sip:carol@example.org"}));
	EXPECT_EQ(uris(store->peers(1)), std::vector<std::string>{"sip:bob@example.org:5070"});
}

TEST(CallLogStore, LogsWrittenBeforeTheIndexesAreFoundByPeer) {
	test::TempDir folder;
	const std::string path = folder.file("call-history.db");
	{
		std::string error;
		auto db = tessaron::Database::open(path, {R"sql(
CREATE TABLE call_log (id INTEGER PRIMARY KEY, call_id TEXT, direction INTEGER NOT NULL,
  from_address TEXT NOT NULL, to_address TEXT NOT NULL, local_address TEXT NOT NULL, remote_address TEXT NOT NULL,
  start_time INTEGER NOT NULL, connected_time INTEGER NOT NULL DEFAULT 0, duration INTEGER NOT NULL DEFAULT 0,
  status INTEGER NOT NULL, quality REAL NOT NULL DEFAULT -1, was_conference INTEGER NOT NULL DEFAULT 0,
  error_protocol TEXT, error_code INTEGER, error_phrase TEXT, ref_key TEXT);
CREATE INDEX call_log_remote ON call_log(remote_address, start_time);
)sql"},
		                                   error);
		ASSERT_TRUE(db) << error;
		ASSERT_TRUE(db->exec("INSERT INTO call_log (call_id, direction, from_address, to_address, local_address, "
		                     "remote_address, start_time, status) VALUES ('old', 0, 'sip:me@example.org', "
		                     "'<sip:bob@example.org>', 'sip:me@example.org', '\"Bob\" <sip:bob@example.org>', 10, 0)"));
	}
	std::string error;
	auto store = CallLogStore::open(path, {}, error);
	ASSERT_TRUE(store) << error;
	EXPECT_EQ(ids(store->withPeer(*Address::parse("sip:bob@example.org"))), std::vector<std::string>{"old"});
	EXPECT_EQ(ids(store->withLocal(*Address::parse("sip:me@example.org"))), std::vector<std::string>{"old"});
	EXPECT_EQ(uris(store->peers(0, "BOB")), std::vector<std::string>{"sip:bob@example.org"});
}

TEST(CallLogStore, ThePeersFollowTheLogsWhoeverWritesThem) {
	test::TempDir folder;
	const std::string path = folder.file("call-history.db");
	std::string error;
	auto store = CallLogStore::open(path, {}, error);
	ASSERT_TRUE(store) << error;
	const std::string me = "sip:me@example.org";
	const auto bobFirst = makeLog("sip:bob@example.org", me, 100, "a");
	const auto bobLast = makeLog("sip:bob@example.org", me, 300, "c");
	for (const auto &log : {bobFirst, makeLog("sip:alice@example.org", me, 200, "b"), bobLast})
		ASSERT_TRUE(store->insert(log));
	const std::vector<std::string> bobThenAlice{"sip:bob@example.org", "sip:alice@example.org"};
	EXPECT_EQ(uris(store->peers()), bobThenAlice);

	// Bob's latest call gone, his previous one places him.
	store->remove(bobLast);
	EXPECT_EQ(uris(store->peers()), (std::vector<std::string>{"sip:alice@example.org", "sip:bob@example.org"}));
	// His last call gone, so is he.
	store->remove(bobFirst);
	EXPECT_EQ(uris(store->peers()), std::vector<std::string>{"sip:alice@example.org"});

	// A log another program writes while the store is open is searched, and after the next opening too.
	sqlite3 *db = nullptr;
	ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
	ASSERT_EQ(sqlite3_exec(db,
	                       "INSERT INTO call_log (call_id, direction, from_address, to_address, local_address, "
	                       "remote_address, start_time, status) VALUES ('d', 1, '\"Émile\" <sip:emile@example.org>', "
	                       "'sip:me@example.org', 'sip:me@example.org', '\"Émile\" <sip:emile@example.org>', 400, 2)",
	                       nullptr, nullptr, nullptr),
	          SQLITE_OK);
	sqlite3_close(db);
	const std::vector<std::string> emile{"sip:emile@example.org"};
	EXPECT_EQ(uris(store->peers(0, "emile")), emile);
	store.reset();
	store = CallLogStore::open(path, {}, error);
	ASSERT_TRUE(store) << error;
	EXPECT_EQ(uris(store->peers(0, "EMILE")), emile);
	EXPECT_EQ(uris(store->peers(1, "example")), emile);
}

TEST(CallLogStore, AnAccountsLogsAreClearedAllOrNone) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	auto account = test::addAccount(*core.core(), "me");
	ASSERT_TRUE(account);
	const std::string me = account->getParams()->getIdentityAddress()->asStringUriOnly();
	auto *store = core->impl().calls->logs();
	ASSERT_TRUE(store);
	for (const char *id : {"a", "b", "c"})
		ASSERT_TRUE(store->insert(makeLog("sip:bob@example.org", me, 100, id)));
	const std::string path = core.dir().file("call-history.db");

	// A log that cannot be removed keeps the others.
	sqlite3 *db = nullptr;
	ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
	auto run = [&](const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
	ASSERT_TRUE(run("CREATE TRIGGER keep_b BEFORE DELETE ON call_log WHEN old.call_id = 'b' "
	                "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
	account->clearCallLogs();
	EXPECT_EQ(ids(account->getCallLogs()), (std::vector<std::string>{"c", "b", "a"}));
	ASSERT_TRUE(run("DROP TRIGGER keep_b"));
	sqlite3_close(db);
	account->clearCallLogs();
	EXPECT_TRUE(account->getCallLogs().empty());
}

TEST(CallLogStore, AnAccountsHistoryIsReadAPageAtATime) {
	test::TempDir folder;
	std::string error;
	auto store = CallLogStore::open(folder.file("call-history.db"), {}, error);
	ASSERT_TRUE(store) << error;
	const std::string me = "sip:me@example.org";
	// Two logs of one second ("c", "d") come in the order they were written, newest first; "x" is another
	// account's, and "p" one of an account on another port (the same index key).
	for (const auto &log :
	     {makeLog("\"Émile Zola\" <sip:emile@example.org>", me, 100, "a"), makeLog("sip:bob@example.org", me, 200, "b"),
	      makeLog("sip:carol@example.org", me, 300, "c"), makeLog("sip:bob@example.org:5070", me, 300, "d"),
	      makeLog("sip:bob@example.org", "sip:me@work.example.org", 350, "x"),
	      makeLog("sip:bob@example.org", "sip:me@example.org:5070", 360, "p"),
	      makeLog("sip:dave@example.org", me, 400, "e"), makeLog("sip:bob@example.org", me, 500, "f")})
		ASSERT_TRUE(store->insert(log));
	const auto local = Address::parse(me);

	// Page after page, from the last log of the previous one, every log once: the whole history, and the logs
	// of peers found by a text (each peer's read apart, "c" and "d" of one second) or named, both at once.
	const auto walk = [&](const std::string &filter, const std::vector<std::shared_ptr<const Address>> &peers) {
		std::vector<std::string> walked;
		std::shared_ptr<CallLog> last;
		for (;;) {
			const auto page = store->page(*local, last.get(), 2, filter, peers);
			if (page.empty()) break;
			EXPECT_LE(page.size(), 2u);
			for (const auto &id : ids(page))
				walked.push_back(id);
			last = page.back();
		}
		return walked;
	};
	const std::vector<std::string> all{"f", "e", "d", "c", "b", "a"};
	EXPECT_EQ(walk("", {}), all);
	EXPECT_EQ(walk("EXAMPLE", {}), all);
	EXPECT_EQ(walk("example", {Address::parse("sip:bob@example.org"), Address::parse("sip:carol@example.org")}), all);

	struct Case {
		const char *what;
		std::string filter;
		std::vector<std::string> peers;
		std::vector<std::string> expected;
	};
	const std::vector<Case> cases = {
	    {"text in the address, case and accents aside", "ÉMI", {}, {"a"}},
	    {"text in the display name", "zola", {}, {"a"}},
	    {"text around it is trimmed", "  carol ", {}, {"c"}},
	    {"one peer, not the same user on another port", "", {"sip:bob@example.org"}, {"f", "b"}},
	    {"a peer or a text", "dave", {"sip:carol@example.org"}, {"e", "c"}},
	    {"nothing matches", "nobody", {}, {}},
	};
	for (const auto &c : cases) {
		std::list<std::shared_ptr<const Address>> peers;
		for (const auto &peer : c.peers)
			peers.push_back(Address::parse(peer));
		EXPECT_EQ(ids(store->page(*local, nullptr, 10, c.filter, {peers.begin(), peers.end()})), c.expected) << c.what;
	}
	// Only the rows a page needs: one log of bob's, then the next from there.
	const auto bob = std::vector<std::shared_ptr<const Address>>{Address::parse("sip:bob@example.org")};
	const auto first = store->page(*local, nullptr, 1, "", bob);
	EXPECT_EQ(ids(first), std::vector<std::string>{"f"});
	EXPECT_EQ(ids(store->page(*local, first.back().get(), 1, "", bob)), std::vector<std::string>{"b"});

	// A page after a log removed since goes on below it.
	auto removed = store->page(*local, nullptr, 3, "", {}).back();
	ASSERT_EQ(removed->getCallId(), "d");
	store->remove(removed);
	EXPECT_EQ(ids(store->page(*local, removed.get(), 2, "", {})), (std::vector<std::string>{"c", "b"}));

	// The peers whose address holds a text, the most recent first, up to a limit.
	bool more = false;
	EXPECT_EQ(uris(store->peers(2, "example", &more)),
	          (std::vector<std::string>{"sip:bob@example.org", "sip:dave@example.org"}));
	EXPECT_TRUE(more);
	EXPECT_EQ(uris(store->peers(5, "EMIL", &more)), std::vector<std::string>{"sip:emile@example.org"});
	EXPECT_FALSE(more);
}

} // namespace call_log_store_test
