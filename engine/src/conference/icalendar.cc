/*
 * Turns an Event into calendar text and back through libical. write() builds a component tree and
 * prints it; parse() finds the first event in a received tree, refuses it without a UID or with a
 * start that cannot be kept, and fills the Event field by field. Both pass texts through the same
 * two filters, textValue() for free text and plainValue() for addresses, names and the UID, so
 * what is read can be written again. No state is kept between calls.
 */
#include "conference/icalendar.hh"

#include <libical/ical.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "logging/log.hh"
#include "util/strings.hh"

namespace tessaron {
namespace icalendar {

namespace {
// A received meeting keeps at most this many attendees.
constexpr size_t kMaxAttendees = 1000;
// With a 32-bit int this is 35791394 minutes: times 60 gives 2147483640 seconds, which still fits,
// while one minute more would not.
constexpr int kMaxDurationMin = std::numeric_limits<int>::max() / 60;

// Freeing a component frees the properties and components added to it, so only the root of a tree
// is held by a Component; everything below it stays a raw pointer.
struct ComponentFree {
	void operator()(icalcomponent *component) const {
		icalcomponent_free(component);
	}
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// A text value as libical should escape it: line breaks as line feeds only (a lone carriage return goes).
std::string textValue(const std::string &text) {
	std::string out;
	out.reserve(text.size());
	for (size_t i = 0; i < text.size(); ++i) {
		// "a\r\nb" becomes "a\nb", and "a\rb" becomes "ab".
		if (text[i] != '\r') out += text[i];
	}
	return out;
}

// A parameter or address value: no control character and no quote (they cannot be carried in a parameter).
std::string plainValue(const std::string &text) {
	std::string out;
	// The cast matters where char is signed: without it the bytes of a UTF-8 letter, 0x80 and up,
	// would be negative and dropped as control characters.
	for (const char c : text)
		if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f && c != '"') out += c;
	return out;
}

// The counterpart of roleOf(): Speaker and Listener come back unchanged, and any other role is
// written as NON-PARTICIPANT, which is read as Unknown.
const char *roleText(Participant::Role role) {
	switch (role) {
		case Participant::Role::Speaker:
			return "REQ-PARTICIPANT";
		case Participant::Role::Listener:
			return "OPT-PARTICIPANT";
		default:
			return "NON-PARTICIPANT";
	}
}

Participant::Role roleOf(icalproperty *attendee) {
	icalparameter *role = icalproperty_get_first_parameter(attendee, ICAL_ROLE_PARAMETER);
	if (!role) return Participant::Role::Unknown;
	switch (icalparameter_get_role(role)) {
		case ICAL_ROLE_REQPARTICIPANT:
		// A chair is kept as a Speaker, so it is written again as REQ-PARTICIPANT.
		case ICAL_ROLE_CHAIR:
			return Participant::Role::Speaker;
		case ICAL_ROLE_OPTPARTICIPANT:
			return Participant::Role::Listener;
		default:
			return Participant::Role::Unknown;
	}
}

std::string cnOf(icalproperty *property) {
	icalparameter *cn = icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER);
	const char *value = cn ? icalparameter_get_cn(cn) : nullptr;
	return value ? value : "";
}

std::string text(const char *value) {
	return value ? value : "";
}

// A date-time of the event as seconds since the epoch: UTC, with a zone (the calendar's own VTIMEZONE or a
// known zone name), or floating (this machine's local time).
time_t timeOf(icalproperty *property, icaltimetype value) {
	// The same -1 that stands for no start, so parse() refuses a DTSTART that is present but null.
	if (icaltime_is_null_time(value)) return -1;
	if (icaltime_is_utc(value)) return icaltime_as_timet_with_zone(value, icaltimezone_get_utc_timezone());
	if (value.zone) return icaltime_as_timet_with_zone(value, value.zone);
	icalparameter *tzid = property ? icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER) : nullptr;
	// Reached when libical attached no zone to the value: the TZID is then looked up among the
	// built-in zones by name, and only an unknown one falls back to UTC.
	if (tzid) {
		const char *name = icalparameter_get_tzid(tzid);
		if (icaltimezone *zone = name ? icaltimezone_get_builtin_timezone(name) : nullptr)
			return icaltime_as_timet_with_zone(value, zone);
		// The name comes from a peer: text() covers a missing one, and plainValue() takes out line
		// breaks so it cannot start a new log line.
		log::warning("conference", std::string("unknown time zone ") + plainValue(text(name)) + ", taken as UTC");
		return icaltime_as_timet_with_zone(value, icaltimezone_get_utc_timezone());
	}
	struct tm local = {};
	// struct tm counts years from 1900 and months from 0: March 2030 is 130 and 2.
	local.tm_year = value.year - 1900;
	local.tm_mon = value.month - 1;
	local.tm_mday = value.day;
	local.tm_hour = value.hour;
	local.tm_min = value.minute;
	local.tm_sec = value.second;
	// -1 lets mktime() find out whether daylight saving applies on that date; 0 would move summer
	// times by an hour where it does.
	local.tm_isdst = -1;
	return mktime(&local);
}

// The event may be the root itself, a child of the root, or one level deeper: libical puts several
// top-level calendars under one outer component. The first event found wins, and later ones are
// ignored.
icalcomponent *findEvent(icalcomponent *root) {
	if (icalcomponent_isa(root) == ICAL_VEVENT_COMPONENT) return root;
	if (icalcomponent *event = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT)) return event;
	for (icalcomponent *inner = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); inner;
	     inner = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
		if (icalcomponent *event = icalcomponent_get_first_component(inner, ICAL_VEVENT_COMPONENT)) return event;
	return nullptr;
}

