// The record of one call, kept in call-history.db once the call ended: who, when, how long and how it ended.
// A call holds its log from the start (final at End or Error); the core hands out the same object for one
// record while the application holds it.
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "call.hh"
#include "object.hh"

namespace tessaron {

class Address;
class ChatRoom;
class ConferenceInfo;
class ErrorInfo;

class CallLog : public Object {
public:
	~CallLog() override;
	std::shared_ptr<const Address> getRemoteAddress() const;
	// The account identity the call used.
	std::shared_ptr<const Address> getLocalAddress() const;
	std::shared_ptr<const Address> getFromAddress() const;
	std::shared_ptr<const Address> getToAddress() const;
	// Final once the call ended.
	Call::Status getStatus() const;
	Call::Dir getDir() const;
	// SIP Call-ID of the final dialog.
	std::string getCallId() const;
	// When the call was created.
	time_t getStartDate() const;
	// Seconds between Connected and End; 0 when never connected.
	int getDuration() const;
	// Average quality, -1 when unknown.
	float getQuality() const;
	// The call joined the conference of a focus (a meeting).
	bool wasConference() const;
	// The stored meeting whose address is the remote end of the call; null for a call to no known meeting.
	std::shared_ptr<ConferenceInfo> getConferenceInfo() const;
	// The basic chat room between the local and the remote address, null when none exists.
	std::shared_ptr<ChatRoom> getChatRoom() const;
	// The SIP code and phrase the call ended with.
	std::shared_ptr<const ErrorInfo> getErrorInfo() const;

	struct Impl;
	explicit CallLog(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

} // namespace tessaron
