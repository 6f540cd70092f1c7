// Prints, in three parts that the command line may name (history, delivery, burst; all by default):
// - history: for a conversation of 100,000 messages stored in message-history.db, the time to start the core and
//   have the newest page of 20 events ready, the time per older page of 20 (near the newest end, in the middle,
//   near the oldest end), and the time to find a word written only in an old message; references: the same newest
//   page and the same word read by plain SQL on the same file;
// - delivery: the time from sending a message to a second core on loopback until it is Delivered; reference: one
//   idle turn of both cores;
// - burst: 200 messages from a second phone into the running application (burst.hpp).
// --short: 2,000 messages in the conversation, 5 delivered, a burst of 100 and the memory 1 s after it.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <tessaron/tessaron.hh>

#include "../common/cores.hh"
#include "../common/median.hh"
#include "../common/second-phone.hh"
#include "../common/short-mode.hh"
#include "burst.hpp"
#include "chat/chat-room-impl.hh"
#include "chat/message-history-store.hh"
#include "core/App.hpp"
#include "ports.hh"

namespace {
using bench::Folder;
using bench::makeCore;
using bench::roomWith;
using test::freePort;
using Clock = std::chrono::steady_clock;
constexpr int Page = 20;
constexpr const char *Needle = "kumquat";

// What each part does: its count of messages, and how long after the burst its memory is read again.
struct Sizes {
	int history = 100000;
	int delivered = 30;
	int burst = 200;
	int laterSeconds = 60;
};

double msSince(Clock::time_point start) {
	return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The history written straight into the store, in one transaction: a text message per event, half of them
// received, the needle only in the tenth oldest.
void fill(const std::string &path, int64_t roomId, int messages) {
	std::string error;
	auto store = tessaron::MessageHistoryStore::open(path, error);
	tessaron::Database::Transaction transaction(store->database());
	const time_t start = time(nullptr) - messages;
	for (int i = 0; i < messages; ++i) {
		tessaron::MessageHistoryStore::EventRow event;
		event.roomId = roomId;
		event.type = 5;
		event.creationTime = start + i;
		tessaron::MessageHistoryStore::MessageRow message;
		message.messageId = "bench-" + std::to_string(i);
		message.direction = i % 2;
		message.fromAddress = i % 2 ? "sip:bob@test.local" : "sip:alice@test.local";
		message.toAddress = i % 2 ? "sip:alice@test.local" : "sip:bob@test.local";
		message.time = event.creationTime;
		message.state = 7;
		message.read = true;
		tessaron::MessageHistoryStore::ContentRow text;
		text.contentType = "text/plain";
		text.body = "Message " + std::to_string(i) + ": the usual words of a conversation, " +
		            (i == 10 ? Needle : "nothing special") + " here.";
		std::vector<tessaron::MessageHistoryStore::ContentRow> contents{text};
		store->insertMessage(event, message, contents);
	}
	transaction.commit();
}

// The same newest page and the same search by plain SQL: what SQLite alone costs.
void reference(const std::string &path, double &pageMs, double &searchMs) {
	sqlite3 *db = nullptr;
	sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
	sqlite3_stmt *query = nullptr;
	auto start = Clock::now();
	sqlite3_prepare_v2(db,
	                   "SELECT e.id, c.body FROM (SELECT id FROM event ORDER BY id DESC LIMIT 20) e JOIN "
	                   "chat_message_content c ON c.event_id = e.id",
	                   -1, &query, nullptr);
	while (sqlite3_step(query) == SQLITE_ROW) {
	}
	sqlite3_finalize(query);
	pageMs = msSince(start);
	start = Clock::now();
	sqlite3_prepare_v2(
	    db, "SELECT event_id FROM chat_message_content WHERE lower(body) LIKE ? ORDER BY event_id DESC LIMIT 1", -1,
	    &query, nullptr);
	const std::string pattern = std::string("%") + Needle + "%";
	sqlite3_bind_text(query, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
	while (sqlite3_step(query) == SQLITE_ROW) {
	}
	sqlite3_finalize(query);
	searchMs = msSince(start);
	sqlite3_close(db);
}

void history(int messages) {
	Folder folder;
	int64_t roomId = 0;
	{
		auto core = makeCore(folder, "sip:alice@test.local", -1);
		auto room = roomWith(*core, "sip:bob@test.local");
		core->iterate();
		roomId = room->impl().id;
		core->stop();
	}
	const auto fillStart = Clock::now();
	fill(folder.file("message-history.db"), roomId, messages);
	std::printf("history: %d messages written in %.0f ms\n", messages, msSince(fillStart));

	auto start = Clock::now();
	auto core = makeCore(folder, "sip:alice@test.local", -1);
	const double startMs = msSince(start);
	auto room = core->getChatRooms().front();
	size_t characters = 0;
	for (const auto &event : room->getHistoryRangeEvents(0, Page))
		characters += event->getChatMessage()->getUtf8Text().size();
	const double openMs = msSince(start);

	auto pages = [&](int first, int count) {
		std::vector<double> times;
		for (int page = first; page < first + count; ++page) {
			const auto pageStart = Clock::now();
			for (const auto &event : room->getHistoryRangeEvents(page * Page, page * Page + Page))
				characters += event->getChatMessage()->getUtf8Text().size();
			times.push_back(msSince(pageStart));
		}
		return times;
	};
	const auto newest = pages(1, 50);
	const auto middle = pages(messages / Page / 2, 20);
	const auto oldest = pages(messages / Page - 20, 20);

	start = Clock::now();
	auto found = room->searchChatMessageByText(Needle, nullptr, tessaron::SearchDirection::Up);
	const double searchMs = msSince(start);
	double referencePageMs = 0, referenceSearchMs = 0;
	reference(folder.file("message-history.db"), referencePageMs, referenceSearchMs);

	std::printf("open: core started and newest page of %d ready in %.1f ms, of which the core's start %.1f ms "
	            "(target < 100; the same page by plain SQL %.2f ms)\n",
	            Page, openMs, startMs, referencePageMs);
	std::printf("page back: median %.2f ms, max %.2f ms near the newest; median %.2f ms, max %.2f ms in the middle; "
	            "median %.2f ms, max %.2f ms near the oldest (target < 20 per page)\n",
	            bench::median(newest), *std::max_element(newest.begin(), newest.end()), bench::median(middle),
	            *std::max_element(middle.begin(), middle.end()), bench::median(oldest),
	            *std::max_element(oldest.begin(), oldest.end()));
	std::printf("search: \"%s\" %s in %.1f ms (target < 200; plain SQL LIKE %.1f ms)\n", Needle,
	            found ? "found" : "NOT FOUND", searchMs, referenceSearchMs);
	std::fprintf(stderr, "(%zu characters read)\n", characters);
	core->stop();
}

void delivery(int messages) {
	Folder aliceFolder, bobFolder;
	const int bobPort = freePort();
	auto alice = makeCore(aliceFolder, "sip:alice@test.local", -1);
	auto bob = makeCore(bobFolder, "sip:bob@test.local", bobPort);
	if (!alice || !bob) {
		std::printf("delivery: the cores could not start\n");
		return;
	}
	auto room = roomWith(*alice, "sip:bob@127.0.0.1:" + std::to_string(bobPort));
	auto turn = [&] {
		alice->iterate();
		bob->iterate();
	};
	for (int i = 0; i < 10; ++i)
		turn();
	std::vector<double> times, stores;
	for (int i = 0; i < messages; ++i) {
		auto message = room->createMessageFromUtf8("ping " + std::to_string(i));
		const auto start = Clock::now();
		message->send();
		stores.push_back(msSince(start));
		while (message->getState() != tessaron::ChatMessage::State::Delivered &&
		       message->getState() != tessaron::ChatMessage::State::DeliveredToUser &&
		       message->getState() != tessaron::ChatMessage::State::NotDelivered && msSince(start) < 2000) {
			turn();
			std::this_thread::sleep_for(std::chrono::microseconds(200));
		}
		if (message->getState() == tessaron::ChatMessage::State::NotDelivered) {
			std::printf("delivery: message not delivered\n");
			return;
		}
		times.push_back(msSince(start));
	}
	std::printf("delivery: sent to Delivered median %.2f ms, max %.2f ms over %zu messages (target < 50; storing "
	            "the message before it leaves, median %.2f ms)\n",
	            bench::median(times), *std::max_element(times.begin(), times.end()), times.size(),
	            bench::median(stores));
	alice->stop();
	bob->stop();
}
} // namespace

int main(int argc, char *argv[]) {
	// The program's own process-wide settings (its main()): its allocator's arenas among them.
	App::prepareProcess();
	const Sizes sizes = bench::shortMode(argc, argv) ? Sizes{2000, 5, 100, 1} : Sizes{};
	// The parts named on the command line, else all of them.
	std::set<std::string> parts(argv + 1, argv + argc);
	parts.erase("--short");
	const auto wanted = [&](const char *part) { return parts.empty() || parts.count(part) > 0; };
	// The burst's second phone is a process of its own, forked before any thread starts.
	std::unique_ptr<bench::SecondPhone> sender = wanted("burst") ? bench::SecondPhone::start() : nullptr;
	if (wanted("history")) history(sizes.history);
	if (wanted("delivery")) delivery(sizes.delivered);
	if (wanted("burst")) {
		if (sender)
			bench::burst(*sender, sizes.burst, sizes.laterSeconds, argv[0]);
		else
			std::printf("burst: the second phone did not start\n");
	}
	return 0;
}
