/*
 * Turns a call handle into a series of conferences for a callback: setCall subscribes to the
 * call's core and passes on its conference at once, then again on each conferenceChanged.
 */
#include "CallConference.hpp"

#include "ConferenceCore.hpp"
#include "core/call/CallCore.hpp"
#include "core/call/CallGui.hpp"

CallConference::CallConference(Show show, QObject *parent) : QObject(parent), mShow(std::move(show)) {}

CallGui *CallConference::getCall() const {
	return mCall;
}

bool CallConference::setCall(CallGui *call) {
	if (call == mCall) return false;
	mCall = call;
	CallCore *core = call ? call->getCore() : nullptr;
	// Another handle of the same call shows the same conference.
	if (core && core == mCallCore) return true;
	// Otherwise the former call's conference changes would still replace what the new call shows.
	if (mCallCore) disconnect(mCallCore, nullptr, this, nullptr);
	mCallCore = core;
	if (core) {
		connect(core, &CallCore::conferenceChanged, this, [this, core]() { showConferenceOf(core); });
		showConferenceOf(core);
	}
	return true;
}

void CallConference::showConferenceOf(CallCore *callCore) {
	mShow(callCore->getConferenceCore());
}
