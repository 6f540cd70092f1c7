// A non-blocking eventfd: one thread rings it, another (polling its descriptor) wakes and clears it.
#pragma once

namespace tessaron {
namespace media {

class Eventfd {
public:
	Eventfd();
	~Eventfd();
	Eventfd(const Eventfd &) = delete;
	Eventfd &operator=(const Eventfd &) = delete;
	int fd() const {
		return mFd;
	}
	// Never blocks.
	void ring();
	void clear();

private:
	int mFd = -1;
};

} // namespace media
} // namespace tessaron
