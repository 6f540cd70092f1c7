// Conferences (local mixing or a remote focus), their participants and participant devices.
#pragma once

#include <memory>

#include "object.hh"

namespace tessaron {

class ConferenceListener : public Listener {};

class Conference : public Object, public Listenable<ConferenceListener> {
public:
	enum class State {
		None = 0,
		Instantiated = 1,
		CreationPending = 2,
		Created = 3,
		CreationFailed = 4,
		TerminationPending = 5,
		Terminated = 6,
		TerminationFailed = 7,
		Deleted = 8
	};
	enum class Layout { Grid = 0, ActiveSpeaker = 1 };
	enum class SecurityLevel { None = 0, PointToPoint = 1, EndToEnd = 2 };
};

} // namespace tessaron
