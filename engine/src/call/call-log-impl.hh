// Implementation side of CallLog: the values of one record and, once the call ended, its row in
// call-history.db.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include <tessaron/call-log.hh>
#include <tessaron/misc.hh>

namespace tessaron {

struct CallLog::Impl {
	int64_t id = 0; // 0 until stored
	std::weak_ptr<Core> core;
	std::string callId;
	Call::Dir dir = Call::Dir::Outgoing;
	std::shared_ptr<const Address> from;
	std::shared_ptr<const Address> to;
	std::shared_ptr<const Address> local;
	std::shared_ptr<const Address> remote;
	time_t startTime = 0;
	time_t connectedTime = 0;
	int duration = 0;
	Call::Status status = Call::Status::Success;
	float quality = -1;
	bool wasConference = false;
	std::shared_ptr<ErrorInfo> errorInfo = std::make_shared<ErrorInfo>();

	static std::shared_ptr<CallLog> create();
};

} // namespace tessaron
