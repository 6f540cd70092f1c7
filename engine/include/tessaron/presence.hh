// The presence model: a PIDF document (RFC 3863) with RPID activities (RFC 4480) and notes. What the user
// publishes and what is received for friends; the application converts it to and from its presence values.
#pragma once

#include <ctime>
#include <list>
#include <memory>
#include <string>

#include "enums.hh"
#include "object.hh"

namespace tessaron {

// One RPID activity; the numbering is alphabetical.
class PresenceActivity : public Object {
public:
	enum class Type {
		Appointment = 0,
		Away = 1,
		Breakfast = 2,
		Busy = 3,
		Dinner = 4,
		Holiday = 5,
		InTransit = 6,
		LookingForWork = 7,
		Lunch = 8,
		Meal = 9,
		Meeting = 10,
		OnThePhone = 11,
		Other = 12,
		Performance = 13,
		PermanentAbsence = 14,
		Playing = 15,
		Presentation = 16,
		Shopping = 17,
		Sleeping = 18,
		Spectator = 19,
		Steering = 20,
		Travel = 21,
		TV = 22,
		Unknown = 23,
		Vacation = 24,
		Working = 25,
		Worship = 26
	};
	PresenceActivity(Type type, const std::string &description);
	Type getType() const;
	int setType(Type type);
	// The text of <rpid:other>, or the note of the activity for the other types.
	std::string getDescription() const;
	int setDescription(const std::string &description);

private:
	Type mType;
	std::string mDescription;
};

class PresenceNote : public Object {
public:
	PresenceNote(const std::string &content, const std::string &lang);
	std::string getContent() const;
	int setContent(const std::string &content);
	// "" when the note has no language.
	std::string getLang() const;
	int setLang(const std::string &lang);

private:
	std::string mContent;
	std::string mLang;
};

// One PIDF <tuple>.
class PresenceService : public Object {
public:
	// An empty id gets a generated one.
	PresenceService(const std::string &id, PresenceBasicStatus status, const std::string &contact);
	std::string getId() const;
	PresenceBasicStatus getBasicStatus() const;
	int setBasicStatus(PresenceBasicStatus status);
	std::string getContact() const;
	int setContact(const std::string &contact);
	unsigned int getNbNotes() const;
	// Null when out of range.
	std::shared_ptr<PresenceNote> getNthNote(unsigned int index) const;
	int addNote(const std::shared_ptr<PresenceNote> &note);
	int clearNotes();

private:
	std::string mId;
	PresenceBasicStatus mStatus;
	std::string mContact;
	std::list<std::shared_ptr<PresenceNote>> mNotes;
};

class PresenceModel : public Object {
public:
	PresenceModel();
	// A deep copy: changing the copy leaves this model unchanged.
	std::shared_ptr<PresenceModel> clone() const;
	// The first service's status; Closed when there is no service.
	PresenceBasicStatus getBasicStatus() const;
	// Creates the first service when there is none.
	int setBasicStatus(PresenceBasicStatus status);
	// The first activity, or null.
	std::shared_ptr<PresenceActivity> getActivity() const;
	// Replaces every activity with this one.
	int setActivity(PresenceActivity::Type type, const std::string &description);
	unsigned int getNbActivities() const;
	std::shared_ptr<PresenceActivity> getNthActivity(unsigned int index) const;
	int addActivity(const std::shared_ptr<PresenceActivity> &activity);
	int clearActivities();
	// The first note in that language (person notes first, then the services' notes); lang "" = the first note.
	std::shared_ptr<PresenceNote> getNote(const std::string &lang) const;
	// Adds a person note.
	int addNote(const std::string &content, const std::string &lang);
	// Removes the person notes and the services' notes.
	int clearNotes();
	unsigned int getNbServices() const;
	// Null when out of range.
	std::shared_ptr<PresenceService> getNthService(unsigned int index) const;
	int addService(const std::shared_ptr<PresenceService> &service);
	// The first service's contact; setting it creates the first service when there is none.
	std::string getContact() const;
	int setContact(const std::string &contact);
	// The document's timestamp: the first one it carried, else when the model was made.
	time_t getTimestamp() const;
	// PIDF text for this entity (a SIP URI).
	std::string toPidf(const std::string &entity) const;
	// Null when the text is not a PIDF document.
	static std::shared_ptr<PresenceModel> fromPidf(const std::string &xml);

private:
	std::list<std::shared_ptr<PresenceService>> mServices;
	std::list<std::shared_ptr<PresenceActivity>> mActivities;
	std::list<std::shared_ptr<PresenceNote>> mNotes;
	time_t mTimestamp;
};

} // namespace tessaron
