#include "burst.hpp"

#include <QThread>
#include <QtTest>
#include <cstdio>
#include <malloc.h>
#include <optional>

#include "../common/cores.hh"
#include "../common/memory-breakdown.hh"
#include "../common/process-clock.hh"
#include "../common/process-memory.hh"
#include "../common/program.hh"
#include "../common/second-phone.hh"
#include "../common/soak-reference.hh"
#include "core/chat/ChatCore.hpp"
#include "core/chat/ChatList.hpp"
#include "ports.hh"

namespace bench {
namespace {
// Quiet: under a tenth of a core over half a second.
constexpr int QuietMs = 500;
constexpr double QuietShare = 0.1;
constexpr double LimitSeconds = 300;

constexpr int StepMs = 20;
// The goal a minute after the burst, over the reference's second window opened once.
constexpr double LaterOverReferenceMiB = 5;

// The most resident memory seen at the steps of the waits below.
double peakMiB = 0;

// Turns the event loop for `ms`, reading the resident memory at every step.
void waitWatching(int ms) {
	const auto start = Clock::now();
	do {
		peakMiB = std::max(peakMiB, residentMiB());
		QTest::qWait(StepMs);
	} while (since(start) * 1000 < ms);
}

// Turns the event loop until `done` holds, then until a quiet half second; the time that half second began.
// Nothing after five minutes.
template <class Done> std::optional<Clock::time_point> quietAfter(Done &&done) {
	const auto start = Clock::now();
	while (!done()) {
		if (since(start) > LimitSeconds) return std::nullopt;
		waitWatching(StepMs);
	}
	while (since(start) <= LimitSeconds) {
		const auto from = Clock::now();
		const double cpu = cpuSeconds();
		waitWatching(QuietMs);
		if (cpuSeconds() - cpu < QuietShare * since(from)) return from;
	}
	return std::nullopt;
}

struct Figures {
	double shownS = -1, idleS = -1, cpuS = 0, grownMiB = 0;
};

// The reference: the burst into a bare engine core that this thread turns, until it has stored every message.
Figures engineAlone(SecondPhone &sender, int messages) {
	Figures figures;
	Folder folder;
	const int port = test::freePort();
	const std::string address = "sip:alice@127.0.0.1:" + std::to_string(port);
	auto core = makeCore(folder, address, port);
	if (!core) return figures;
	const double cpu = cpuSeconds(), before = residentMiB();
	sender.burst(address, messages);
	const auto start = Clock::now();
	auto stored = [&] {
		const auto rooms = core->getChatRooms();
		return !rooms.empty() && rooms.front()->getHistorySize() >= messages;
	};
	while (!stored() && since(start) < LimitSeconds) {
		core->iterate();
		QThread::msleep(5);
	}
	const auto done = Clock::now();
	figures.cpuS = cpuSeconds() - cpu;
	figures.grownMiB = residentMiB() - before;
	const auto last = sender.lastSent();
	if (stored() && last) figures.shownS = figures.idleS = since(*last, done);
	core->stop();
	return figures;
}

// The conversation with the sender as the application's list shows it; null before it is listed.
QSharedPointer<ChatCore> listed(App &app) {
	const auto list = app.getChatList();
	if (!list) return nullptr;
	for (const auto &chat : list->getSharedList<ChatCore>())
		if (chat && chat->getUnreadMessagesCount() > 0) return chat;
	return nullptr;
}

void report(const char *what, const Figures &figures) {
	if (figures.idleS < 0) {
		std::printf("  %s: the messages did not all arrive within %.0f s\n", what, LimitSeconds);
		return;
	}
	std::printf("  %s: all shown %.2f s after the last message left, idle %.2f s after it, %.2f s of processor, "
	            "resident memory %+.1f MiB\n",
	            what, figures.shownS, figures.idleS, figures.cpuS, figures.grownMiB);
}
} // namespace

void burst(SecondPhone &sender, int messages, int laterSeconds, char *name) {
	std::printf("burst: %d messages from a second phone (%s)\n", messages, sender.address().c_str());
	report("reference, a bare engine core", engineAlone(sender, messages));

	Program program(name);
	const auto &app = program.app;
	// Started and settled: the figures before the burst.
	if (!quietAfter([&] { return app->getMainWindow() && app->getCoreStarted() && app->getChatList(); })) {
		std::printf("  the application did not start\n");
		return;
	}
	// What a plain Qt Quick program keeps of a second window opened once, measured in the same minutes.
	SoakReference reference({QStringLiteral("--first-opening")});
	const double before = residentMiB();
	const Breakdown memoryBefore = breakdown();
	const double cpu = cpuSeconds();
	peakMiB = before;
	sender.burst(program.address(), messages);
	std::optional<Clock::time_point> shown;
	const auto idle = quietAfter([&] {
		const auto chat = listed(*app);
		if (!chat || chat->getUnreadMessagesCount() < messages) return false;
		if (!shown) shown = Clock::now();
		return true;
	});
	Figures figures;
	figures.cpuS = cpuSeconds() - cpu;
	const double atIdle = residentMiB();
	figures.grownMiB = atIdle - before;
	const auto last = sender.lastSent();
	if (idle && last) {
		figures.shownS = since(*last, *shown);
		figures.idleS = since(*last, *idle);
	}
	report("the application (goal: idle within 5 s)", figures);
	waitWatching(laterSeconds * 1000);
	const double later = residentMiB();
	const auto opening = reference.samples(FirstOpeningLimitSeconds);
	const double referenceGrown = opening.size() < 2 ? 0 : opening.back().residentMiB - opening.front().residentMiB;
	std::printf("  resident memory: %.1f MiB before, %.1f MiB at its peak (%+.1f; goal: under +25), %.1f MiB at idle "
	            "(%+.1f), %.1f MiB %d s later (%+.1f)\n",
	            before, peakMiB, peakMiB - before, atIdle, atIdle - before, later, laterSeconds, later - before);
	if (opening.size() < 2)
		std::printf("  %s\n", qPrintable(reference.error()));
	else
		std::printf("  the reference's second window, first opened: %+.1f MiB; %d s after the burst, goal within %+.0f "
		            "of it: %s\n",
		            referenceGrown, laterSeconds, LaterOverReferenceMiB,
		            later - before <= referenceGrown + LaterOverReferenceMiB ? "met" : "not met");
	std::printf("  before:\n");
	printBreakdown(memoryBefore);
	std::printf("  %d s later:\n", laterSeconds);
	printBreakdown(breakdown());
	// What of it is free memory the allocator keeps rather than objects still alive.
	malloc_trim(0);
	const double trimmed = residentMiB();
	std::printf("  then %.1f MiB (%+.1f) once the allocator has handed its free pages back (malloc_trim)\n", trimmed,
	            trimmed - before);
}

} // namespace bench