// The nearest enclosing component with a METHOD decides, so with several calendars in one text the
// event follows its own. The check of the root at the end serves an event that is itself the root
// and has no parent.
icalproperty_method methodOf(icalcomponent *root, icalcomponent *event) {
	for (icalcomponent *component = icalcomponent_get_parent(event); component;
	     component = icalcomponent_get_parent(component)) {
		if (icalcomponent_get_first_property(component, ICAL_METHOD_PROPERTY))
			return icalcomponent_get_method(component);
	}
	return icalcomponent_get_first_property(root, ICAL_METHOD_PROPERTY) ? icalcomponent_get_method(root)
	                                                                    : ICAL_METHOD_NONE;
}
} // namespace

std::string write(const Event &event) {
	Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
	icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//tessaron//EN"));
	icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
	icalcomponent_add_property(calendar.get(),
	                           icalproperty_new_method(event.cancel ? ICAL_METHOD_CANCEL : ICAL_METHOD_REQUEST));
	// Owned by nobody until it is added to the calendar near the end, so an early return before
	// that would leak it.
	icalcomponent *vevent = icalcomponent_new(ICAL_VEVENT_COMPONENT);
	icaltimezone *utc = icaltimezone_get_utc_timezone();
	icalcomponent_add_property(vevent, icalproperty_new_uid(plainValue(event.uid).c_str()));
	// DTSTAMP is the moment of writing, so the same event written twice can give different texts.
	icalcomponent_add_property(vevent, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(time(nullptr), 0, utc)));
	icalcomponent_add_property(vevent, icalproperty_new_sequence(static_cast<int>(event.sequence)));
	if (event.start >= 0)
		icalcomponent_add_property(vevent,
		                           icalproperty_new_dtstart(icaltime_from_timet_with_zone(event.start, 0, utc)));
	// DURATION is built from seconds: 90 minutes become 5400, written as PT1H30M.
	icalcomponent_add_property(vevent, icalproperty_new_duration(icaldurationtype_from_int(event.durationMin * 60)));
	if (!event.subject.empty())
		icalcomponent_add_property(vevent, icalproperty_new_summary(textValue(event.subject).c_str()));
	if (!event.description.empty())
		icalcomponent_add_property(vevent, icalproperty_new_description(textValue(event.description).c_str()));
	if (!event.organizer.empty()) {
		icalproperty *organizer = icalproperty_new_organizer(plainValue(event.organizer).c_str());
		if (!event.organizerName.empty())
			icalproperty_add_parameter(organizer, icalparameter_new_cn(plainValue(event.organizerName).c_str()));
		icalcomponent_add_property(vevent, organizer);
	}
	for (const auto &attendee : event.attendees) {
		icalproperty *property = icalproperty_new_attendee(plainValue(attendee.address).c_str());
		icalproperty_add_parameter(
		    property, icalparameter_new_from_string((std::string("ROLE=") + roleText(attendee.role)).c_str()));
		if (!attendee.name.empty())
			icalproperty_add_parameter(property, icalparameter_new_cn(plainValue(attendee.name).c_str()));
		icalcomponent_add_property(vevent, property);
	}
	if (!event.uri.empty()) {
		icalproperty *conference = icalproperty_new_conference(plainValue(event.uri).c_str());
		icalproperty_add_parameter(conference, icalparameter_new_value(ICAL_VALUE_URI));
		icalproperty_add_parameter(conference, icalparameter_new_feature(ICAL_FEATURE_AUDIO));
		icalcomponent_add_property(vevent, conference);
	}
	if (event.cancel) icalcomponent_add_property(vevent, icalproperty_new_status(ICAL_STATUS_CANCELLED));
	icalcomponent_add_component(calendar.get(), vevent);
	// The _r form hands over a buffer the caller must free, hence the copy into a string before
	// free().
	char *written = icalcomponent_as_ical_string_r(calendar.get());
	std::string result = written ? written : "";
	free(written);
	return result;
}

