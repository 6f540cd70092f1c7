#include "net/net-loop.hh"

#include <re.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

#include "logging/log.hh"

namespace tessaron {

struct NetLoop::Impl {
	std::thread thread;
	std::thread::id threadId;
	std::mutex mutex;
	std::deque<std::function<void()>> jobs;
	std::vector<std::function<void()>> shutdownHooks;
	struct mqueue *doorbell = nullptr;

	static void onDoorbell(int, void *, void *arg) {
		static_cast<Impl *>(arg)->runJobs();
	}

	void runJobs() {
		for (;;) {
			std::function<void()> job;
			{
				std::lock_guard<std::mutex> lock(mutex);
				if (jobs.empty()) return;
				job = std::move(jobs.front());
				jobs.pop_front();
			}
			job();
		}
	}

	void push(std::function<void()> fn) {
		std::lock_guard<std::mutex> lock(mutex);
		const bool ring = jobs.empty();
		jobs.push_back(std::move(fn));
		// The doorbell only rings when the queue goes from empty to not empty: a raw mqueue message per
		// job would fill libre's pipe after a few thousand undrained posts. It rings under the lock, and the
		// network thread releases it under the lock: while a job runs there, the thread takes what is pushed
		// here without the ring, the stop too, and would otherwise release the doorbell as it rings. libre sets
		// its pipe non-blocking: ringing never waits under the lock.
		if (ring && doorbell) mqueue_push(doorbell, 0, nullptr);
	}

	void run(std::promise<bool> &ready) {
		pthread_setname_np(pthread_self(), "tsr-net");
		if (libre_init() != 0) {
			ready.set_value(false);
			return;
		}
		if (mqueue_alloc(&doorbell, onDoorbell, this) != 0) {
			libre_close();
			ready.set_value(false);
			return;
		}
		ready.set_value(true);
		re_main(nullptr);
		runJobs();
		struct mqueue *last;
		{
			std::lock_guard<std::mutex> lock(mutex);
			last = doorbell;
			doorbell = nullptr;
		}
		mem_deref(last);
		libre_close();
	}
};

namespace {
std::mutex gLoopMutex;
std::weak_ptr<NetLoop> gLoop;
// The loop whose thread runs, from its start to the end of its destructor: libre's state is global, so a new loop
// waits until the last one has closed it, even after the last holder let go of it.
const NetLoop *gRunningLoop = nullptr;
std::condition_variable gLoopStopped;
} // namespace

NetLoop::NetLoop() : mImpl(new Impl) {}

NetLoop::~NetLoop() {
	if (!mImpl->thread.joinable()) return;
	mImpl->push([impl = mImpl.get()] {
		for (auto &hook : impl->shutdownHooks)
			hook();
		impl->shutdownHooks.clear();
		re_cancel();
	});
	mImpl->thread.join();
	{
		std::lock_guard<std::mutex> lock(gLoopMutex);
		gRunningLoop = nullptr;
	}
	gLoopStopped.notify_all();
	log::debug("core", "network thread stopped");
}

void NetLoop::post(std::function<void()> fn) {
	mImpl->push(std::move(fn));
}

void NetLoop::call(const std::function<void()> &fn) {
	if (isNetworkThread()) {
		fn();
		return;
	}
	std::promise<void> done;
	mImpl->push([&] {
		fn();
		done.set_value();
	});
	done.get_future().wait();
}

bool NetLoop::isNetworkThread() const {
	return std::this_thread::get_id() == mImpl->threadId;
}

void NetLoop::addShutdownHook(std::function<void()> fn) {
	post([impl = mImpl.get(), fn = std::move(fn)]() mutable { impl->shutdownHooks.push_back(std::move(fn)); });
}

std::shared_ptr<NetLoop> NetLoop::acquire() {
	std::unique_lock<std::mutex> lock(gLoopMutex);
	if (auto loop = gLoop.lock()) return loop;
	gLoopStopped.wait(lock, [] { return gRunningLoop == nullptr; });
	std::shared_ptr<NetLoop> loop(new NetLoop);
	std::promise<bool> ready;
	Impl *impl = loop->mImpl.get();
	impl->thread = std::thread([impl, &ready] { impl->run(ready); });
	impl->threadId = impl->thread.get_id();
	if (!ready.get_future().get()) {
		impl->thread.join();
		log::error("core", "the network library could not be initialised");
		return nullptr;
	}
	log::debug("core", "network thread started");
	gLoop = loop;
	gRunningLoop = loop.get();
	return loop;
}

} // namespace tessaron
