/*
 * Keeps a presence state as lists of services, activities and notes plus one timestamp. The
 * single-value status and contact calls work on the first service and create it when a setter
 * finds none. The add and get calls share their objects with the caller, so a later change to such
 * an object shows in the model; clone() gives an independent copy. Calls that change the model
 * return 0, or -1 when handed a null object.
 */
#include <tessaron/presence.hh>

#include <iterator>

#include "util/strings.hh"

namespace tessaron {

namespace {
// Walks the list from its start, so the cost grows with the index; an index at or past the end
// gives null.
template <class T> std::shared_ptr<T> nth(const std::list<std::shared_ptr<T>> &items, unsigned int index) {
	if (index >= items.size()) return nullptr;
	return *std::next(items.begin(), index);
}

std::shared_ptr<PresenceNote> copyNote(const std::shared_ptr<PresenceNote> &note) {
	return std::make_shared<PresenceNote>(note->getContent(), note->getLang());
}
} // namespace

// The timestamp is the creation time. The setters here do not refresh it; only clone() and
// fromPidf replace it.
PresenceModel::PresenceModel() : mTimestamp(time(nullptr)) {}

std::shared_ptr<PresenceModel> PresenceModel::clone() const {
	auto copy = std::make_shared<PresenceModel>();
	for (const auto &service : mServices) {
		// Passing the existing id keeps it in the copy, since the constructor generates one only
		// for an empty id.
		auto serviceCopy =
		    std::make_shared<PresenceService>(service->getId(), service->getBasicStatus(), service->getContact());
		for (unsigned int i = 0; i < service->getNbNotes(); ++i)
			serviceCopy->addNote(copyNote(service->getNthNote(i)));
		copy->mServices.push_back(serviceCopy);
	}
	for (const auto &activity : mActivities)
		copy->mActivities.push_back(
		    std::make_shared<PresenceActivity>(activity->getType(), activity->getDescription()));
	for (const auto &note : mNotes)
		copy->mNotes.push_back(copyNote(note));
	// Replaces the time of copying that the constructor has just set.
	copy->mTimestamp = mTimestamp;
	return copy;
}

// Only the first service counts: a closed one followed by an open one gives closed.
PresenceBasicStatus PresenceModel::getBasicStatus() const {
	return mServices.empty() ? PresenceBasicStatus::Closed : mServices.front()->getBasicStatus();
}

int PresenceModel::setBasicStatus(PresenceBasicStatus status) {
	// The empty id makes the new service generate its own.
	if (mServices.empty())
		mServices.push_back(std::make_shared<PresenceService>("", status, ""));
	else
		mServices.front()->setBasicStatus(status);
	return 0;
}

std::shared_ptr<PresenceActivity> PresenceModel::getActivity() const {
	return mActivities.empty() ? nullptr : mActivities.front();
}

// Replaces all the activities, not just the first.
int PresenceModel::setActivity(PresenceActivity::Type type, const std::string &description) {
	mActivities.clear();
	mActivities.push_back(std::make_shared<PresenceActivity>(type, description));
	return 0;
}

unsigned int PresenceModel::getNbActivities() const {
	return static_cast<unsigned int>(mActivities.size());
}

std::shared_ptr<PresenceActivity> PresenceModel::getNthActivity(unsigned int index) const {
	return nth(mActivities, index);
}

int PresenceModel::addActivity(const std::shared_ptr<PresenceActivity> &activity) {
	if (!activity) return -1;
	mActivities.push_back(activity);
	return 0;
}

int PresenceModel::clearActivities() {
	mActivities.clear();
	return 0;
}

// The model's own notes are searched before those of the services, each in list order. An empty
// language matches the first note found; otherwise case is ignored, so "FR" finds a note marked
// "fr".
std::shared_ptr<PresenceNote> PresenceModel::getNote(const std::string &lang) const {
	auto matches = [&lang](const std::shared_ptr<PresenceNote> &note) {
		return lang.empty() || strings::equalsNoCase(note->getLang(), lang);
	};
	for (const auto &note : mNotes)
		if (matches(note)) return note;
	for (const auto &service : mServices)
		for (unsigned int i = 0; i < service->getNbNotes(); ++i)
			if (matches(service->getNthNote(i))) return service->getNthNote(i);
	return nullptr;
}

int PresenceModel::addNote(const std::string &content, const std::string &lang) {
	mNotes.push_back(std::make_shared<PresenceNote>(content, lang));
	return 0;
}

// Clears the services' notes too, because getNote would otherwise still find them.
int PresenceModel::clearNotes() {
	mNotes.clear();
	for (const auto &service : mServices)
		service->clearNotes();
	return 0;
}

unsigned int PresenceModel::getNbServices() const {
	return static_cast<unsigned int>(mServices.size());
}

std::shared_ptr<PresenceService> PresenceModel::getNthService(unsigned int index) const {
	return nth(mServices, index);
}

int PresenceModel::addService(const std::shared_ptr<PresenceService> &service) {
	if (!service) return -1;
	mServices.push_back(service);
	return 0;
}

std::string PresenceModel::getContact() const {
	return mServices.empty() ? "" : mServices.front()->getContact();
}

int PresenceModel::setContact(const std::string &contact) {
	// A service created just to hold the contact stays closed until setBasicStatus opens it.
	if (mServices.empty())
		mServices.push_back(std::make_shared<PresenceService>("", PresenceBasicStatus::Closed, contact));
	else
		mServices.front()->setContact(contact);
	return 0;
}

time_t PresenceModel::getTimestamp() const {
	return mTimestamp;
}

} // namespace tessaron
