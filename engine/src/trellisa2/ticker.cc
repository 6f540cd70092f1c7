/*
 * Drives filter graphs from a periodic thread. Attaching a source records it on both sides and
 * starts the filters it reaches; detaching undoes this. Ticks, attaching and detaching share the
 * graph lock, so the source list never changes during a tick.
 */
#include "trellisa2/ticker.hh"

#include <algorithm>

namespace {
constexpr std::chrono::milliseconds kTickPeriod(10);
} // namespace

_TSTicker::_TSTicker() :
    thread(std::make_unique<tessaron::media::PeriodicThread>("tsr-ticker", kTickPeriod, [this] { tick(); })) {}

void _TSTicker::tick() {
	std::lock_guard<std::recursive_mutex> lock(_TSFilter::graphLock());
	// The order is worked out anew at each tick, so a link changed between two ticks counts from
	// the next one.
	for (auto *filter : tessaron::trellisa2::runOrder(sources))
		filter->process();
}

extern "C" {

TSTicker *ts_ticker_new(void) {
	return new _TSTicker;
}

int ts_ticker_attach(TSTicker *ticker, TSFilter *source) {
	if (!ticker || !source) return -1;
	std::lock_guard<std::recursive_mutex> lock(_TSFilter::graphLock());
	// A source belongs to one ticker at a time; attaching it twice fails too.
	if (source->ticker) return -1;
	source->ticker = ticker;
	ticker->sources.push_back(source);
	tessaron::trellisa2::use(source);
	return 0;
}

int ts_ticker_detach(TSTicker *ticker, TSFilter *source) {
	if (!ticker || !source) return -1;
	std::lock_guard<std::recursive_mutex> lock(_TSFilter::graphLock());
	if (source->ticker != ticker) return -1;
	tessaron::trellisa2::release(source);
	source->ticker = nullptr;
	ticker->sources.erase(std::remove(ticker->sources.begin(), ticker->sources.end(), source), ticker->sources.end());
	return 0;
}

void ts_ticker_destroy(TSTicker *ticker) {
	if (!ticker) return;
	// The thread is joined outside the graph lock: its tick takes that lock.
	ticker->thread.reset();
	{
		// Detaching takes this recursive lock again and erases the front source, so the loop ends.
		std::lock_guard<std::recursive_mutex> lock(_TSFilter::graphLock());
		while (!ticker->sources.empty())
			ts_ticker_detach(ticker, ticker->sources.front());
	}
	delete ticker;
}

} // extern "C"
