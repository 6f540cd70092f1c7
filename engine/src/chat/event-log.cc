/*
 * Gives read access to one event of a room's history. The getters answer from the stored row,
 * except for the peer and local addresses, which Impl holds as ready objects beside it.
 */
#include "chat/chat-message-impl.hh"

#include <tessaron/address.hh>

namespace tessaron {

EventLog::EventLog(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	// Reads the pointer from mImpl, since the argument is empty after the move; mImpl stays the
	// owner.
	setImplPtr(mImpl.get());
}

EventLog::~EventLog() = default;

EventLog::Impl &EventLog::impl() const {
	return *mImpl;
}

EventLog::Type EventLog::getType() const {
	// The row keeps the type as a plain number, so the values of Type must not be renumbered while
	// stored rows use them.
	return static_cast<Type>(mImpl->row.type);
}

time_t EventLog::getCreationTime() const {
	return mImpl->row.creationTime;
}

std::shared_ptr<ChatMessage> EventLog::getChatMessage() const {
	return mImpl->message;
}

std::shared_ptr<CallLog> EventLog::getCallLog() const {
	return nullptr;
}

std::shared_ptr<const Address> EventLog::getParticipantAddress() const {
	return Address::parse(mImpl->row.participantAddress);
}

std::shared_ptr<const Address> EventLog::getDeviceAddress() const {
	return Address::parse(mImpl->row.deviceAddress);
}

std::string EventLog::getSubject() const {
	return mImpl->row.subject;
}

EventLog::SecurityEventType EventLog::getSecurityEventType() const {
	return SecurityEventType::None;
}

std::shared_ptr<const Address> EventLog::getSecurityEventFaultyDeviceAddress() const {
	return nullptr;
}

int EventLog::getEphemeralMessageLifetime() const {
	return mImpl->row.ephemeralLifetime;
}

std::shared_ptr<const Address> EventLog::getPeerAddress() const {
	return mImpl->peerAddress;
}

std::shared_ptr<const Address> EventLog::getLocalAddress() const {
	return mImpl->localAddress;
}

} // namespace tessaron
