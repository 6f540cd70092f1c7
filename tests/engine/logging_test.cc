/*
 * Follows log records from LoggingService::log to the two places they go: the collection's files,
 * read back from a temporary folder, and the listeners, through a recorder. Several tests hold the
 * receiving side still, with a pipe nobody reads or a listener that hangs, flood it, and check
 * that the logging thread returns and that each flood record is either kept or counted as dropped.
 * The last test checks the warning throttle with times it passes in itself. The service and the
 * collection are shared by the whole process, so levels and limits carry over between tests unless
 * set again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <mutex>
#include <regex>
#include <thread>

#include <sys/stat.h>

#include "harness.hh"
#include "logging/log-collection.hh"
#include "logging/warning-throttle.hh"

namespace logging_test {

using tessaron::Core;
using tessaron::LoggingService;
using tessaron::LogLevel;

namespace {
// Called on a thread other than the test's, hence the lock. The tests read the records without it,
// and do so only after removeListener.
class Recorder : public tessaron::LoggingServiceListener {
public:
	void onLogMessageWritten(const std::shared_ptr<LoggingService> &,
	                         const std::string &domain,
	                         LogLevel level,
	                         const std::string &message) override {
		std::lock_guard<std::mutex> lock(mutex);
		records.push_back({domain, level, message, std::this_thread::get_id()});
	}
	struct Record {
		std::string domain;
		LogLevel level;
		std::string message;
		std::thread::id thread;
	};
	std::mutex mutex;
	std::vector<Record> records;
};

class LogCollectionTest : public ::testing::Test {
protected:
	void SetUp() override {
		Core::setLogCollectionPath(dir.path());
		Core::setLogCollectionPrefix("test");
		Core::enableLogCollection(tessaron::LogCollectionState::Enabled);
		// A test may leave a mask behind, such as the Debug-only one of LineFormatAndLevelMask,
		// which would drop the Message records of the next test.
		LoggingService::get()->setLogLevel(LogLevel::Message);
	}
	void TearDown() override {
		Core::enableLogCollection(tessaron::LogCollectionState::Disabled);
		Core::setLogCollectionMaxFileSize(10 * 1024 * 1024);
		tessaron::LogCollection::instance().setMaxFiles(2);
	}
	// Runs logging while the writer is held, its log file a pipe nobody reads yet (the writer's open blocks until a
	// reader comes, as a stalled disk would hold it); then reads the pipe, and moving the collection elsewhere
	// writes what is queued and closes it. False when logging did not return while the writer was held.
	bool logWhileTheWriterIsHeld(const std::function<void()> &logging, std::string &written) {
		// The pipe must be there before the first record, or the writer would create an ordinary
		// file and nothing would hold it.
		EXPECT_EQ(::mkfifo(dir.file("test1.log").c_str(), 0600), 0);
		LoggingService::get()->log("app", LogLevel::Error, "wakes the writer");
		auto running = std::async(std::launch::async, logging);
		// Settled before the reader starts: once the pipe has a reader, the writer moves on and a
		// return proves nothing.
		const bool returned = running.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
		// Needs its own thread, as getline goes on until the pipe's writing end is closed, which
		// the path change below brings about.
		std::thread reader([&] {
			std::ifstream pipe(dir.file("test1.log"));
			std::string line;
			while (std::getline(pipe, line))
				written += line + "\n";
		});
		// Logging must be over before the path changes, or later records would miss the pipe.
		running.wait();
		Core::setLogCollectionPath(dir.path() + "/elsewhere");
		// The reader fills the text without a lock, so the caller may look at it only after this
		// join.
		reader.join();
		return returned;
	}
	test::TempDir dir;
};
} // namespace

TEST_F(LogCollectionTest, LineFormatAndLevelMask) {
	auto service = LoggingService::get();
	service->log("app", LogLevel::Message, "hello");
	service->log("app", LogLevel::Debug, "filtered out");
	// A mask names exact levels, not a threshold: Error is left out although it is more severe
	// than Debug.
	service->setLogLevelMask(static_cast<unsigned>(LogLevel::Debug));
	service->log("app", LogLevel::Debug, "debug only");
	service->log("app", LogLevel::Error, "not in the mask");
	tessaron::LogCollection::instance().flush();
	const std::string content = test::readFile(dir.file("test1.log"));
	const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d:\d{3} \[app\] (MESSAGE hello|DEBUG debug only)\n)");
	std::smatch match;
	std::string rest = content;
	int lines = 0;
	while (std::regex_search(rest, match, line)) {
		// Each match must start where the last one ended; with the empty rest checked below,
		// nothing but the two lines can be in the file.
		EXPECT_EQ(match.position(0), 0);
		rest = match.suffix();
		++lines;
	}
	EXPECT_EQ(lines, 2) << content;
	EXPECT_TRUE(rest.empty()) << content;
}

TEST_F(LogCollectionTest, RotatesAtTheSizeLimitAndKeepsTheNewest) {
	Core::setLogCollectionMaxFileSize(1000);
	tessaron::LogCollection::instance().setMaxFiles(2);
	// A line from record 10 on takes 88 bytes (38 up to the text, 9 for the word and its number,
	// 40 dots, a newline), so 11 lines, 968 bytes, fit in 1000 and a full file passes the 900
	// checked below. The 60 records fill more than five files, of which two remain.
	for (int i = 0; i < 60; ++i)
		LoggingService::get()->log("app", LogLevel::Message, "record " + std::to_string(i) + std::string(40, '.'));
	tessaron::LogCollection::instance().flush();
	const std::string first = test::readFile(dir.file("test1.log"));
	const std::string second = test::readFile(dir.file("test2.log"));
	EXPECT_LE(first.size(), 1000u);
	EXPECT_LE(second.size(), 1000u);
	EXPECT_GT(second.size(), 900u);
	EXPECT_NE(first.find("record 59."), std::string::npos);
	EXPECT_EQ(test::readFile(dir.file("test3.log")), "");
	Core::resetLogCollection();
	EXPECT_TRUE(tessaron::LogCollection::instance().files().empty());
}

// The listeners get the records on a thread of their own, in order: a listener that hangs holds no thread that logs,
// and a flood meanwhile is bounded and counted, as the writer's.
TEST_F(LogCollectionTest, ListenersRunOnAThreadOfTheirOwn) {
	struct Hanging : tessaron::LoggingServiceListener {
		void onLogMessageWritten(const std::shared_ptr<LoggingService> &,
		                         const std::string &,
		                         LogLevel,
		                         const std::string &) override {
			// Set before the wait, so the test knows the listeners' thread is held when the flood
			// begins.
			entered.store(true);
			held.wait();
		}
		std::atomic<bool> entered{false};
		std::shared_future<void> held;
	};
	std::promise<void> release;
	auto hanging = std::make_shared<Hanging>();
	hanging->held = release.get_future().share();
	auto recorder = std::make_shared<Recorder>();
	LoggingService::get()->addListener(hanging);
	LoggingService::get()->addListener(recorder);
	LoggingService::get()->log("app", LogLevel::Warning, "hangs the listeners");
	ASSERT_TRUE(test::waitFor(
	    {}, [&] { return hanging->entered.load(); }, std::chrono::seconds(20)));

	constexpr int kFlood = 30000;
	std::thread::id logging;
	auto flood = std::async(std::launch::async, [&] {
		logging = std::this_thread::get_id();
		for (int i = 0; i < kFlood; ++i)
			LoggingService::get()->log("app", LogLevel::Warning, "flood " + std::to_string(i));
		LoggingService::get()->log("app", LogLevel::Debug, "below the level");
	});
	const bool returned = flood.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
	// Released only after the result above is settled; earlier, a logging thread that waits for
	// listeners would pass too.
	release.set_value();
	flood.wait();
	EXPECT_TRUE(returned) << "a thread that logs waited for a listener";
	// From here the records are read without the lock. The sum below also needs what was queued to
	// be delivered by now.
	LoggingService::get()->removeListener(hanging);
	LoggingService::get()->removeListener(recorder);

	int kept = 0;
	int dropped = -1;
	int next = 0;
	for (const auto &record : recorder->records) {
		EXPECT_NE(record.thread, logging);
		EXPECT_NE(record.thread, std::this_thread::get_id());
		EXPECT_NE(record.level, LogLevel::Debug);
		std::smatch count;
		if (std::regex_search(record.message, count, std::regex(R"(^\[log\] (\d+) records were dropped)"))) {
			dropped = std::stoi(count[1]);
		} else if (record.message.rfind("flood ", 0) == 0) {
			const int number = std::stoi(record.message.substr(6));
			// Gaps are allowed, as records may be dropped, but no step back: after flood 7 the
			// next number must be 8 or more.
			EXPECT_GE(number, next) << "records keep their order";
			next = number + 1;
			++kept;
		}
	}
	EXPECT_EQ(recorder->records.front().message, "hangs the listeners");
	ASSERT_GE(dropped, 0) << "no record says how many were dropped";
	EXPECT_LT(kept, kFlood / 2) << "the queue is bounded";
	EXPECT_EQ(kept + dropped, kFlood) << "every record is delivered or counted";
}

TEST_F(LogCollectionTest, LoggingNeverWaitsOnTheDisk) {
	std::string written;
	EXPECT_TRUE(logWhileTheWriterIsHeld(
	    [] {
		    for (int i = 0; i < 100; ++i)
			    LoggingService::get()->log("app", LogLevel::Error, "record " + std::to_string(i));
	    },
	    written))
	    << "a thread that logs waited for the disk";
	EXPECT_NE(written.find("wakes the writer"), std::string::npos);
	EXPECT_LT(written.find("record 0\n"), written.find("record 99\n")) << "records keep their order";
}

TEST_F(LogCollectionTest, AFloodIsBoundedAndSaysHowManyRecordsWereDropped) {
	constexpr int kFlood = 30000;
	std::string written;
	EXPECT_TRUE(logWhileTheWriterIsHeld(
	    [] {
		    for (int i = 0; i < kFlood; ++i)
			    LoggingService::get()->log("app", LogLevel::Warning, "flood " + std::to_string(i));
	    },
	    written))
	    << "a thread that logs waited";
	int kept = 0;
	// The drop notice is a WARNING too, but goes on with [log] rather than flood, so it is not
	// counted as kept.
	for (size_t at = written.find("] WARNING flood "); at != std::string::npos;
	     at = written.find("] WARNING flood ", at + 1))
		++kept;
	std::smatch dropped;
	ASSERT_TRUE(std::regex_search(written, dropped, std::regex(R"(WARNING \[log\] (\d+) records were dropped)")))
	    << written.substr(0, 2000);
	EXPECT_LT(kept, kFlood / 2) << "the queue is bounded";
	EXPECT_EQ(kept + std::stoi(dropped[1]), kFlood) << "every record is written or counted";
}

// A flood of info records then errors, the queue full: the errors take the place of the oldest info records, and
// the count says how many went.
TEST_F(LogCollectionTest, AFloodOfInfoRecordsNeverCostsAnError) {
	constexpr int kFlood = 30000;
	constexpr int kErrors = 3;
	std::string written;
	EXPECT_TRUE(logWhileTheWriterIsHeld(
	    [] {
		    for (int i = 0; i < kFlood; ++i)
			    LoggingService::get()->log("app", LogLevel::Message, "info " + std::to_string(i));
		    for (int i = 0; i < kErrors; ++i)
			    LoggingService::get()->log("app", LogLevel::Error, "the fault " + std::to_string(i));
	    },
	    written))
	    << "a thread that logs waited";
	for (int i = 0; i < kErrors; ++i)
		EXPECT_NE(written.find("] ERROR the fault " + std::to_string(i) + "\n"), std::string::npos)
		    << "error " << i << " was dropped";
	EXPECT_LT(written.find("info "), written.find("the fault 0")) << "records keep their order";
	int kept = 0;
	for (size_t at = written.find("] MESSAGE info "); at != std::string::npos;
	     at = written.find("] MESSAGE info ", at + 1))
		++kept;
	std::smatch dropped;
	ASSERT_TRUE(std::regex_search(written, dropped, std::regex(R"(WARNING \[log\] (\d+) records were dropped)")));
	// The sum covers info records alone: it holds only if the dropped count includes no error.
	EXPECT_EQ(kept + std::stoi(dropped[1]), kFlood) << "every info record is written or counted";
}

TEST(WarningThrottle, APeerWarnsOncePerSourceAndMinuteAndManySourcesShareOneEntry) {
	auto recorder = std::make_shared<Recorder>();
	// This test has no fixture, so it sets the level itself; a mask left by another test could
	// hide the warnings.
	LoggingService::get()->setLogLevel(LogLevel::Message);
	LoggingService::get()->addListener(recorder);
	using Throttle = tessaron::log::WarningThrottle;
	Throttle throttle("media");
	// One start time is passed to the throttle, so the minute goes by without waiting.
	const auto start = Throttle::Clock::now();
	// The first of the 100 is logged and 99 are held, which is the count expected in the third
	// line.
	for (int i = 0; i < 100; ++i)
		throttle.warning("192.0.2.1:4000", "out of turn", start);
	throttle.warning("192.0.2.2:4000", "out of turn", start);
	// A minute on: the held ones are counted on the next.
	throttle.warning("192.0.2.1:4000", "out of turn", start + Throttle::kInterval);
	// Sources past the bound share one entry.
	for (int port = 0; port < 1000; ++port)
		throttle.warning("198.51.100.1:" + std::to_string(port), "spray", start + Throttle::kInterval);
	LoggingService::get()->removeListener(recorder);
	std::vector<std::string> lines;
	for (const auto &record : recorder->records)
		if (record.message.find("out of turn") != std::string::npos ||
		    record.message.find("spray") != std::string::npos)
			lines.push_back(record.message);
	ASSERT_GE(lines.size(), 3u);
	EXPECT_EQ(lines[0], "[media] out of turn");
	EXPECT_EQ(lines[1], "[media] out of turn");
	EXPECT_EQ(lines[2], "[media] out of turn (99 more from 192.0.2.1:4000 were not logged)");
	// Three lines come from the out of turn warnings; the 1000 ports may add at most kSources
	// more.
	EXPECT_LE(lines.size(), 3 + Throttle::kSources) << "a spray from many ports is bounded too";
}

} // namespace logging_test
