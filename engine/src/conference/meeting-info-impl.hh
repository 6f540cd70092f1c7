// Implementation side of ConferenceInfo: the record's values and where it is stored.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include <tessaron/address.hh>
#include <tessaron/conference-info.hh>

#include "conference/icalendar.hh"

namespace tessaron {

struct ConferenceInfo::Impl {
	std::shared_ptr<const Address> organizer;
	std::list<std::shared_ptr<ParticipantInfo>> participants;
	std::shared_ptr<const Address> uri;
	time_t start = -1;
	int duration = 0;
	std::string subject;
	std::string description;
	State state = State::New;
	Conference::SecurityLevel security = Conference::SecurityLevel::None;
	unsigned int capabilities = 1u << static_cast<unsigned int>(StreamType::Audio);
	std::string icsUid;
	unsigned int icsSequence = 0;
	// Where it is stored: the row and the identity (URI-only) of its account; 0 and "" when not stored.
	int64_t id = 0;
	std::string accountIdentity;

	// A stored address back (null for none or an invalid text); `uriOf` writes one.
	static std::shared_ptr<const Address> addressOf(const std::string &text);

	// The values, without the storage place.
	void copyValues(const Impl &other);
	icalendar::Event event() const;
	// The event's values (the state is left to the caller).
	void read(const icalendar::Event &event);
};

} // namespace tessaron
