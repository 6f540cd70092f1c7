// The reference of the application benches: a bare engine core of this process, turned by the benchmark's thread,
// that answers the second phone's call (with the test-pattern camera when it films), and ends its calls and stops
// when it goes.
#pragma once

#include <memory>
#include <string>

#include <tessaron/tessaron.hh>

#include "common/core-loop.hh"
#include "common/cores.hh"
#include "common/process-clock.hh"
#include "common/second-phone.hh"
#include "ports.hh"

namespace bench {

class AnsweringCore {
public:
	explicit AnsweringCore(bool filming = false) :
	    mAddress("sip:carol@127.0.0.1:" + std::to_string(mPort)), mCore(makeCore(mFolder, mAddress, mPort, filming)) {
		if (mCore) mCore->addListener(std::make_shared<Answerer>());
	}
	~AnsweringCore() {
		if (!mCore) return;
		mCore->terminateAllCalls();
		loop({mCore.get()}, [&] { return mCore->getCallsNb() == 0; });
		mCore->stop();
	}
	// The phone's call, answered and running: false when the core did not start or the call did not run within the
	// wait limit.
	bool answer(SecondPhone &phone) {
		if (!mCore) return false;
		phone.call(mAddress);
		const auto sent = Clock::now();
		loop({mCore.get()}, [&] { return running() || since(sent) > WaitLimitSeconds; });
		return running();
	}
	// Turns the core for that long.
	void turnFor(double seconds) {
		const auto start = Clock::now();
		loop({mCore.get()}, [&] { return since(start) >= seconds; });
	}
	tessaron::Core &core() {
		return *mCore;
	}

	static constexpr double WaitLimitSeconds = 60;

private:
	bool running() const {
		const auto call = mCore->getCurrentCall();
		return call && call->getState() == tessaron::Call::State::StreamsRunning;
	}

	Folder mFolder;
	const int mPort = test::freePort();
	const std::string mAddress;
	std::shared_ptr<tessaron::Core> mCore;
};

} // namespace bench
