// The program with what the user accumulates: a call history, contacts or conversations of 100, 10,000 and
// 100,000 entries, written straight into the engine's databases with SQLite in a home made for each size. Each
// round is a process of its own that starts the real program (its objects and windows, as the view tests start
// them) in a fresh copy of that home and prints:
// - its resident memory 10 s after the start, and the processor time of those 10 s (its first screen is the
//   contacts tab);
// - the opening of the calls tab from the contacts tab, and then of the contacts tab from the calls tab, each until
//   the first frame drawn once its list shows its rows, the processor time of that span, the resident memory it
//   grew by 2 s later, and the rows the list made with the objects under it per row;
// - a missed call from a second phone (a process of its own), from the caller's hang-up until the calls tab shows
//   it, the processor time of that span, and within it the time until the engine thread is done with the call: its
//   log stored and announced, and the newest logs read for the lists that show it (the second phone's CANCEL
//   included, a few ms); the rest is the interface thread's: it takes the row, and is often held then by the frame
//   that shows it (its items made, its scene handed to the render thread) before the row is seen here;
// - the calls tab's filter with the text of one peer's address, until its rows are shown, and the processor time of
//   that span (calls only);
// - one keystroke in the top-bar search ("a", the pause in typing included), until the first frame drawn once its
//   results are there, the processor time of that span, the resident memory it grew by 1 s later, and the rows
//   made with the objects per row;
// - one keystroke in a contact picker with a fixed maximum of rows, ordered by relevance (a contact search proxy
//   of 30 results over every source), until its rows are made, and the processor time of that span: "a", which
//   every contact holds, then "qz", which none holds;
// - for contacts, the size of friends.db once the program indexed them.
// The table gives the median of the rounds for each size; each round takes the sizes in turn, and the smallest size
// is the reference of the others. After each round, plain Qt Quick references (bench_history_reference) are measured
// at the program's window size: a list view of as many rows as the tab's list has entries, and a popup of as many
// suggestion rows as the key showed; a second table gives each figure beside its reference and the ratios.
//
// bench_history [--rounds N] [--sizes 100,10000,100000] [--kinds calls,contacts,conversations] [--short] (--short:
// one round of the 100-entry size, the start's figures at 2 s and shorter pauses). Run by hand under a display.
// Needs the tests' services (free ports) and their application fixtures.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/frame.hh"
#include "common/made.hh"
#include "common/median.hh"
#include "common/process-clock.hh"
#include "common/process-memory.hh"
#include "common/program-calls.hh"
#include "common/program.hh"
#include "common/second-phone.hh"
#include "common/short-mode.hh"
#include "core/App.hpp"
#include "core/call-history/CallHistoryCore.hpp"
#include "core/call-history/CallHistoryGui.hpp"
#include "core/call/CallCore.hpp"
#include "core/call/CallList.hpp"
#include "core/proxy/LimitProxy.hpp"
#include "core/search/MagicSearchProxy.hpp"
#include "model/core/CoreModel.hpp"
#include "ports.hh"

