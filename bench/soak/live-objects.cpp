/*
 * Keeps a process-wide map from each tracked QObject to its birth number, filled and emptied by
 * two callbacks placed in Qt's hook slots. The constructor saves the slots' former values, which
 * the callbacks pass each object on to and the destructor puts back. One mutex guards the map and
 * the counter, and the queries hold it while they read.
 */
#include "live-objects.hpp"

#include <QMetaObject>
#include <mutex>
#include <unordered_map>

// Qt's table for object trackers (exported by QtCore, declared in its private headers): its slots 3 and 4 are
// called by every QObject's constructor and destructor.
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace bench {
namespace {
constexpr int AddQObject = 3;
constexpr int RemoveQObject = 4;
using Callback = void (*)(QObject *);

std::mutex lock;
std::unordered_map<QObject *, uint64_t> *live = nullptr;
uint64_t born = 0;
Callback previousAdd = nullptr, previousRemove = nullptr;

void added(QObject *object) {
	{
		std::lock_guard<std::mutex> guard(lock);
		if (live) (*live)[object] = ++born;
	}
	// Called with the lock released: a hook that makes a QObject itself would otherwise deadlock
	// here.
	if (previousAdd) previousAdd(object);
}

void removed(QObject *object) {
	{
		std::lock_guard<std::mutex> guard(lock);
		// Objects made before tracking began are not in the map; erasing them does nothing.
		if (live) live->erase(object);
	}
	if (previousRemove) previousRemove(object);
}
} // namespace

LiveObjects::LiveObjects() {
	std::lock_guard<std::mutex> guard(lock);
	live = new std::unordered_map<QObject *, uint64_t>();
	previousAdd = reinterpret_cast<Callback>(qtHookData[AddQObject]);
	previousRemove = reinterpret_cast<Callback>(qtHookData[RemoveQObject]);
	qtHookData[AddQObject] = reinterpret_cast<quintptr>(&added);
	qtHookData[RemoveQObject] = reinterpret_cast<quintptr>(&removed);
}

LiveObjects::~LiveObjects() {
	std::lock_guard<std::mutex> guard(lock);
	qtHookData[AddQObject] = reinterpret_cast<quintptr>(previousAdd);
	qtHookData[RemoveQObject] = reinterpret_cast<quintptr>(previousRemove);
	delete live;
	live = nullptr;
}

size_t LiveObjects::count() const {
	std::lock_guard<std::mutex> guard(lock);
	return live ? live->size() : 0;
}

std::map<std::string, long> LiveObjects::byClass() const {
	std::map<std::string, long> classes;
	std::lock_guard<std::mutex> guard(lock);
	if (!live) return classes;
	// A tracked object destroyed in another thread waits in removed() for this lock, so its
	// pointer stays valid during the walk.
	for (const auto &[object, order] : *live)
		++classes[object->metaObject()->className()];
	return classes;
}

uint64_t LiveObjects::mark() const {
	std::lock_guard<std::mutex> guard(lock);
	return born;
}

std::vector<QObject *> LiveObjects::bornAfter(uint64_t mark, const char *className) const {
	std::vector<QObject *> found;
	std::lock_guard<std::mutex> guard(lock);
	if (!live) return found;
	for (const auto &[object, order] : *live)
		if (order > mark && object->inherits(className)) found.push_back(object);
	return found;
}

} // namespace bench
