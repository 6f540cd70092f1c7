// Engine timers: callbacks run by iterate() once their steady-clock deadline has passed, kept in deadline
// order so that a run looks only at the timers that are due.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace tessaron {

class Timers {
public:
	using Clock = std::chrono::steady_clock;
	using Id = unsigned long;

	// `armed` is called after each start(): whoever sleeps until the next deadline must read it again.
	explicit Timers(std::function<void()> armed = nullptr) : mArmed(std::move(armed)) {}

	Id start(std::chrono::milliseconds delay, std::function<void()> fn) {
		const Id id = ++mLastId;
		const auto deadline = Clock::now() + delay;
		mTimers.emplace(id, Timer{deadline, std::move(fn)});
		mOrder.emplace(deadline, id);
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
		const auto it = mTimers.find(id);
		if (it == mTimers.end()) return;
		mOrder.erase({it->second.deadline, id});
		mTimers.erase(it);
	}
	// The earliest deadline of the pending timers; empty when none is pending.
	std::optional<Clock::time_point> nextDeadline() const {
		if (mOrder.empty()) return std::nullopt;
		return mOrder.begin()->first;
	}
	// Runs the due timers, in deadline order (equal deadlines in start order); a timer started by a callback
	// waits for the next run.
	void runDue() {
		const auto now = Clock::now();
		const Id last = mLastId;
		for (;;) {
			auto due = mOrder.begin();
			while (due != mOrder.end() && due->first <= now && due->second > last)
				++due;
			if (due == mOrder.end() || due->first > now) return;
			const auto timer = mTimers.find(due->second);
			auto fn = std::move(timer->second.fn);
			mTimers.erase(timer);
			mOrder.erase(due);
			fn();
		}
	}

private:
	struct Timer {
		Clock::time_point deadline;
		std::function<void()> fn;
	};
	std::map<Id, Timer> mTimers;
	std::set<std::pair<Clock::time_point, Id>> mOrder;
	Id mLastId = 0;
	std::function<void()> mArmed;
};

} // namespace tessaron
