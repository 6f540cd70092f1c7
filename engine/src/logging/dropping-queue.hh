// The records waiting for the log's writer or its listeners: a thread that logs never waits, so past a bound a
// record is dropped and counted, and the consumer takes every waiting record at once, the count with them. The
// owner's lock guards it.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>

namespace tessaron {

template <class Record> class DroppingQueue {
public:
	// Records waiting at most (a flood, from a peer or a fault, neither grows the memory nor waits on the consumer).
	static constexpr size_t Bound = 10000;

	// Queues the record (true), or counts it dropped.
	bool push(Record record) {
		if (mRecords.size() >= Bound) {
			++mDropped;
			return false;
		}
		mRecords.push_back(std::move(record));
		return true;
	}
	// Nothing waits (a record dropped comes with the records still waiting).
	bool empty() const {
		return mRecords.empty();
	}
	// Every waiting record, then the one `said(count)` makes of the records dropped since the last take, if any.
	template <class Say> std::deque<Record> take(Say said) {
		std::deque<Record> batch;
		batch.swap(mRecords);
		if (mDropped) batch.push_back(said(mDropped));
		mDropped = 0;
		return batch;
	}

private:
	std::deque<Record> mRecords;
	size_t mDropped = 0;
};

} // namespace tessaron