bool parse(const std::string &text, Event &event) {
	Component root(icalparser_parse_string(text.c_str()));
	icalcomponent *vevent = root ? findEvent(root.get()) : nullptr;
	if (!vevent) {
		log::warning("conference", "a calendar text without event was dropped");
		return false;
	}
	// Clears what the caller passed in. A refusal after this point leaves the event partly filled,
	// so its values count only when true is returned.
	event = Event{};
	// Spaces around the UID are not kept once written (libical drops those before a value).
	event.uid = strings::trim(plainValue(icalendar::text(icalcomponent_get_uid(vevent))));
	if (event.uid.empty()) {
		log::warning("conference", "a calendar event without UID was dropped");
		return false;
	}
	// Either sign is enough, as a calendar may carry only one of them; write() sets both.
	event.cancel =
	    methodOf(root.get(), vevent) == ICAL_METHOD_CANCEL || icalcomponent_get_status(vevent) == ICAL_STATUS_CANCELLED;
	// A negative SEQUENCE becomes 0 instead of wrapping to a huge unsigned number that would look
	// newer than any later change.
	event.sequence = static_cast<unsigned int>(std::max(0, icalcomponent_get_sequence(vevent)));
	icalproperty *dtstart = icalcomponent_get_first_property(vevent, ICAL_DTSTART_PROPERTY);
	event.start = dtstart ? timeOf(dtstart, icalproperty_get_dtstart(dtstart)) : -1;
	// A meeting starts after 1970 (-1 stands for no start) and within the years a calendar is written with: a start
	// that cannot be read, or outside, is refused rather than lost when the meeting is written again.
	if (dtstart && (event.start < 0 || !icaltime_is_valid_time(icaltime_from_timet_with_zone(
	                                       event.start, 0, icaltimezone_get_utc_timezone())))) {
		log::warning("conference", "a calendar event with a start that cannot be kept was dropped");
		return false;
	}
	// DURATION wins when both are there. Whole minutes are kept: 90 seconds become 1. A DTEND that
	// is not after the start, or comes without one, leaves the duration at 0.
	if (icalproperty *duration = icalcomponent_get_first_property(vevent, ICAL_DURATION_PROPERTY)) {
		event.durationMin = icaldurationtype_as_int(icalproperty_get_duration(duration)) / 60;
	} else if (icalproperty *dtend = icalcomponent_get_first_property(vevent, ICAL_DTEND_PROPERTY)) {
		const time_t end = timeOf(dtend, icalproperty_get_dtend(dtend));
		// As long as a DURATION can say (its seconds in an int), as the meeting is written again.
		if (event.start >= 0 && end > event.start)
			event.durationMin = static_cast<int>(std::min<time_t>((end - event.start) / 60, kMaxDurationMin));
	}
	// DURATION may be negative: -PT15M gives -15 here and ends up as 0.
	event.durationMin = std::max(0, event.durationMin);
	event.subject = textValue(icalendar::text(icalcomponent_get_summary(vevent)));
	event.description = textValue(icalendar::text(icalcomponent_get_description(vevent)));
	if (icalproperty *organizer = icalcomponent_get_first_property(vevent, ICAL_ORGANIZER_PROPERTY)) {
		event.organizer = plainValue(icalendar::text(icalproperty_get_organizer(organizer)));
		event.organizerName = plainValue(cnOf(organizer));
	}
	// The limit counts attendees kept, not those skipped for an empty address. libical keeps the
	// position of this walk inside vevent, so the body must not start another property search on
	// it.
	for (icalproperty *attendee = icalcomponent_get_first_property(vevent, ICAL_ATTENDEE_PROPERTY);
	     attendee && event.attendees.size() < kMaxAttendees;
	     attendee = icalcomponent_get_next_property(vevent, ICAL_ATTENDEE_PROPERTY)) {
		Attendee entry;
		entry.address = plainValue(icalendar::text(icalproperty_get_attendee(attendee)));
		if (entry.address.empty()) continue;
		entry.name = plainValue(cnOf(attendee));
		entry.role = roleOf(attendee);
		event.attendees.push_back(entry);
	}
	if (icalproperty *conference = icalcomponent_get_first_property(vevent, ICAL_CONFERENCE_PROPERTY))
		event.uri = plainValue(icalendar::text(icalproperty_get_conference(conference)));
	return true;
}

} // namespace icalendar
} // namespace tessaron
