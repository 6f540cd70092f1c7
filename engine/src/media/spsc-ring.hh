// A fixed ring of preallocated slots between one producer thread and one consumer thread, without locks or
// allocation: the producer fills the slot it is given and publishes it, the consumer reads the oldest one and
// releases it. Carries RTP packets between the network thread and the audio threads.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace tessaron {
namespace media {

template <class T, size_t N> class SpscRing {
	static_assert(N >= 2 && (N & (N - 1)) == 0, "the size is a power of two");

public:
	static constexpr size_t kSize = N;

	// Producer: the free slot to fill, or null when the ring is full.
	T *writeSlot() {
		const size_t head = mHead.load(std::memory_order_relaxed);
		if (head - mTail.load(std::memory_order_acquire) == N) return nullptr;
		return &mSlots[head % N];
	}
	// Producer: the slot given by writeSlot() becomes readable.
	void publish() {
		mHead.store(mHead.load(std::memory_order_relaxed) + 1, std::memory_order_release);
	}
	// Consumer: the oldest readable slot, or null when the ring is empty.
	const T *readSlot() const {
		const size_t tail = mTail.load(std::memory_order_relaxed);
		if (tail == mHead.load(std::memory_order_acquire)) return nullptr;
		return &mSlots[tail % N];
	}
	// Consumer: the slot given by readSlot() is free again.
	void release() {
		mTail.store(mTail.load(std::memory_order_relaxed) + 1, std::memory_order_release);
	}
	// Consumer: how many slots are readable (more may come meanwhile).
	size_t readable() const {
		return mHead.load(std::memory_order_acquire) - mTail.load(std::memory_order_relaxed);
	}

private:
	std::array<T, N> mSlots{};
	alignas(64) std::atomic<size_t> mHead{0};
	alignas(64) std::atomic<size_t> mTail{0};
};

} // namespace media
} // namespace tessaron