namespace {
using bench::Clock;
using bench::cpuSeconds;
using bench::idleFor;
using bench::since;
using bench::waitFor;
// The start's figures are read this long after it: 10 s, 2 in the short mode.
int startSeconds(bool quick) {
	return quick ? 2 : 10;
}
// The rows of the contact picker measured.
constexpr int PickerRows = 30;

// ---- the child: one round

QQuickItem *child(QObject *parent, const char *name) {
	return parent ? parent->findChild<QQuickItem *>(name) : nullptr;
}

// The first row of the calls tab's list, null when it has none.
CallHistoryCore *firstRow(QQuickItem *history) {
	auto model = history ? qobject_cast<LimitProxy *>(history->property("model").value<QObject *>()) : nullptr;
	auto row = model && model->getCount() > 0 ? model->getAt(0).value<CallHistoryGui *>() : nullptr;
	return row ? row->getCore() : nullptr;
}

// `entries`: the call logs of the home; `contacts`: its contacts.
// `quick`: the short mode's round, the start's figures at 2 s and each settling shortened.
int measure(char *name, const QString &seed, int port, int entries, int contacts, bool quick) {
	const auto started = Clock::now();
	const int startedFor = startSeconds(quick);
	const int settleMs = quick ? 500 : 2000;
	// A process of its own, forked before any thread of this one starts.
	const auto phone = bench::SecondPhone::start();
	if (!phone) {
		std::printf("error the second phone did not start\n");
		return 1;
	}
	bench::Program program(name, seed, port);
	App *app = program.app.get();
	QQuickWindow *main = nullptr;
	if (!waitFor([&] { return (main = app->getMainWindow()) && app->getCoreStarted(); }, 20)) {
		std::printf("error the program did not start\n");
		return 1;
	}
	// The first seconds of the process.
	if (since(started) < startedFor) idleFor(int((startedFor - since(started)) * 1000));
	const double startCpu = cpuSeconds(), startMemory = bench::residentMiB();
	const auto openMainPage = [&] {
		QMetaObject::invokeMethod(main, "openMainPage", Q_ARG(QVariant, false));
		QQuickItem *tabs = child(main, "tabbar");
		return tabs && tabs->isVisible();
	};
	if (!waitFor(openMainPage, 20)) {
		std::printf("error the main page did not open\n");
		return 1;
	}
	QQuickItem *tabs = child(main, "tabbar");

	// A tab opened from the other one, until the frame that shows its rows; `rows` tells when its list shows them.
	struct Opening {
		double ms = -1, cpu = 0, grown = 0;
		bench::Made made;
	};
	// `list` and `rowProperty`: the list whose rows are counted.
	const auto open = [&](int index, const std::function<bool()> &rows, const std::function<QQuickItem *()> &list,
	                      const char *rowProperty) {
		Opening opening;
		const double memory = bench::residentMiB(), cpu = cpuSeconds();
		const auto start = Clock::now();
		tabs->setProperty("currentIndex", index);
		const double seconds = bench::untilFrameShowing(main, rows, start, 5);
		opening.cpu = cpuSeconds() - cpu;
		idleFor(settleMs);
		opening.grown = bench::residentMiB() - memory;
		opening.made = bench::made(list(), rowProperty);
		if (seconds >= 0) opening.ms = seconds * 1000;
		return opening;
	};
	// The contacts tab is the first one of a new home: the calls tab is opened from it, and it from the calls tab.
	tabs->setProperty("currentIndex", 1);
	idleFor(settleMs);
	QQuickItem *history = nullptr;
	const auto shown = [&](QQuickItem *list) {
		return list && list->isVisible() && !list->property("loading").toBool() &&
		       (entries == 0 || list->property("count").toInt() > 0);
	};
	const auto contactList = [&] { return child(child(main, "contactPageLoader"), "contactList"); };
	const Opening callsTab = open(
	    0, [&] { return shown(history = child(main, "historyListView")); },
	    [&] { return child(main, "historyListView"); }, "entry");
	if (callsTab.ms < 0) {
		std::printf("error the calls tab did not show its rows\n");
		return 1;
	}
	const Opening contactsTab = open(
	    1,
	    [&] {
		    QQuickItem *list = contactList();
		    return list && list->isVisible() && !list->property("loading").toBool() &&
		           (contacts == 0 || list->property("count").toInt() > 0);
	    },
	    contactList, "searchResultItem");
	if (contactsTab.ms < 0) {
		std::printf("error the contacts tab did not show its rows\n");
		return 1;
	}
	tabs->setProperty("currentIndex", 0);
	if (!waitFor([&] { return shown(history = child(main, "historyListView")); }, 1, 5)) {
		std::printf("error the calls tab did not show its rows again\n");
		return 1;
	}
	idleFor(settleMs);

	// A missed call.
	phone->call(program.address());
	if (!waitFor([&] { return app->getCallList()->getCount() > 0; }, 5)) {
		std::printf("error the call did not ring\n");
		return 1;
	}
	idleFor(500);
	// Set in the engine thread once the call log is stored and announced, after the lists' handlers (connected
	// before) have read the newest logs; the first announcement only, so that a later one cannot write the time
	// while it is read here.
	std::atomic<bool> stored{false};
	Clock::time_point storedAt;
	const auto storing = QObject::connect(CoreModel::getInstance().get(), &CoreModel::callLogUpdated, [&] {
		if (stored) return;
		storedAt = Clock::now();
		stored = true;
	});
	const double missedCpu = cpuSeconds();
	const auto hangUp = Clock::now();
	phone->hangUp();
	// The rows written for the bench have call ids of their own.
	if (!waitFor([&] { return firstRow(history) && !firstRow(history)->getCallId().startsWith("bench-"); }, 1)) {
		std::printf("error the missed call did not appear\n");
		return 1;
	}
	const double missedMs = since(hangUp) * 1000, missedCpuS = cpuSeconds() - missedCpu;
	QObject::disconnect(storing);
	if (!stored) {
		std::printf("error the call log was shown before the engine announced it\n");
		return 1;
	}
	const double storedMs = std::chrono::duration<double, std::milli>(storedAt - hangUp).count();
	waitFor([&] { return app->getCallList()->getCount() == 0; }, 5);
	idleFor(settleMs);

	// The calls tab's filter with the text of one peer's address (the pause in typing included), until its rows are
	// shown.
	double filterMs = 0, filterCpuS = 0;
	if (entries > 0) {
		QQuickItem *filterField = child(child(main, "historySearchBar"), "textField");
		if (!filterField) {
			std::printf("error no calls tab filter\n");
			return 1;
		}
		const double filterCpu = cpuSeconds();
		const auto filtering = Clock::now();
		filterField->setProperty("text", QStringLiteral("peer7@"));
		if (!waitFor(
		        [&] {
			        const auto row = firstRow(history);
			        return !history->property("loading").toBool() && row &&
			               row->getRemoteAddress().contains(QStringLiteral("peer7@"));
		        },
		        5)) {
			std::printf("error the calls tab's filter did not show its rows\n");
			return 1;
		}
		filterMs = since(filtering) * 1000;
		filterCpuS = cpuSeconds() - filterCpu;
		filterField->setProperty("text", QString());
		waitFor([&] { return !history->property("loading").toBool() && history->property("count").toInt() > 1; }, 5);
		idleFor(settleMs);
	}

	// One keystroke in the top-bar search.
	QQuickItem *bar = child(main, "magicSearchBar");
	QQuickItem *field = child(bar, "textField");
	QObject *loader = main->findChild<QObject *>("searchResultsLoader");
	if (!field || !loader) {
		std::printf("error no top-bar search\n");
		return 1;
	}
	main->requestActivate();
	field->forceActiveFocus();
	const double keyCpu = cpuSeconds(), keyMemoryBefore = bench::residentMiB();
	const auto key = Clock::now();
	QTest::keyClick(main, 'a');
	QQuickItem *results = nullptr;
	const double keySeconds = bench::untilFrameShowing(
	    main,
	    [&] {
		    results = loader->property("item").value<QQuickItem *>();
		    return results && results->property("searchText").toString() == "a" &&
		           !results->property("loading").toBool();
	    },
	    key, 5);
	if (keySeconds < 0) {
		std::printf("error the search did not end\n");
		return 1;
	}
	const double keyMs = keySeconds * 1000, keyCpuS = cpuSeconds() - keyCpu;
	const int suggestions = results->property("count").toInt();
	idleFor(1000);
	const double keyMemory = bench::residentMiB() - keyMemoryBefore;
	const bench::Made keyMade = bench::made(results, "searchResultItem");

	// One keystroke in a contact picker.
	MagicSearchProxy picker;
	picker.setSourceFlags(static_cast<int>(TessaronEnums::MagicSearchSource::All));
	picker.setAggregationFlag(TessaronEnums::MagicSearchAggregation::Friend);
	picker.setMaxResults(PickerRows);
	bool initialized = false, processed = false;
	QObject::connect(&picker, &MagicSearchProxy::initialized, [&] { initialized = true; });
	QObject::connect(&picker, &MagicSearchProxy::resultsProcessed, [&] { processed = true; });
	if (!waitFor([&] { return initialized; }, 5)) {
		std::printf("error the contact picker did not start\n");
		return 1;
	}
	// ms and s of CPU from the text typed until the rows are made.
	const auto type = [&](const char *text, double &ms, double &cpu) {
		idleFor(500);
		processed = false;
		cpu = cpuSeconds();
		const auto typed = Clock::now();
		picker.setSearchText(text);
		if (!waitFor([&] { return processed; }, 20)) return false;
		ms = since(typed) * 1000;
		cpu = cpuSeconds() - cpu;
		return true;
	};
	// A text every contact holds, then one none holds.
	double pickMs = 0, pickCpuS = 0, noneMs = 0, noneCpuS = 0;
	if (!type("a", pickMs, pickCpuS) || !type("qz", noneMs, noneCpuS)) {
		std::printf("error the contact picker did not show its rows\n");
		return 1;
	}
	std::printf(
	    "figures %.1f %.2f %.0f %.0f %.2f %.0f %.2f %.1f %.0f %.2f %.0f %.2f %.0f %.2f %.0f %.2f %.1f %.0f %.2f "
	    "%.1f %d %dx%d %d %.1f %d %.1f %d %.1f\n",
	    startMemory, startCpu, callsTab.ms, missedMs, missedCpuS, keyMs, keyCpuS, keyMemory, pickMs, pickCpuS, noneMs,
	    noneCpuS, filterMs, filterCpuS, storedMs, callsTab.cpu, callsTab.grown, contactsTab.ms, contactsTab.cpu,
	    contactsTab.grown, suggestions, main->width(), main->height(), callsTab.made.rows, callsTab.made.perRow(),
	    contactsTab.made.rows, contactsTab.made.perRow(), keyMade.rows, keyMade.perRow());
	return 0;
}

// ---- the parent: the homes and the table

// Runs the `row` statement over the file once per row, in one transaction.
bool fill(const QString &path, const std::string &row, int rows, const std::function<void(sqlite3_stmt *, int)> &bind) {
	sqlite3 *db = nullptr;
	if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) return false;
	sqlite3_stmt *insert = nullptr;
	bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
	          sqlite3_prepare_v2(db, row.c_str(), -1, &insert, nullptr) == SQLITE_OK;
	for (int i = 0; ok && i < rows; ++i) {
		sqlite3_reset(insert);
		bind(insert, i);
		ok = sqlite3_step(insert) == SQLITE_DONE;
	}
	if (!ok) std::printf("  (%s: %s)\n", qPrintable(path), sqlite3_errmsg(db));
	sqlite3_finalize(insert);
	ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
	sqlite3_close(db);
	return ok;
}

