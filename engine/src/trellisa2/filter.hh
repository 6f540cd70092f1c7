// Base of every trellisa2 filter: numbered pins, the links between them and a queue of frames per input
// pin. Everything here is guarded by the one graph lock, so that a tick, a link change and a method call
// never overlap (method calls from the engine thread are cheap; ticks take microseconds).
#pragma once

#include <trellisa2/filter.h>
#include <trellisa2/ticker.h>

#include <deque>
#include <mutex>
#include <vector>

#include "media/audio-format.hh"

struct _TSFilter {
	_TSFilter(int inputs, int outputs);
	virtual ~_TSFilter();
	_TSFilter(const _TSFilter &) = delete;
	_TSFilter &operator=(const _TSFilter &) = delete;

	// Recursive: a notification handler may call a filter method.
	static std::recursive_mutex &graphLock();

	// 0, or -1 for an unknown method or a null argument.
	virtual int callMethod(unsigned int id, void *arg) {
		return -1;
	}
	// Consumes the input queues, fills the linked filters' queues.
	virtual void process() = 0;
	// The graph starts running (attached to a ticker) or stops.
	virtual void start() {}
	virtual void stop() {}

	struct Output {
		_TSFilter *to = nullptr;
		int pin = -1;
	};
	std::vector<Output> outputs;
	std::vector<_TSFilter *> inputs;
	std::vector<std::deque<tessaron::media::Samples>> queues;
	// The ticker this filter is attached to as a source.
	TSTicker *ticker = nullptr;
	// Number of attached sources whose graph reaches this filter: it runs while above 0.
	int users = 0;

protected:
	bool pop(int pin, tessaron::media::Samples &frame);
	void push(int pin, tessaron::media::Samples frame);
};

namespace tessaron {
namespace trellisa2 {

// The filters reachable from the sources, each once, every filter after those that feed it.
std::vector<_TSFilter *> runOrder(const std::vector<_TSFilter *> &sources);
// Starts (or stops) the filters of the graph of source that were not yet (or are no longer) used.
void use(_TSFilter *source);
void release(_TSFilter *source);

} // namespace trellisa2
} // namespace tessaron
