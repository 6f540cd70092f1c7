/*
 * Links filters into a graph, moves frames between them and starts or stops them by use count. A
 * frame pushed on an output goes straight into the queue of the linked input, where the consumer
 * pops it. The C functions that change links or call methods take one lock shared by all graphs;
 * push, pop, use and release do not take it themselves.
 */
#include "trellisa2/filter.hh"

#include <algorithm>
#include <functional>
#include <set>

#include "trellisa2/ticker.hh"

namespace {
// A stalled consumer does not make the queues grow without end.
constexpr size_t kMaxQueuedFrames = 50;
} // namespace

_TSFilter::_TSFilter(int inputCount, int outputCount) :
    outputs(outputCount), inputs(inputCount, nullptr), queues(inputCount) {}

_TSFilter::~_TSFilter() = default;

// Recursive because ts_filter_destroy holds it while calling ts_filter_unlink, which locks again.
std::recursive_mutex &_TSFilter::graphLock() {
	static std::recursive_mutex lock;
	return lock;
}

bool _TSFilter::pop(int pin, tessaron::media::Samples &frame) {
	auto &queue = queues[pin];
	if (queue.empty()) return false;
	frame = std::move(queue.front());
	queue.pop_front();
	return true;
}

void _TSFilter::push(int pin, tessaron::media::Samples frame) {
	const Output &output = outputs[pin];
	// A frame for an unlinked output is dropped.
	if (!output.to) return;
	auto &queue = output.to->queues[output.pin];
	queue.push_back(std::move(frame));
	if (queue.size() > kMaxQueuedFrames) queue.pop_front();
}

namespace tessaron {
namespace trellisa2 {

// Orders the filters reachable from the sources so that producers come before their consumers: a
// depth-first walk notes a filter after everything downstream of it, and the list is then
// reversed. With A linked to B then C, and both to D, the walk notes D, B, C, A and the result is
// A, C, B, D.
std::vector<_TSFilter *> runOrder(const std::vector<_TSFilter *> &sources) {
	std::vector<_TSFilter *> postOrder;
	std::set<_TSFilter *> seen;
	std::function<void(_TSFilter *)> visit = [&](_TSFilter *filter) {
		// Marking a filter before going deeper lists one reached by two paths once, and ends the
		// walk if the links form a loop.
		if (!seen.insert(filter).second) return;
		for (const auto &output : filter->outputs)
			if (output.to) visit(output.to);
		postOrder.push_back(filter);
	};
	for (auto *source : sources)
		visit(source);
	std::reverse(postOrder.begin(), postOrder.end());
	return postOrder;
}

// A filter downstream of two sources starts with the first use and stops with the last release.
void use(_TSFilter *source) {
	for (auto *filter : runOrder({source}))
		if (filter->users++ == 0) filter->start();
}

void release(_TSFilter *source) {
	// The walk follows the links as they are now, not as they were at use. The check on users
	// keeps a filter linked in since then, still at 0, from going negative.
	for (auto *filter : runOrder({source}))
		if (filter->users > 0 && --filter->users == 0) filter->stop();
}

} // namespace trellisa2
} // namespace tessaron

extern "C" {

void ts_filter_add_notify_callback(TSFilter *, TSFilterNotifyFunc, void *, bool) {
	// The only event, TS_FILTER_OUTPUT_FMT_CHANGED, never happens here: every device of the engine works at
	// 48 kHz mono and the PulseAudio server converts to and from the hardware's format.
}

int ts_filter_call_method(TSFilter *filter, unsigned int id, void *arg) {
	if (!filter || !arg) return -1;
	std::lock_guard<std::recursive_mutex> lock(_TSFilter::graphLock());
	return filter->callMethod(id, arg);
}

int ts_filter_link(TSFilter *from, int fromPin, TSFilter *to, int toPin) {
	if (!from || !to || from == to) return -1;
	std::lock_guard<std::recursive_mutex> lock(_TSFilter::graphLock());
	// A pin carries one link at most, so a taken pin at either end refuses the new one; mixing
	// needs a filter with several inputs.
	if (fromPin < 0 || fromPin >= static_cast<int>(from->outputs.size()) || toPin < 0 ||
	    toPin >= static_cast<int>(to->inputs.size()) || from->outputs[fromPin].to || to->inputs[toPin])
		return -1;
	from->outputs[fromPin] = {to, toPin};
	to->inputs[toPin] = from;
	return 0;
}

int ts_filter_unlink(TSFilter *from, int fromPin, TSFilter *to, int toPin) {
	if (!from || !to) return -1;
	std::lock_guard<std::recursive_mutex> lock(_TSFilter::graphLock());
	if (fromPin < 0 || fromPin >= static_cast<int>(from->outputs.size()) || from->outputs[fromPin].to != to ||
	    from->outputs[fromPin].pin != toPin)
		return -1;
	from->outputs[fromPin] = {};
	to->inputs[toPin] = nullptr;
	// Frames still waiting came from the old link and must not reach the consumer through the next
	// one.
	to->queues[toPin].clear();
	return 0;
}

void ts_filter_destroy(TSFilter *filter) {
	if (!filter) return;
	{
		std::lock_guard<std::recursive_mutex> lock(_TSFilter::graphLock());
		// Detached while its links are still in place, before anything is taken apart.
		if (filter->ticker) ts_ticker_detach(filter->ticker, filter);
		// Still in use after that, the filter is stopped here, while it is whole: the base
		// destructor could no longer reach a derived stop().
		if (filter->users > 0) {
			filter->users = 0;
			filter->stop();
		}
		for (int pin = 0; pin < static_cast<int>(filter->outputs.size()); ++pin)
			if (auto *to = filter->outputs[pin].to) ts_filter_unlink(filter, pin, to, filter->outputs[pin].pin);
		// An input remembers its producer but not the producer's pin, so the outputs are searched
		// for the one leading here. Without this, the producer would push into a deleted filter.
		for (int pin = 0; pin < static_cast<int>(filter->inputs.size()); ++pin)
			if (auto *from = filter->inputs[pin])
				for (int out = 0; out < static_cast<int>(from->outputs.size()); ++out)
					if (from->outputs[out].to == filter && from->outputs[out].pin == pin)
						ts_filter_unlink(from, out, filter, pin);
	}
	// Deleted after the block has released the graph lock.
	delete filter;
}

} // extern "C"
