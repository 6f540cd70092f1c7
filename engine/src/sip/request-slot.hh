// The one request a client of the SIP stack keeps in flight (a registration, a publication, ...): sending
// cancels the previous request, and only the response to the last one sent reaches the client.
#pragma once

#include <functional>
#include <memory>

#include "sip/sip-stack.hh"

namespace tessaron {

class RequestSlot {
public:
	explicit RequestSlot(SipStack &stack) : mStack(stack) {}
	~RequestSlot() {
		cancel();
	}
	RequestSlot(const RequestSlot &) = delete;
	RequestSlot &operator=(const RequestSlot &) = delete;

	// onResponse runs later in the engine thread, unless the slot sends again, is cancelled or goes first.
	void send(const std::shared_ptr<RequestChannel> &channel,
	          OutgoingRequest request,
	          std::function<void(const SipResponse &)> onResponse) {
		cancel();
		mBusy = true;
		const uint64_t generation = ++mGeneration;
		std::weak_ptr<int> alive = mAlive;
		mId = mStack.send(channel, std::move(request), [this, alive, generation, onResponse](const SipResponse &r) {
			if (!alive.lock() || !mBusy || mGeneration != generation) return;
			mBusy = false;
			onResponse(r);
		});
	}
	// The same, for a member of an object: called only if the object still exists then.
	template <class T>
	void send(const std::shared_ptr<RequestChannel> &channel,
	          OutgoingRequest request,
	          const std::shared_ptr<T> &owner,
	          void (T::*handler)(const SipResponse &)) {
		std::weak_ptr<T> weak = owner;
		send(channel, std::move(request), [weak, handler](const SipResponse &response) {
			if (auto self = weak.lock()) ((*self).*handler)(response);
		});
	}
	void cancel() {
		if (!mBusy) return;
		mBusy = false;
		++mGeneration;
		mStack.cancel(mId);
	}
	// Lets the request in flight finish without waiting for its response.
	void release() {
		mBusy = false;
		++mGeneration;
	}
	bool busy() const {
		return mBusy;
	}

private:
	SipStack &mStack;
	std::shared_ptr<int> mAlive = std::make_shared<int>(0);
	uint64_t mGeneration = 0;
	SipStack::RequestId mId = 0;
	bool mBusy = false;
};

} // namespace tessaron
