/*
 * Holds one service's id, status, contact and notes, which PIDF carries as a tuple. The id is
 * fixed at construction, as no setter changes it, while the notes are shared with whoever added
 * them.
 */
#include <tessaron/presence.hh>

#include <iterator>

#include "util/uuid.hh"

namespace tessaron {

// An empty id becomes "t" and the first 8 characters of a new UUID, such as "t3f2a9c01".
PresenceService::PresenceService(const std::string &id, PresenceBasicStatus status, const std::string &contact) :
    mId(id), mStatus(status), mContact(contact) {
	// PIDF tuple ids are XML ids: they must not start with a digit.
	if (mId.empty()) mId = "t" + uuid::generate().substr(0, 8);
}

std::string PresenceService::getId() const {
	return mId;
}

PresenceBasicStatus PresenceService::getBasicStatus() const {
	return mStatus;
}

int PresenceService::setBasicStatus(PresenceBasicStatus status) {
	mStatus = status;
	return 0;
}

std::string PresenceService::getContact() const {
	return mContact;
}

int PresenceService::setContact(const std::string &contact) {
	mContact = contact;
	return 0;
}

unsigned int PresenceService::getNbNotes() const {
	return static_cast<unsigned int>(mNotes.size());
}

std::shared_ptr<PresenceNote> PresenceService::getNthNote(unsigned int index) const {
	if (index >= mNotes.size()) return nullptr;
	return *std::next(mNotes.begin(), index);
}

// Refusing null here lets toPidf and clone() use each note without a check.
int PresenceService::addNote(const std::shared_ptr<PresenceNote> &note) {
	if (!note) return -1;
	mNotes.push_back(note);
	return 0;
}

int PresenceService::clearNotes() {
	mNotes.clear();
	return 0;
}

} // namespace tessaron
