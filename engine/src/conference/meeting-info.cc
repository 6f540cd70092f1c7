/*
 * Holds a meeting's values behind the public ConferenceInfo and ParticipantInfo, and converts them
 * to and from the calendar Event. Addresses and participants are cloned when they come in through
 * the setters, so a caller's later changes do not reach the record. event() feeds the calendar
 * writer, and read() takes over what the calendar parser accepted. Storage is done elsewhere: here
 * the row id and account identity are only carried along by clone().
 */
#include <tessaron/conference-info.hh>

#include <tessaron/content.hh>

#include "conference/meeting-info-impl.hh"
#include "sip/address-impl.hh"

namespace tessaron {

namespace {
// One bit for each stream type, at the position of its enum value: a type with value 2 has the
// mask 4. The default capabilities in Impl use the same shift, and the two must agree.
unsigned int bit(StreamType type) {
	return 1u << static_cast<unsigned int>(type);
}
} // namespace

// ---- ParticipantInfo

ParticipantInfo::ParticipantInfo(const std::shared_ptr<const Address> &address) :
    mAddress(address ? address->clone() : nullptr) {}

ParticipantInfo::~ParticipantInfo() = default;

// The constructor clones the address, so the copy shares nothing with this object.
std::shared_ptr<ParticipantInfo> ParticipantInfo::clone() const {
	auto copy = std::make_shared<ParticipantInfo>(mAddress);
	copy->mRole = mRole;
	return copy;
}

std::shared_ptr<const Address> ParticipantInfo::getAddress() const {
	return mAddress;
}

Participant::Role ParticipantInfo::getRole() const {
	return mRole;
}

void ParticipantInfo::setRole(Participant::Role role) {
	mRole = role;
}

std::string ParticipantInfo::getCcmpUri() const {
	return "";
}

// ---- ConferenceInfo

std::shared_ptr<const Address> ConferenceInfo::Impl::addressOf(const std::string &text) {
	if (text.empty()) return nullptr;
	auto address = Address::parse(text);
	// An address that parses but is not valid also gives null, so callers have one case to test.
	return address && address->isValid() ? address : nullptr;
}

// Participants are cloned because setRole() can change them; organizer and uri are shared, being
// pointers to const addresses. other must not be this same record, since the list is cleared
// before it is read. The id and account identity are left alone, which lets a stored record take
// new values and keep its row.
void ConferenceInfo::Impl::copyValues(const Impl &other) {
	organizer = other.organizer;
	participants.clear();
	for (const auto &participant : other.participants)
		participants.push_back(participant->clone());
	uri = other.uri;
	start = other.start;
	duration = other.duration;
	subject = other.subject;
	description = other.description;
	state = other.state;
	security = other.security;
	capabilities = other.capabilities;
	icsUid = other.icsUid;
	icsSequence = other.icsSequence;
}

icalendar::Event ConferenceInfo::Impl::event() const {
	icalendar::Event event;
	// Of the states only Cancelled reaches the calendar; New and Updated are both written as a
	// request.
	event.cancel = state == State::Cancelled;
	event.uid = icsUid;
	event.sequence = icsSequence;
	event.start = start;
	event.durationMin = duration;
	event.subject = subject;
	event.description = description;
	event.organizer = uriOf(organizer);
	if (organizer) event.organizerName = organizer->getDisplayName();
	for (const auto &participant : participants) {
		const auto address = participant->getAddress();
		if (!address) continue;
		event.attendees.push_back({address->asStringUriOnly(), address->getDisplayName(), participant->getRole()});
	}
	event.uri = uriOf(uri);
	return event;
}

// State, security level and capabilities are not touched, as the event does not carry them.
void ConferenceInfo::Impl::read(const icalendar::Event &event) {
	icsUid = event.uid;
	icsSequence = event.sequence;
	start = event.start;
	duration = event.durationMin;
	subject = event.subject;
	description = event.description;
	// Parsed here and not through addressOf(), whose const result could not take the display name.
	auto organizerAddress = Address::parse(event.organizer);
	if (organizerAddress && organizerAddress->isValid()) {
		if (!event.organizerName.empty()) organizerAddress->setDisplayName(event.organizerName);
		organizer = organizerAddress;
	} else {
		organizer = nullptr;
	}
	participants.clear();
	for (const auto &attendee : event.attendees) {
		auto address = Address::parse(attendee.address);
		// An attendee whose address cannot be read is left out without failing the whole meeting.
		if (!address || !address->isValid()) continue;
		if (!attendee.name.empty()) address->setDisplayName(attendee.name);
		auto participant = std::make_shared<ParticipantInfo>(address);
		participant->setRole(attendee.role);
		participants.push_back(participant);
	}
	uri = addressOf(event.uri);
}

ConferenceInfo::ConferenceInfo() : mImpl(std::make_unique<Impl>()) {
	setImplPtr(mImpl.get());
}

ConferenceInfo::~ConferenceInfo() = default;

ConferenceInfo::Impl &ConferenceInfo::impl() const {
	return *mImpl;
}

// Unlike copyValues() alone, this also keeps the row id and identity, so a clone of a stored
// meeting can be given to MeetingsService::remove(), which searches by id.
std::shared_ptr<ConferenceInfo> ConferenceInfo::clone() const {
	auto copy = std::make_shared<ConferenceInfo>();
	copy->mImpl->copyValues(*mImpl);
	copy->mImpl->id = mImpl->id;
	copy->mImpl->accountIdentity = mImpl->accountIdentity;
	return copy;
}

std::shared_ptr<const Address> ConferenceInfo::getOrganizer() const {
	return mImpl->organizer;
}

void ConferenceInfo::setOrganizer(const std::shared_ptr<const Address> &organizer) {
	mImpl->organizer = organizer ? organizer->clone() : nullptr;
}

// The list is a copy but its entries are the record's own objects: setRole() on one changes this
// meeting.
std::list<std::shared_ptr<ParticipantInfo>> ConferenceInfo::getParticipantInfos() const {
	return mImpl->participants;
}

void ConferenceInfo::setParticipantInfos(const std::list<std::shared_ptr<ParticipantInfo>> &participantInfos) {
	mImpl->participants.clear();
	// Entries without an address are dropped here, as in addParticipant(), because the comparisons
	// below and the database write use getAddress() without a null check. Two entries with the
	// same address both stay.
	for (const auto &participant : participantInfos)
		if (participant && participant->getAddress()) mImpl->participants.push_back(participant->clone());
}

void ConferenceInfo::addParticipant(const std::shared_ptr<const ParticipantInfo> &participantInfo) {
	if (!participantInfo || !participantInfo->getAddress()) return;
	auto copy = participantInfo->clone();
	for (auto &participant : mImpl->participants) {
		// A participant already listed under a weakly equal address is replaced in place, so a new
		// role or name does not change the order.
		if (participant->getAddress()->weakEqual(copy->getAddress())) {
			participant = copy;
			return;
		}
	}
	mImpl->participants.push_back(copy);
}

void ConferenceInfo::removeParticipant(const std::shared_ptr<const Address> &address) {
	if (!address) return;
	mImpl->participants.remove_if([&](const std::shared_ptr<ParticipantInfo> &participant) {
		return participant->getAddress()->weakEqual(address);
	});
}

std::shared_ptr<const Address> ConferenceInfo::getUri() const {
	return mImpl->uri;
}

time_t ConferenceInfo::getDateTime() const {
	return mImpl->start;
}

void ConferenceInfo::setDateTime(time_t start) {
	// Any negative time becomes -1, the one value that means no start.
	mImpl->start = start < 0 ? -1 : start;
}

int ConferenceInfo::getDuration() const {
	return mImpl->duration;
}

void ConferenceInfo::setDuration(int minutes) {
	mImpl->duration = minutes < 0 ? 0 : minutes;
}

std::string ConferenceInfo::getSubject() const {
	return mImpl->subject;
}

void ConferenceInfo::setSubject(const std::string &subject) {
	mImpl->subject = subject;
}

std::string ConferenceInfo::getDescription() const {
	return mImpl->description;
}

void ConferenceInfo::setDescription(const std::string &description) {
	mImpl->description = description;
}

ConferenceInfo::State ConferenceInfo::getState() const {
	return mImpl->state;
}

Conference::SecurityLevel ConferenceInfo::getSecurityLevel() const {
	return mImpl->security;
}

void ConferenceInfo::setSecurityLevel(Conference::SecurityLevel level) {
	mImpl->security = level;
}

bool ConferenceInfo::getCapability(StreamType type) const {
	return (mImpl->capabilities & bit(type)) != 0;
}

void ConferenceInfo::setCapability(StreamType type, bool enabled) {
	if (enabled)
		mImpl->capabilities |= bit(type);
	else
		mImpl->capabilities &= ~bit(type);
}

// The setters do not raise the sequence number: the text carries the one the record holds at this
// moment.
std::string ConferenceInfo::getIcalendarString() const {
	return icalendar::write(mImpl->event());
}

std::string ConferenceInfo::getIcsUid() const {
	return mImpl->icsUid;
}

unsigned int ConferenceInfo::getIcsSequence() const {
	return mImpl->icsSequence;
}

std::shared_ptr<ConferenceInfo>
ConferenceInfo::createFromIcalendarContent(const std::shared_ptr<const Content> &content) {
	if (!content || !content->isIcalendar()) return nullptr;
	icalendar::Event event;
	if (!icalendar::parse(content->getUtf8Text(), event)) return nullptr;
	auto info = std::make_shared<ConferenceInfo>();
	info->impl().read(event);
	// Cancellation is tested first, so a cancelled event with sequence 2 is Cancelled and not
	// Updated. With no stored meeting to compare with, a sequence above 0 is taken as the sign of
	// an update. The result has no row id, as nothing is stored here.
	info->impl().state = event.cancel         ? ConferenceInfo::State::Cancelled
	                     : event.sequence > 0 ? ConferenceInfo::State::Updated
	                                          : ConferenceInfo::State::New;
	return info;
}

} // namespace tessaron
