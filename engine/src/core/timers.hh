// Engine timers: callbacks run by iterate() once their steady-clock deadline has passed.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tessaron {

class Timers {
public:
	using Clock = std::chrono::steady_clock;
	using Id = unsigned long;

	// `armed` is called after each start(): whoever sleeps until the next deadline must read it again.
	explicit Timers(std::function<void()> armed = nullptr) : mArmed(std::move(armed)) {}

	Id start(std::chrono::milliseconds delay, std::function<void()> fn) {
		const Id id = ++mLastId;
		mTimers.emplace(id, Timer{Clock::now() + delay, std::move(fn)});
		if (mArmed) mArmed();
		return id;
	}
	// Calls (object->*member)() at the deadline when the object still exists then.
	template <class T>
	Id startFor(std::chrono::milliseconds delay, const std::shared_ptr<T> &object, void (T::*member)()) {
		std::weak_ptr<T> weak = object;
		return start(delay, [weak, member] {
			if (auto self = weak.lock()) ((*self).*member)();
		});
	}
	void cancel(Id id) {
		mTimers.erase(id);
	}
	// The earliest deadline; none when no timer is armed.
	std::optional<Clock::time_point> nextDeadline() const {
		std::optional<Clock::time_point> next;
		for (const auto &item : mTimers)
			if (!next || item.second.deadline < *next) next = item.second.deadline;
		return next;
	}
	// Runs the due timers, in deadline order; a timer started by a callback waits for the next run.
	void runDue() {
		const auto now = Clock::now();
		const Id last = mLastId;
		for (;;) {
			auto due = mTimers.end();
			for (auto it = mTimers.begin(); it != mTimers.end(); ++it)
				if (it->first <= last && it->second.deadline <= now &&
				    (due == mTimers.end() || it->second.deadline < due->second.deadline))
					due = it;
			if (due == mTimers.end()) return;
			auto fn = std::move(due->second.fn);
			mTimers.erase(due);
			fn();
		}
	}

private:
	struct Timer {
		Clock::time_point deadline;
		std::function<void()> fn;
	};
	std::map<Id, Timer> mTimers;
	Id mLastId = 0;
	std::function<void()> mArmed;
};

} // namespace tessaron