void text(sqlite3_stmt *statement, int index, const std::string &value) {
	sqlite3_bind_text(statement, index, value.c_str(), int(value.size()), SQLITE_TRANSIENT);
}

// The database file of that name under the home; empty when the program did not make it.
QString database(const QString &home, const QString &name) {
	QDirIterator it(home, {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
	return it.hasNext() ? it.next() : QString();
}

// The peers of a history: a tenth as many as entries, most peers come back; but at least 50 (or one per entry), as
// a small history of a user who calls many people has, so that the top-bar search shows as many suggestions (a
// page of them) over the smallest history as over the largest.
int peers(int entries) {
	return std::max(entries / 10, std::min(entries, 50));
}

std::string peer(int i, int entries) {
	const int n = i % std::max(1, peers(entries));
	return "\"Peer " + std::to_string(n) + "\" <sip:peer" + std::to_string(n) + "@example.org>";
}

bool fillHome(const QString &home, const std::string &kind, int entries, int port) {
	const std::string me = "sip:alice@127.0.0.1:" + std::to_string(port);
	const long now = long(std::time(nullptr));
	if (kind == "calls") {
		const QString path = database(home, "call-history.db");
		return !path.isEmpty() &&
		       fill(path,
		            "INSERT INTO call_log (call_id, direction, from_address, to_address, local_address, "
		            "remote_address, start_time, connected_time, duration, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
		            "?, ?)",
		            entries, [&](sqlite3_stmt *row, int i) {
			            const bool incoming = i % 2 == 0;
			            const std::string other = peer(i, entries);
			            const long start = now - long(entries - i) * 600;
			            // Answered, missed (incoming) or declined (outgoing) in turn.
			            const int status = i % 3 == 0 ? 0 : (incoming ? 2 : 3);
			            text(row, 1, "bench-" + std::to_string(i));
			            sqlite3_bind_int(row, 2, incoming ? 1 : 0);
			            text(row, 3, incoming ? other : me);
			            text(row, 4, incoming ? me : other);
			            text(row, 5, me);
			            text(row, 6, other);
			            sqlite3_bind_int64(row, 7, start);
			            sqlite3_bind_int64(row, 8, status == 0 ? start + 5 : 0);
			            sqlite3_bind_int(row, 9, status == 0 ? 60 + i % 600 : 0);
			            sqlite3_bind_int(row, 10, status);
		            });
	}
	if (kind == "contacts") {
		const QString path = database(home, "friends.db");
		if (path.isEmpty()) return false;
		const std::string list = "(SELECT id FROM friend_list WHERE display_name = 'app_friends')";
		return fill(path, "INSERT INTO friend (id, list_id, vcard, position) VALUES (?, " + list + ", ?, ?)", entries,
		            [&](sqlite3_stmt *row, int i) {
			            const std::string n = std::to_string(i);
			            sqlite3_bind_int64(row, 1, 1000000 + i);
			            text(row, 2,
			                 "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Contact " + n + "\r\nN:" + n +
			                     ";Contact;;;\r\nIMPP:sip:contact" + n + "@example.org\r\nEND:VCARD\r\n");
			            sqlite3_bind_int(row, 3, i);
		            }) &&
		       fill(path, "INSERT INTO friend_address (friend_id, kind, value) VALUES (?, 0, ?)", entries,
		            [&](sqlite3_stmt *row, int i) {
			            sqlite3_bind_int64(row, 1, 1000000 + i);
			            text(row, 2, "sip:contact" + std::to_string(i) + "@example.org");
		            });
	}
	if (kind == "conversations") {
		const QString path = database(home, "message-history.db");
		if (path.isEmpty()) return false;
		// Basic one-to-one rooms (backend 1, capabilities Basic | OneToOne), Created (state 3), with one message read
		// each (an incoming chat message event, Displayed).
		return fill(path,
		            "INSERT INTO chat_room (id, identifier, backend, capabilities, local_address, peer_address, state, "
		            "creation_time, last_update_time) VALUES (?, ?, 1, 33, ?, ?, 3, ?, ?)",
		            entries,
		            [&](sqlite3_stmt *row, int i) {
			            const std::string other = "sip:friend" + std::to_string(i) + "@example.org";
			            sqlite3_bind_int64(row, 1, 1000000 + i);
			            text(row, 2, me + "~" + other);
			            text(row, 3, me);
			            text(row, 4, other);
			            sqlite3_bind_int64(row, 5, now - (entries - i) * 60L);
			            sqlite3_bind_int64(row, 6, now - (entries - i) * 60L);
		            }) &&
		       fill(path, "INSERT INTO event (id, room_id, type, creation_time) VALUES (?, ?, 5, ?)", entries,
		            [&](sqlite3_stmt *row, int i) {
			            sqlite3_bind_int64(row, 1, 1000000 + i);
			            sqlite3_bind_int64(row, 2, 1000000 + i);
			            sqlite3_bind_int64(row, 3, now - (entries - i) * 60L);
		            }) &&
		       fill(path,
		            "INSERT INTO chat_message (event_id, message_id, direction, from_address, to_address, time, state, "
		            "is_read) VALUES (?, ?, 1, ?, ?, ?, 7, 1)",
		            entries,
		            [&](sqlite3_stmt *row, int i) {
			            const std::string other = "sip:friend" + std::to_string(i) + "@example.org";
			            sqlite3_bind_int64(row, 1, 1000000 + i);
			            text(row, 2, "bench-" + std::to_string(i));
			            text(row, 3, other);
			            text(row, 4, me);
			            sqlite3_bind_int64(row, 5, now - (entries - i) * 60L);
		            }) &&
		       fill(path,
		            "INSERT INTO chat_message_content (event_id, position, content_type, body, folded_text) VALUES (?, "
		            "0, "
		            "'text/plain', ?, ?)",
		            entries, [&](sqlite3_stmt *row, int i) {
			            sqlite3_bind_int64(row, 1, 1000000 + i);
			            text(row, 2, "hello " + std::to_string(i));
			            text(row, 3, "hello " + std::to_string(i));
		            });
	}
	return false;
}

// Every database of the home is opened and closed once, which merges its write-ahead log: the program that made
// the home was still running when it was copied, so the log of the rows it wrote at its start (the keys of the
// rows written here) would be merged by the first write of a measured round.
bool settle(const QString &home) {
	QDirIterator it(home, {"*.db"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
	bool ok = true;
	while (it.hasNext()) {
		sqlite3 *db = nullptr;
		ok = sqlite3_open(it.next().toUtf8().constData(), &db) == SQLITE_OK &&
		     sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
		sqlite3_close(db);
	}
	return ok;
}

// Runs this program again for one step (or the plain reference, when named); its last "figures" line, or the error
// it printed.
bool child(const QStringList &arguments,
           QString &figures,
           const QString &program = QCoreApplication::applicationFilePath()) {
	figures.clear();
	QProcess process;
	process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
	process.start(program, arguments);
	process.waitForFinished(300000);
	const auto lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
	for (const auto &line : lines)
		if (line.startsWith("figures ") || line.startsWith("error ")) figures = line;
	if (process.exitStatus() != QProcess::NormalExit && !figures.startsWith("error "))
		figures = "error the round did not end";
	return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 && figures.startsWith("figures ");
}

// The columns of a round's "figures" line that the references take: the rows the search showed, the window's size.
constexpr int SuggestionsColumn = 21, SizeColumn = 22;

// A reference's figures: ms, s of CPU, MiB grown, rows made, objects per row.
using Figures = std::array<double, 5>;

// One round of one size: the program's figures by column, and its references'.
struct Round {
	std::map<int, double> program;
	Figures list{}, popup{};
};

// One size of one kind: its home and its rounds.
struct Size {
	int entries = 0;
	std::unique_ptr<QTemporaryDir> home = std::make_unique<QTemporaryDir>();
	int port = test::freePort();
	bool made = false;
	std::vector<Round> rounds;
	QString error;

	double median(int column) const {
		return of([&](const Round &r) { return r.program.at(column); });
	}
	double reference(Figures Round::*which, int index) const {
		return of([&](const Round &r) { return (r.*which)[index]; });
	}
	// The rounds' ratios program / reference as their median and range.
	std::string ratio(int column, Figures Round::*which, int index) const {
		std::vector<double> ratios;
		for (const auto &round : rounds)
			ratios.push_back(round.program.at(column) / (round.*which)[index]);
		return bench::ratioText(ratios);
	}
	double difference(int column, Figures Round::*which, int index) const {
		return of([&](const Round &r) { return r.program.at(column) - (r.*which)[index]; });
	}
	template <class Value> double of(Value value) const {
		std::vector<double> values;
		for (const auto &round : rounds)
			values.push_back(value(round));
		return bench::median(values, -1);
	}
};

// Runs the plain reference with those arguments into `figures`; false with the error told.
bool reference(const QStringList &arguments, Figures &figures, QString &error) {
	QString line;
	if (!child(arguments, line, QStringLiteral(REFERENCE_EXECUTABLE))) {
		error = "reference " + arguments.join(' ') + ": " + line;
		return false;
	}
	const auto values = line.split(' ');
	for (size_t i = 0; i < figures.size(); ++i)
		figures[i] = values.value(int(i) + 1).toDouble();
	return true;
}

int parent(int argc, char *argv[]) {
	QCoreApplication application(argc, argv);
	const bool quick = bench::shortMode(argc, argv);
	int rounds = quick ? 1 : 3;
	QStringList kinds{"calls", "contacts", "conversations"};
	std::vector<int> sizes{100};
	if (!quick) sizes = {100, 10000, 100000};
	const QStringList arguments = application.arguments();
	for (int i = 1; i + 1 < arguments.size(); i += 2) {
		if (arguments[i] == "--rounds") rounds = arguments[i + 1].toInt();
		if (arguments[i] == "--kinds") kinds = arguments[i + 1].split(',');
		if (arguments[i] == "--sizes") {
			sizes.clear();
			for (const auto &size : arguments[i + 1].split(','))
				sizes.push_back(size.toInt());
		}
	}
	for (const auto &kind : kinds) {
		std::printf("\n%s: medians of %d rounds\n", qPrintable(kind), rounds);
		if (kind == "calls") {
			std::printf("(peers called:");
			for (int size : sizes)
				std::printf(" %d for %d entries;", peers(size), size);
			std::printf(" the smallest history has enough of them for a page of suggestions)\n");
		}
		std::printf("| entries | RSS at %d s | CPU in first %d s | open the calls tab | a missed call appears | one "
		            "keystroke in the top-bar search | one keystroke in a contact picker, \"a\" / \"qz\" | one peer's "
		            "text in the calls tab's filter |\n|---|---|---|---|---|---|---|---|\n",
		            startSeconds(quick), startSeconds(quick));
		// Every home is made first, then each round measures every size in turn: a drift of the machine's load
		// over the run weighs on every size alike.
		std::vector<Size> homes;
		for (int size : sizes) {
			Size made;
			made.entries = size;
			QString figures;
			const QStringList start{"--prepare", made.home->path(), QString::number(made.port)};
			// The program makes its databases, they are filled, and it starts once more over them (rows written
			// by hand get what the engine adds at opening).
			made.made = child(start, figures) && fillHome(made.home->path(), kind.toStdString(), size, made.port) &&
			            child(start, figures) && settle(made.home->path());
			if (!made.made) made.error = "the home could not be made: " + figures;
			homes.push_back(std::move(made));
		}
		for (int round = 0; round < rounds; ++round)
			for (auto &size : homes) {
				if (!size.made) continue;
				const int calls = kind == "calls" ? size.entries : 0;
				const int contacts = kind == "contacts" ? size.entries : 0;
				QString figures;
				QStringList measure{"--measure", size.home->path(), QString::number(size.port), QString::number(calls),
				                    QString::number(contacts)};
				if (quick) measure << "--short";
				if (!child(measure, figures)) {
					size.error = figures;
					continue;
				}
				const auto values = figures.split(' ');
				Round measured;
				for (int column = 1; column < values.size(); ++column)
					measured.program[column] = values[column].toDouble();
				// The references of this round, at the program's window size: the tab's rows and the key's
				// suggestions.
				const QString windowSize = values.value(SizeColumn);
				const QString suggestions = values.value(SuggestionsColumn);
				const bool tab = kind == "calls" || kind == "contacts";
				if ((tab && !reference({"--list", QString::number(size.entries), "--size", windowSize}, measured.list,
				                       size.error)) ||
				    !reference({"--popup", suggestions, "--size", windowSize}, measured.popup, size.error))
					continue;
				size.rounds.push_back(measured);
			}
		// The tab's columns: ms, s of CPU, MiB grown, rows made, objects per row.
		const auto tabColumns =
		    kind == "contacts" ? std::array<int, 5>{18, 19, 20, 25, 26} : std::array<int, 5>{3, 16, 17, 23, 24};
		const auto smallest = std::find_if(homes.begin(), homes.end(), [](const Size &s) { return !s.rounds.empty(); });
		for (auto &size : homes) {
			if (size.rounds.empty()) {
				std::printf("| %d | %s |\n", size.entries, qPrintable(size.error));
				continue;
			}
			const auto m = [&](int column) { return size.median(column); };
			std::printf(
			    "| %d | %.0f MiB | %.2f s | %.0f ms | %.0f ms (engine done at %.0f ms), %.2f s of CPU | %.0f ms, "
			    "%.2f s of CPU (RSS grown: %.1f MiB) | %.0f ms, %.2f s of CPU / %.0f ms, %.2f s of CPU | ",
			    size.entries, m(1), m(2), m(3), m(4), m(15), m(5), m(6), m(7), m(8), m(9), m(10), m(11), m(12));
			if (kind == "calls")
				std::printf("%.0f ms, %.2f s of CPU |\n", m(13), m(14));
			else
				std::printf("- |\n");
			if (!size.error.isEmpty()) std::printf("  (a round failed: %s)\n", qPrintable(size.error));
		}
		std::printf("\nbeside the plain Qt Quick references measured in the same rounds (until the first frame that "
		            "shows the rows; ratio: median of the rounds' program / reference and their range; MiB: resident "
		            "memory grown, "
		            "program - reference; \"x the smallest\": the program's median over that of the smallest size; "
		            "made: the rows the list made and the objects under it per row)\n"
		            "| entries | open the %s tab: ms / CPU s / MiB | its reference, a list view of the same rows | "
		            "ratio | x the smallest | made, program / reference | one key in the top-bar search (rows): ms / "
		            "CPU s / MiB | its reference, a popup of the same rows | ratio | x the smallest | made, program / "
		            "reference |\n|---|---|---|---|---|---|---|---|---|---|---|\n",
		            kind == "contacts" ? "contacts" : "calls");
		// The program's medians, the reference's and the paired ratios (the difference for memory) of one measure,
		// by its columns; then, once the cells between are printed, the rows each made.
		const auto beside = [](const Size &size, const std::array<int, 5> &columns, Figures Round::*which) {
			const auto m = [&](int index) { return size.median(columns[index]); };
			std::printf("%.0f ms / %.2f s / %.1f MiB | %.0f ms / %.2f s / %.1f MiB | %s / %s / %+.1f MiB | ", m(0),
			            m(1), m(2), size.reference(which, 0), size.reference(which, 1), size.reference(which, 2),
			            size.ratio(columns[0], which, 0).c_str(), size.ratio(columns[1], which, 1).c_str(),
			            size.difference(columns[2], which, 2));
			return [&size, columns, which] {
				std::printf("%.0f rows x %.0f / %.0f rows x %.0f | ", size.median(columns[3]), size.median(columns[4]),
				            size.reference(which, 3), size.reference(which, 4));
			};
		};
		for (auto &size : homes) {
			if (size.rounds.empty()) continue;
			const auto relative = [&](int column) { return size.median(column) / smallest->median(column); };
			std::printf("| %d | ", size.entries);
			if (kind == "calls" || kind == "contacts") {
				const auto made = beside(size, tabColumns, &Round::list);
				std::printf("x%.2f | ", relative(tabColumns[0]));
				made();
			} else {
				std::printf("- | - | - | - | - | ");
			}
			std::printf("(%.0f) ", size.median(SuggestionsColumn));
			const auto made = beside(size, {6, 7, 8, 27, 28}, &Round::popup);
			std::printf("x%.2f | ", relative(6));
			made();
			std::printf("\n");
		}
		// What the contacts take on disk once the program indexed them at its start.
		if (kind == "contacts") {
			std::printf("(friends.db:");
			for (auto &size : homes)
				std::printf(" %.1f MiB for %d entries;",
				            QFileInfo(database(size.home->path(), "friends.db")).size() / 1048576.0, size.entries);
			std::printf(")\n");
		}
	}
	return 0;
}

// Starts the program in a copy of the home and, once its engine runs and rests, copies what it made back.
int prepare(char *name, const QString &home, int port) {
	bench::Program program(name, home, port);
	const bool started = waitFor([&] { return program.app->getMainWindow() && program.app->getCoreStarted(); }, 20);
	idleFor(1000);
	std::printf(started ? "figures ready\n" : "error the program did not start\n");
	// Its home is a temporary one: what it made goes to the given one.
	const QString made = qEnvironmentVariable("HOME");
	QDir(home).removeRecursively();
	QProcess::execute("cp", {"-a", made, home});
	return started ? 0 : 1;
}
} // namespace

int main(int argc, char *argv[]) {
	std::setvbuf(stdout, nullptr, _IOLBF, 0);
	// The program's own process-wide settings (its main()).
	App::prepareProcess();
	if (argc >= 4 && std::string(argv[1]) == "--prepare") return prepare(argv[0], argv[2], std::atoi(argv[3]));
	if (argc >= 6 && std::string(argv[1]) == "--measure")
		return measure(argv[0], argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
		               bench::shortMode(argc, argv));
	return parent(argc, argv);
}
