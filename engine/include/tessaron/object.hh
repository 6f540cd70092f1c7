// Base of every engine object and listener. Objects are handed out as std::shared_ptr and never deleted by
// the application; listeners are kept alive by the object they listen to until they are removed.
#pragma once

#include <algorithm>
#include <list>
#include <memory>

namespace tessaron {

class Object : public std::enable_shared_from_this<Object> {
public:
	virtual ~Object();
	Object(const Object &) = delete;
	Object &operator=(const Object &) = delete;

	// Stable identity of the implementation object, for logging and map keys.
	void *cPtr() const;

	template <class T> std::shared_ptr<T> getSharedFromThis() {
		return std::static_pointer_cast<T>(shared_from_this());
	}
	template <class T> std::shared_ptr<const T> getSharedFromThis() const {
		return std::static_pointer_cast<const T>(shared_from_this());
	}

protected:
	Object();
	// Lets a derived class report its own implementation object as identity.
	void setImplPtr(const void *impl);

private:
	const void *mImpl = nullptr;
};

class Listener {
public:
	virtual ~Listener() = default;
};

template <class L> class Listenable {
public:
	void addListener(const std::shared_ptr<L> &listener) {
		if (!listener || std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end()) return;
		mListeners.push_back(listener);
	}
	void removeListener(const std::shared_ptr<L> &listener) {
		mListeners.remove(listener);
	}

protected:
	// Callbacks run over a snapshot: a listener removed during a dispatch is not called afterwards, one added
	// during a dispatch only receives later events.
	template <class Fn> void notifyListeners(Fn &&fn) const {
		const auto snapshot = mListeners;
		for (const auto &listener : snapshot) {
			if (std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end()) continue;
			fn(listener);
		}
	}
	void clearListeners() {
		mListeners.clear();
	}

private:
	std::list<std::shared_ptr<L>> mListeners;
};

} // namespace tessaron
