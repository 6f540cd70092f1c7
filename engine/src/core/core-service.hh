// A part of the engine that lives while the core is started.
#pragma once

#include <string>

namespace tessaron {

class CoreService {
public:
	virtual ~CoreService() = default;
	// Called by Core::start() in registration order; false (with error set) makes the start fail.
	virtual bool start(std::string &error) = 0;
	// Called by Core::stop() in reverse order.
	virtual void stop() = 0;
};

} // namespace tessaron
