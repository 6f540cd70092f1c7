// Base of an engine-side model that listens to one engine object T through the engine listener interface L.
// Registered (setSelf with its own shared pointer) the model keeps itself alive and receives the engine's
// callbacks; the queued removeListener() detaches it again. Engine thread only.
#pragma once

#include <memory>

#include "ListenerPrivate.hpp"

template <class T, class L> class Listener : public ListenerPrivate {
public:
	// The parent is not used: models have no parent and are owned by their shared pointers.
	explicit Listener(std::shared_ptr<T> monitor, QObject *parent = nullptr) : ListenerPrivate(nullptr) {
		setMonitor(monitor);
	}
	~Listener() override {
		setSelf(nullptr);
		setMonitor(nullptr);
	}

	// Moves the registration, if any, to the new engine object.
	void setMonitor(std::shared_ptr<T> monitor) {
		if (mMonitor && mSelf) mMonitor->removeListener(mSelf);
		mMonitor = monitor;
		if (mMonitor && mSelf) mMonitor->addListener(mSelf);
	}
	// Registers `self` on the engine object; a null `self` only unregisters.
	void setSelf(std::shared_ptr<L> self) {
		if (mMonitor && mSelf) mMonitor->removeListener(mSelf);
		// The previous value may be the model's last owner: release it only once nothing else is touched.
		auto previous = std::move(mSelf);
		mSelf = std::move(self);
		if (mMonitor && mSelf) mMonitor->addListener(mSelf);
	}
	std::shared_ptr<T> getMonitor() const {
		return mMonitor;
	}

	void onRemoveListener() override {
		setSelf(nullptr);
	}

protected:
	std::shared_ptr<T> mMonitor;
	std::shared_ptr<L> mSelf;
};
