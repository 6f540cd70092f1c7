// The one GUI-side object (core) of each engine object, for as long as anybody holds it: the first who asks makes
// it, the others get the same one. It holds neither end: an entry whose core or engine object is gone is dropped.
// One thread asks (the engine's).
#pragma once

#include <QSharedPointer>
#include <memory>
#include <utility>
#include <vector>

template <class Engine, class Core> class CoreRegistry {
public:
	// The object's core; `make(object)` makes it when the object has none. Null for a null object.
	template <typename Make> QSharedPointer<Core> coreOf(const std::shared_ptr<Engine> &object, Make &&make) {
		QSharedPointer<Core> found;
		for (auto entry = mCores.begin(); entry != mCores.end();) {
			auto core = entry->second.toStrongRef();
			const auto engine = entry->first.lock();
			if (!core || !engine) {
				entry = mCores.erase(entry);
				continue;
			}
			if (engine == object) found = std::move(core);
			++entry;
		}
		if (found || !object) return found;
		found = make(object);
		if (found) mCores.emplace_back(object, found);
		return found;
	}

private:
	std::vector<std::pair<std::weak_ptr<Engine>, QWeakPointer<Core>>> mCores;
};
