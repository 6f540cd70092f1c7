// The records waiting for the log's writer or its listeners: a thread that logs never waits, so past a bound a
// record is dropped and counted, and the consumer takes every waiting record at once, the count with them. What
// explains a fault is kept: past the bound, a warning or an error takes the place of the oldest debug or info
// record still waiting. The owner's lock guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>

#include <tessaron/enums.hh>

namespace tessaron {

template <class Record> class DroppingQueue {
public:
	// Records waiting at most (a flood, from a peer or a fault, neither grows the memory nor waits on the consumer).
	static constexpr size_t Bound = 10000;

	// Queues the record (true), or counts it dropped.
	bool push(Record record, LogLevel level) {
		const bool kept = level >= LogLevel::Warning;
		if (mKept.size() + mMayGo.size() >= Bound) {
			++mDropped;
			if (!kept || mMayGo.empty()) return false;
			mMayGo.pop_front();
		}
		(kept ? mKept : mMayGo).push_back({mNext++, std::move(record)});
		return true;
	}
	// Nothing waits (a record dropped comes with the records still waiting).
	bool empty() const {
		return mKept.empty() && mMayGo.empty();
	}
	// Every waiting record in the order it came, then the one `said(count)` makes of the records dropped since the
	// last take, if any.
	template <class Say> std::deque<Record> take(Say said) {
		std::deque<Record> batch;
		auto kept = mKept.begin();
		auto mayGo = mMayGo.begin();
		while (kept != mKept.end() || mayGo != mMayGo.end()) {
			const bool fromKept = mayGo == mMayGo.end() || (kept != mKept.end() && kept->first < mayGo->first);
			auto &from = fromKept ? kept : mayGo;
			batch.push_back(std::move(from->second));
			++from;
		}
		mKept.clear();
		mMayGo.clear();
		if (mDropped) batch.push_back(said(mDropped));
		mDropped = 0;
		return batch;
	}

private:
	// Warnings and errors, and the records that may go first; each with its place in the order of arrival.
	std::deque<std::pair<std::uint64_t, Record>> mKept;
	std::deque<std::pair<std::uint64_t, Record>> mMayGo;
	std::uint64_t mNext = 0;
	size_t mDropped = 0;
};

} // namespace tessaron
