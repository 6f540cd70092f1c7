#include "media/periodic-thread.hh"

#include <pthread.h>

namespace tessaron {
namespace media {

namespace {
// The ticks missed in a stall of a busy machine are run back to back, so that the devices paced here keep the
// time a sound card keeps; after a longer one (a suspended machine, a debugger) they are dropped.
constexpr std::chrono::seconds kMaxLate(1);
} // namespace

PeriodicThread::PeriodicThread(const std::string &name, std::chrono::microseconds period, std::function<void()> tick) :
    mPeriod(period), mTick(std::move(tick)), mThread(&PeriodicThread::run, this, name) {}

PeriodicThread::~PeriodicThread() {
	{
		std::lock_guard<std::mutex> lock(mMutex);
		mStop = true;
	}
	mWake.notify_all();
	mThread.join();
}

void PeriodicThread::run(std::string name) {
	pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
	using Clock = std::chrono::steady_clock;
	auto deadline = Clock::now() + mPeriod;
	std::unique_lock<std::mutex> lock(mMutex);
	for (;;) {
		if (mWake.wait_until(lock, deadline, [this] { return mStop; })) return;
		lock.unlock();
		mTick();
		lock.lock();
		deadline += mPeriod;
		const auto now = Clock::now();
		if (now - deadline > kMaxLate) deadline = now + mPeriod;
	}
}

} // namespace media
} // namespace tessaron
