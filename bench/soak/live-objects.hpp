// The QObjects alive in this process, every thread included, through Qt's hooks for object trackers: each object is
// recorded as it is made and forgotten as it is destroyed. Counted by class when asked.
#pragma once

#include <QObject>
#include <map>
#include <string>
#include <vector>

namespace bench {

class LiveObjects {
public:
	// Before the first QObject of interest is made; one at a time.
	LiveObjects();
	~LiveObjects();
	LiveObjects(const LiveObjects &) = delete;
	LiveObjects &operator=(const LiveObjects &) = delete;

	size_t count() const;
	// Live objects by class name. GUI thread, with the other threads quiet: an object being destroyed in another
	// thread at that moment may be named by its base class.
	std::map<std::string, long> byClass() const;
	// The count of objects made so far, to compare with later.
	uint64_t mark() const;
	// The live objects of the class (or a subclass) made after the mark. GUI thread, as byClass().
	std::vector<QObject *> bornAfter(uint64_t mark, const char *className) const;
};

} // namespace bench
