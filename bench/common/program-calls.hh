// How the benchmarks drive the running program's calls: a call from the second phone (or from another phone)
// answered as the notification's Accept does, and a call hung up.
#pragma once

#include "common/event-loop.hh"
#include "common/second-phone.hh"
#include "core/App.hpp"
#include "core/call/CallCore.hpp"
#include "core/call/CallGui.hpp"
#include "core/call/CallList.hpp"
#include "core/utils/AppUtils.hpp"
#include "tool/Utils.hpp"

namespace bench {

inline QSharedPointer<CallCore> currentCall(App &app) {
	const auto calls = app.getCallList()->getSharedList<CallCore>();
	return calls.isEmpty() ? nullptr : calls.first();
}

// A call that `ring` makes come to the program, answered in it (with its camera when `withVideo`) with its call
// window shown; null when it did not run.
template <class Ring> QSharedPointer<CallCore> answer(App &app, Ring &&ring, int stepMs = 100, bool withVideo = false) {
	ring();
	QSharedPointer<CallCore> call;
	if (!waitFor(
	        [&] {
		        call = currentCall(app);
		        return call && call->getState() == TessaronEnums::CallState::IncomingReceived;
	        },
	        stepMs))
		return nullptr;
	// As the notification's Accept does.
	AppUtils::openCallsWindow(app.getCallList()->getCallGui(call));
	emit call->lAccept(withVideo);
	if (!waitFor([&] { return call->getState() == TessaronEnums::CallState::StreamsRunning; }, stepMs)) return nullptr;
	return call;
}

// The phone's call to `address`, answered in the program.
inline QSharedPointer<CallCore>
answer(App &app, SecondPhone &phone, const std::string &address, int stepMs = 100, bool withVideo = false) {
	return answer(
	    app, [&] { phone.call(address); }, stepMs, withVideo);
}

inline bool hangUp(App &app, const QSharedPointer<CallCore> &call, int stepMs = 100) {
	emit call->lTerminate();
	return waitFor([&] { return app.getCallList()->getCount() == 0; }, stepMs);
}

} // namespace bench
