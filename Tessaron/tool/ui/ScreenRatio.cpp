/*
 * Keeps one process-wide ratio in an atomic, readable from any thread.
 */
#include "ScreenRatio.hpp"

#include <atomic>

namespace {
std::atomic<float> gRatio{1.0f};
}

float ScreenRatio::get() {
	return gRatio.load();
}

void ScreenRatio::set(float ratio) {
	gRatio.store(ratio);
}
