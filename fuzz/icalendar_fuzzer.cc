// Fuzz target of the iCalendar reader of meeting invitations, as a received text/calendar content becomes a
// meeting: a meeting that reads is written again as the meeting service writes the meetings it keeps and sends,
// and reads back with the same identity, times and addresses.
#include <tessaron/address.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/content.hh>

#include "fuzz-input.hh"

namespace {
std::shared_ptr<tessaron::ConferenceInfo> meetingOf(const std::string &text) {
	auto content = std::make_shared<tessaron::Content>();
	content->setType("text");
	content->setSubtype("calendar");
	content->setUtf8Text(text);
	return tessaron::ConferenceInfo::createFromIcalendarContent(content);
}

std::string uriOf(const std::shared_ptr<const tessaron::Address> &address) {
	return address ? address->asStringUriOnly() : "";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	const auto meeting = meetingOf(std::string(reinterpret_cast<const char *>(data), size));
	if (!meeting) return 0;
	const auto again = meetingOf(meeting->getIcalendarString());
	fuzz::check(again != nullptr, "a meeting read is written as a calendar that reads");
	fuzz::check(again->getIcsUid() == meeting->getIcsUid() && again->getState() == meeting->getState() &&
	                again->getDateTime() == meeting->getDateTime() && again->getDuration() == meeting->getDuration(),
	            "a meeting written and read back has the same identity and times");
	fuzz::check(uriOf(again->getOrganizer()) == uriOf(meeting->getOrganizer()) &&
	                uriOf(again->getUri()) == uriOf(meeting->getUri()) &&
	                again->getParticipantInfos().size() == meeting->getParticipantInfos().size(),
	            "a meeting written and read back has the same addresses");
	return 0;
}
