// How the benchmarks drive the running program's calls: a call from the second phone answered as the notification's
// Accept does, and a call hung up.
#pragma once

#include "common/event-loop.hh"
#include "common/second-phone.hh"
#include "core/App.hpp"
#include "core/call/CallCore.hpp"
#include "core/call/CallGui.hpp"
#include "core/call/CallList.hpp"
#include "tool/Utils.hpp"

namespace bench {

inline QSharedPointer<CallCore> currentCall(App &app) {
	const auto calls = app.getCallList()->getSharedList<CallCore>();
	return calls.isEmpty() ? nullptr : calls.first();
}

// The phone's call to `address`, answered in the application (with its camera when `withVideo`) with its call window
// shown; null when it did not run.
inline QSharedPointer<CallCore>
answer(App &app, SecondPhone &phone, const std::string &address, int stepMs = 100, bool withVideo = false) {
	phone.call(address);
	QSharedPointer<CallCore> call;
	if (!waitFor(
	        [&] {
		        call = currentCall(app);
		        return call && call->getState() == TessaronEnums::CallState::IncomingReceived;
	        },
	        stepMs))
		return nullptr;
	// As the notification's Accept does.
	Utils::openCallsWindow(app.getCallList()->getCallGui(call));
	emit call->lAccept(withVideo);
	if (!waitFor([&] { return call->getState() == TessaronEnums::CallState::StreamsRunning; }, stepMs)) return nullptr;
	return call;
}

inline bool hangUp(App &app, const QSharedPointer<CallCore> &call, int stepMs = 100) {
	emit call->lTerminate();
	return waitFor([&] { return app.getCallList()->getCount() == 0; }, stepMs);
}

} // namespace bench
