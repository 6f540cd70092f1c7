#include <gtest/gtest.h>

#include <atomic>
#include <poll.h>
#include <sys/stat.h>
#include <thread>

#include "core/core-impl.hh"
#include "harness.hh"
#include "net/net-loop.hh"

namespace core_test {

using tessaron::Core;
using tessaron::GlobalState;

namespace {
// Records global states and checks that every callback comes from inside iterate(), in the engine thread.
class StateRecorder : public tessaron::CoreListener {
public:
	void onGlobalStateChanged(const std::shared_ptr<Core> &core, GlobalState state, const std::string &) override {
		states.push_back(state);
		if (core->impl().iterateDepth == 0 || std::this_thread::get_id() != engineThread) ++misplaced;
	}
	void onConfiguringStatus(const std::shared_ptr<Core> &core,
	                         tessaron::ConfiguringState status,
	                         const std::string &) override {
		configuring.push_back(status);
		if (core->impl().iterateDepth == 0 || std::this_thread::get_id() != engineThread) ++misplaced;
	}
	std::thread::id engineThread = std::this_thread::get_id();
	std::vector<GlobalState> states;
	std::vector<tessaron::ConfiguringState> configuring;
	int misplaced = 0;
};
} // namespace

TEST(Core, LifeCycleNotifiesOnlyFromIterate) {
	test::TestCore core;
	auto recorder = std::make_shared<StateRecorder>();
	core->addListener(recorder);
	EXPECT_EQ(core->getGlobalState(), GlobalState::Ready);
	ASSERT_EQ(core->start(), 0);
	EXPECT_EQ(core->getGlobalState(), GlobalState::On);
	EXPECT_TRUE(recorder->states.empty());
	core->iterate();
	EXPECT_EQ(recorder->states, (std::vector<GlobalState>{GlobalState::Ready, GlobalState::Startup, GlobalState::On}));
	EXPECT_EQ(recorder->configuring, std::vector<tessaron::ConfiguringState>{tessaron::ConfiguringState::Skipped});
	core->stop();
	core->stop();
	EXPECT_EQ(core->getGlobalState(), GlobalState::Off);
	EXPECT_EQ(recorder->states.size(), 3u);
	core->iterate();
	EXPECT_EQ(recorder->states, (std::vector<GlobalState>{GlobalState::Ready, GlobalState::Startup, GlobalState::On,
	                                                      GlobalState::Shutdown, GlobalState::Off}));
	EXPECT_EQ(recorder->misplaced, 0);

	// A second start after a stop works the same way, with a new network thread.
	ASSERT_EQ(core->start(), 0);
	core->iterate();
	EXPECT_EQ(recorder->states.back(), GlobalState::On);
}

// A release build's thread rule: a call from another thread than the engine's is logged and still runs (a debug build
// stops at it: see the thread check's own test).
TEST(Core, ACallFromAnotherThreadIsLoggedAndRunsInARelease) {
#ifndef NDEBUG
	GTEST_SKIP() << "a debug build stops at the call";
#endif
	test::TestCore core;
	test::LogCapture logs;
	bool ran = false;
	std::thread([&] {
		core->impl().checkThread("Core::probe");
		ran = true;
	}).join();
	EXPECT_TRUE(ran);
	EXPECT_TRUE(logs.contains(tessaron::LogLevel::Error, "Core::probe called from a foreign thread"));
	core->impl().checkThread("Core::probe");
	EXPECT_EQ(logs.count(tessaron::LogLevel::Error, "Core::probe"), 1);
}

TEST(Core, WakesItsThreadWhenThereIsWorkAndSaysWhenTimersAreDue) {
	test::TestCore core;
	auto readable = [&] {
		pollfd fd{core->getWakeUpFd(), POLLIN, 0};
		return ::poll(&fd, 1, 0) == 1;
	};
	EXPECT_EQ(core->getWakeUpFd(), core->getWakeUpFd());
	core->iterate();
	EXPECT_FALSE(readable());
	ASSERT_EQ(core->start(), 0);
	EXPECT_TRUE(readable()) << "the start's notifications wait";
	core->iterate();
	// The configuration changes of the start are written first, a second later.
	ASSERT_TRUE(test::waitFor({core.core().get()}, [&] {
		const int delay = core->getNextTimerDelayMs();
		return delay < 0 || delay > 30000;
	}));
	EXPECT_FALSE(readable());
	// The earliest engine timer sets the delay; one armed outside iterate() (by an API call) wakes the thread so
	// that it reads the delay again, one armed by iterate() itself does not need to.
	core->impl().timers.start(std::chrono::seconds(30), [] {});
	EXPECT_TRUE(readable());
	const int delay = core->getNextTimerDelayMs();
	EXPECT_GT(delay, 25000);
	EXPECT_LE(delay, 30000);
	core->iterate();
	core->impl().events.push([&] { core->impl().timers.start(std::chrono::seconds(20), [] {}); });
	core->iterate();
	EXPECT_FALSE(readable());
	EXPECT_LE(core->getNextTimerDelayMs(), 20000);
	// A change of the engine's own configuration outside iterate() arms its save, which wakes the thread.
	core->impl().markConfigChanged();
	EXPECT_TRUE(readable());
	core->iterate();
	core->impl().timers.start(std::chrono::milliseconds(0), [] {});
	EXPECT_EQ(core->getNextTimerDelayMs(), 0);
	// Work pushed from another thread wakes a sleeping engine thread.
	core->iterate();
	std::thread([&] { core->impl().events.push([] {}); }).join();
	pollfd fd{core->getWakeUpFd(), POLLIN, 0};
	EXPECT_EQ(::poll(&fd, 1, 5000), 1);
	core->iterate();
	EXPECT_FALSE(readable());
}

TEST(Core, CreatesItsConfigurationAndDeviceIdentity) {
	test::TempDir dir;
	auto core = tessaron::Factory::get()->createCore(dir.file("new/tessaronrc"), "", nullptr);
	ASSERT_EQ(core->start(), 0);
	core->iterate();
	core->stop();
	core.reset();
	const std::string rc = test::readFile(dir.file("new/tessaronrc"));
	EXPECT_NE(rc.find("uuid="), std::string::npos) << rc;
}

TEST(Core, UnusableConfigurationMakesTheStartFail) {
	test::TempDir dir;
	test::writeFile(dir.file("blocker"), "a file where a folder is expected");
	auto core = tessaron::Factory::get()->createCore(dir.file("blocker/tessaronrc"), "", nullptr);
	auto recorder = std::make_shared<StateRecorder>();
	core->addListener(recorder);
	EXPECT_EQ(core->start(), -1);
	EXPECT_EQ(core->getGlobalState(), GlobalState::Off);
	core->iterate();
	EXPECT_EQ(recorder->states.back(), GlobalState::Off);
}

TEST(Core, NewerDatabaseMakesTheStartFail) {
	test::TestCore core;
	test::writeFile(core.dir().file("tessaron.db"), "");
	{
		std::string error;
		auto db = tessaron::Database::open(core.dir().file("tessaron.db"), {}, error);
		ASSERT_TRUE(db);
		db->exec("PRAGMA user_version=99");
	}
	EXPECT_EQ(core->start(), -1);
	EXPECT_EQ(core->getGlobalState(), GlobalState::Off);
}

TEST(Core, ADatabaseStepThatFailsLeavesTheDatabaseAsItWas) {
	test::TempDir dir;
	const std::string path = dir.file("steps.db");
	std::string error;
	EXPECT_FALSE(tessaron::Database::open(
	    path, {"CREATE TABLE one (id INTEGER)", "CREATE TABLE two (id INTEGER)", "CREATE TABLE one (id INTEGER)"},
	    error));
	EXPECT_NE(error.find("version 3"), std::string::npos) << error;
	// Neither of the steps before the failing one was kept.
	auto db = tessaron::Database::open(path, {}, error);
	ASSERT_TRUE(db) << error;
	tessaron::Statement version(*db, "PRAGMA user_version");
	ASSERT_TRUE(version.step());
	EXPECT_EQ(version.integer(0), 0);
	tessaron::Statement tables(*db, "SELECT count(*) FROM sqlite_master");
	ASSERT_TRUE(tables.step());
	EXPECT_EQ(tables.integer(0), 0);
}

TEST(Core, EngineSettingChangesAreSavedTogetherAndNoneIsLostAtStop) {
	test::TestCore core;
	ASSERT_EQ(core->start(), 0);
	core->getConfig()->sync();
	const std::string rc = core.dir().file("tessaronrc");
	core->setAccountCreatorUrl("https://one.example.org/");
	EXPECT_EQ(test::readFile(rc).find("one.example.org"), std::string::npos)
	    << "the change waits for the others of the same second";
	const int save = core->getNextTimerDelayMs();
	EXPECT_GE(save, 0);
	EXPECT_LE(save, 1000);
	EXPECT_TRUE(test::waitFor({core.core().get()},
	                          [&] { return test::readFile(rc).find("one.example.org") != std::string::npos; }));
	core->setAccountCreatorUrl("https://two.example.org/");
	core->stop();
	EXPECT_NE(test::readFile(rc).find("two.example.org"), std::string::npos);
}

// Two users of the network loop taking and letting it go at once: a loop let go of while another is taken must stop
// before the next one starts (libre's state is global), and every loop taken runs its jobs.
TEST(NetLoop, TakenAndLetGoFromTwoThreadsAlwaysRunsOneLoopAtATime) {
	std::atomic<int> ran{0};
	std::atomic<bool> failed{false};
	const auto use = [&] {
		for (int i = 0; i < 40; ++i) {
			auto loop = tessaron::NetLoop::acquire();
			if (!loop) {
				failed = true;
				return;
			}
			loop->call([&] { ++ran; });
		}
	};
	std::thread first(use), second(use);
	first.join();
	second.join();
	EXPECT_FALSE(failed);
	EXPECT_EQ(ran, 80);
}

// A loop let go of while its thread runs a job: the thread takes the stop in the same turn, without reading the
// doorbell the letting go rang, and must not release the doorbell while it rings. The job outlasts the letting go
// by a little to open that window; the outcome does not hang on how long.
TEST(NetLoop, LetGoOfWhileAJobRunsStopsOnceTheJobIsDone) {
	for (int i = 0; i < 10; ++i) {
		std::atomic<bool> ran{false};
		auto loop = tessaron::NetLoop::acquire();
		ASSERT_TRUE(loop);
		const std::weak_ptr<tessaron::NetLoop> held = loop;
		loop->post([&ran, held] {
			while (!held.expired())
				std::this_thread::yield();
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
			ran = true;
		});
		loop.reset();
		EXPECT_TRUE(ran);
	}
}

TEST(Timers, RunDueOnesInDeadlineOrderAndTellTheNextDeadline) {
	using namespace std::chrono_literals;
	tessaron::Timers timers;
	EXPECT_FALSE(timers.nextDeadline());
	std::vector<std::string> ran;
	// Deadlines already passed, started out of order (minutes apart: a slow machine starts them in the same order).
	timers.start(-1min, [&] { ran.push_back("1 min ago"); });
	timers.start(-3min, [&] {
		ran.push_back("3 min ago");
		timers.start(-5min, [&] { ran.push_back("started by a callback"); });
	});
	const auto cancelled = timers.start(-4min, [&] { ran.push_back("cancelled"); });
	timers.start(-2min, [&] { ran.push_back("2 min ago"); });
	const auto later = std::chrono::steady_clock::now() + 1h;
	timers.start(1h, [&] { ran.push_back("in an hour"); });
	timers.cancel(cancelled);
	timers.runDue();
	EXPECT_EQ(ran, (std::vector<std::string>{"3 min ago", "2 min ago", "1 min ago"}));
	timers.runDue();
	EXPECT_EQ(ran.back(), "started by a callback");
	ASSERT_TRUE(timers.nextDeadline());
	EXPECT_GE(*timers.nextDeadline(), later);
}

TEST(Core, UserAgent) {
	test::TestCore core;
	core->setUserAgent("Orvane", "1.2");
	EXPECT_EQ(core->getUserAgent(), "Orvane/1.2");
	core->setUserAgent("Orvane (Linux) 1.2 Qt/6.4.2 TessaronSDK", "");
	EXPECT_EQ(core->getUserAgent(), "Orvane (Linux) 1.2 Qt/6.4.2 TessaronSDK");
	core->setUserAgent("name/with-slash", "3");
	EXPECT_EQ(core->getUserAgent(), "name/with-slash");
}

TEST(Core, InterpretUrl) {
	test::TestCore core;
	struct Case {
		const char *text;
		const char *expected; // nullptr: refused
	} withoutAccount[] = {
	    {"sip:bob@example.org", "sip:bob@example.org"},
	    {"  sips:bob@example.org  ", "sips:bob@example.org"},
	    {"\"Bob\" <sip:bob@example.org>", "\"Bob\" <sip:bob@example.org>"},
	    {"bob@example.org", "sip:bob@example.org"},
	    {"sip:bob@localhost", "sip:bob@localhost"},
	    {"sip:bob@127.0.0.1:5070", "sip:bob@127.0.0.1:5070"},
	    {"sip:alice", nullptr},
	    {"bob", nullptr},
	    {"0612345678", nullptr},
	    {"", nullptr},
	    {"b o b@example.org", nullptr},
	};
	auto check = [&](const auto &cases) {
		for (const auto &c : cases) {
			SCOPED_TRACE(c.text);
			auto address = core->interpretUrl(c.text);
			if (!c.expected) {
				EXPECT_EQ(address, nullptr);
				continue;
			}
			ASSERT_NE(address, nullptr);
			EXPECT_EQ(address->asString(), c.expected);
		}
	};
	check(withoutAccount);

	core->impl().addressContext = [] { return tessaron::AddressContext{"example.org", "33", false}; };
	Case withAccount[] = {
	    {"bob", "sip:bob@example.org"},
	    {"06 12 34-56.78", "sip:+33612345678@example.org;user=phone"},
	    {"+1 (555) 010-0199", "sip:+15550100199@example.org;user=phone"},
	    {"tel:0612345678", "sip:+33612345678@example.org;user=phone"},
	    {"bad<name", nullptr},
	};
	check(withAccount);
	auto national = core->interpretUrl("0612345678", false);
	ASSERT_NE(national, nullptr);
	EXPECT_EQ(national->getUsername(), "0612345678");

	core->impl().addressContext = [] { return tessaron::AddressContext{"example.org", "33", true}; };
	auto escaped = core->interpretUrl("0612345678");
	ASSERT_NE(escaped, nullptr);
	EXPECT_EQ(escaped->getUsername(), "0033612345678");
}

TEST(DialPlan, LookupsFlagsAndFormatting) {
	auto france = tessaron::DialPlan::byIsoCode("fr");
	EXPECT_EQ(france->getCountry(), "France");
	EXPECT_EQ(france->getCountryCallingCode(), "33");
	EXPECT_EQ(france->getFlag(), "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7");
	EXPECT_EQ(france->formatPhoneNumber("06 12 34 56 78", false), "+33612345678");
	EXPECT_EQ(france->formatPhoneNumber("06 12 34 56 78", true), "0033612345678");
	EXPECT_EQ(france->formatPhoneNumber("0044 20 7946 0000", false), "+442079460000");
	EXPECT_EQ(tessaron::DialPlan::byCcc("1")->getIsoCountryCode(), "US");
	EXPECT_TRUE(tessaron::DialPlan::byCcc("999")->isGeneric());
	EXPECT_GT(tessaron::Factory::get()->getDialPlans().size(), 200u);
}

} // namespace core_test
