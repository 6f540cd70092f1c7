// The conference of the call a participant list shows: follows the call (a QML handle, not owned) and the
// conference changes of its core, and hands the conference's model (null for none) to `show` whenever it may
// have changed. Without a call nothing is shown anew: the list keeps the last conference. GUI thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <functional>

class CallCore;
class CallGui;
class ConferenceCore;

class CallConference : public QObject {
public:
	using Show = std::function<void(const QSharedPointer<ConferenceCore> &conference)>;
	CallConference(Show show, QObject *parent);

	CallGui *getCall() const;
	// False when it is already the call (nothing changes).
	bool setCall(CallGui *call);

private:
	void showConferenceOf(CallCore *callCore);

	Show mShow;
	QPointer<CallGui> mCall;
	QPointer<CallCore> mCallCore;
};
