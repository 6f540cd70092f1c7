// The iCalendar (RFC 5545) form of a meeting, read and written with libical: one VEVENT in a VCALENDAR whose
// METHOD is REQUEST (an invitation or its update) or CANCEL. Text values are escaped and long lines folded by
// libical; a carriage return in a text never reaches the file (a peer's text cannot start a property).
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include <tessaron/conference.hh>

namespace tessaron {
namespace icalendar {

struct Attendee {
	std::string address; // SIP URI
	std::string name;    // CN, may be empty
	Participant::Role role = Participant::Role::Unknown;
};

struct Event {
	bool cancel = false; // METHOD:CANCEL (and STATUS:CANCELLED)
	std::string uid;
	unsigned int sequence = 0;
	time_t start = -1; // seconds since the epoch, -1: none
	int durationMin = 0;
	std::string subject;
	std::string description;
	std::string organizer; // SIP URI, may be empty
	std::string organizerName;
	std::vector<Attendee> attendees;
	std::string uri; // the meeting's address (CONFERENCE), may be empty
};

std::string write(const Event &event);
// False (logged) when the text holds no VEVENT, the event has no UID, or its start is unreadable, before 1970 or
// beyond the years libical writes. Accepts folded lines, DTEND instead of DURATION, and starts in UTC, floating
// (local time of this machine) or with a TZID (an unknown zone is taken as UTC).
bool parse(const std::string &text, Event &event);

} // namespace icalendar
} // namespace tessaron
