// Scheduled meetings: the record of one meeting (stored per account in tessaron.db), its participants, and the
// scheduler that allocates it on the account's conference server, updates or cancels it and sends the
// invitations by chat as iCalendar (text/calendar) messages.
#pragma once

#include <ctime>
#include <list>
#include <memory>
#include <string>

#include "conference.hh"
#include "enums.hh"
#include "object.hh"

namespace tessaron {

class Account;
class Address;
class ConferenceSchedulerListener;
class Content;
class Core;

class ParticipantInfo : public Object {
public:
	explicit ParticipantInfo(const std::shared_ptr<const Address> &address);
	~ParticipantInfo() override;
	std::shared_ptr<ParticipantInfo> clone() const;
	std::shared_ptr<const Address> getAddress() const;
	// Unknown until set.
	Participant::Role getRole() const;
	void setRole(Participant::Role role);
	std::string getCcmpUri() const;

private:
	std::shared_ptr<const Address> mAddress;
	Participant::Role mRole = Participant::Role::Unknown;
};

class ConferenceInfo : public Object {
public:
	enum class State { New = 0, Updated = 1, Cancelled = 2 };

	// An empty record: state New, no start.
	ConferenceInfo();
	// The meeting a text/calendar content describes; null when it cannot be read.
	static std::shared_ptr<ConferenceInfo> createFromIcalendarContent(const std::shared_ptr<const Content> &content);
	~ConferenceInfo() override;
	std::shared_ptr<ConferenceInfo> clone() const;

	// Null when none.
	std::shared_ptr<const Address> getOrganizer() const;
	void setOrganizer(const std::shared_ptr<const Address> &organizer);
	// In the order they were given.
	std::list<std::shared_ptr<ParticipantInfo>> getParticipantInfos() const;
	void setParticipantInfos(const std::list<std::shared_ptr<ParticipantInfo>> &participantInfos);
	// Replaces the entry of the same address (weak comparison), else appends.
	void addParticipant(const std::shared_ptr<const ParticipantInfo> &participantInfo);
	void removeParticipant(const std::shared_ptr<const Address> &address);
	// The meeting's own address; null until the conference server allocated it.
	std::shared_ptr<const Address> getUri() const;
	// Seconds since the epoch; -1: no start.
	time_t getDateTime() const;
	void setDateTime(time_t start);
	// Minutes.
	int getDuration() const;
	void setDuration(int minutes);
	std::string getSubject() const;
	void setSubject(const std::string &subject);
	std::string getDescription() const;
	void setDescription(const std::string &description);
	State getState() const;
	Conference::SecurityLevel getSecurityLevel() const;
	void setSecurityLevel(Conference::SecurityLevel level);
	bool getCapability(StreamType type) const;
	void setCapability(StreamType type, bool enabled);
	// The record as an iCalendar request (or cancellation, when cancelled): one VEVENT.
	std::string getIcalendarString() const;
	// The identifier invitations carry; "" until the record is stored or received.
	std::string getIcsUid() const;
	unsigned int getIcsSequence() const;

	struct Impl;
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

class ConferenceScheduler : public Object, public Listenable<ConferenceSchedulerListener> {
public:
	enum class State { Idle = 0, Error = 1, AllocationPending = 2, Ready = 3, Updating = 4 };

	struct Impl;
	explicit ConferenceScheduler(std::unique_ptr<Impl> impl);
	~ConferenceScheduler() override;
	Impl &impl() const;

	std::shared_ptr<Core> getCore() const;
	std::shared_ptr<Account> getAccount() const;
	void setAccount(const std::shared_ptr<Account> &account);
	State getState() const;
	// The record as stored after the last Ready, or the one given to setInfo; null before.
	std::shared_ptr<const ConferenceInfo> getInfo() const;
	// A record without address is allocated on the account's audio-video conference factory
	// (AllocationPending, then Ready with the record stored in state New, or Error); a record with an address
	// is updated (Updating, then Ready in state Updated with the next sequence). States come from later
	// iterate() calls, never from this one.
	void setInfo(const std::shared_ptr<ConferenceInfo> &info);
	// Updating, then Ready with the record kept in state Cancelled.
	void cancelConference(const std::shared_ptr<ConferenceInfo> &info);
	// One chat message per participant (never the organizer) carrying the record as text/calendar; the
	// listeners hear onInvitationsSent once every message has a final state.
	void sendInvitations(const std::shared_ptr<ConferenceParams> &params);

private:
	std::unique_ptr<Impl> mImpl;
};

class ConferenceSchedulerListener : public Listener {
public:
	virtual void onStateChanged(const std::shared_ptr<ConferenceScheduler> &scheduler,
	                            ConferenceScheduler::State state) {}
	virtual void onInvitationsSent(const std::shared_ptr<ConferenceScheduler> &scheduler,
	                               const std::list<std::shared_ptr<Address>> &failedInvitations) {}
};

// The meeting operations of a core (engine thread), kept beside the meeting classes so that the core's and the
// account's interfaces stay as they are.
namespace meetings {
// A scheduler for the account (null: the default account).
std::shared_ptr<ConferenceScheduler> createConferenceScheduler(const std::shared_ptr<Core> &core,
                                                               const std::shared_ptr<Account> &account);
// The stored meeting whose address weakEquals uri, else null.
std::shared_ptr<ConferenceInfo> findConferenceInformationFromUri(const std::shared_ptr<Core> &core,
                                                                 const std::shared_ptr<const Address> &uri);
// The meetings of every account, in the order they were stored.
std::list<std::shared_ptr<ConferenceInfo>> getConferenceInformationList(const std::shared_ptr<Core> &core);
// The meetings stored for the account's identity (scheduled there or received), in the order they were stored.
std::list<std::shared_ptr<ConferenceInfo>> getConferenceInformationList(const std::shared_ptr<Account> &account);
// Removes the stored record; the account's listeners hear the new list.
void deleteConferenceInformation(const std::shared_ptr<Core> &core, const std::shared_ptr<ConferenceInfo> &info);
} // namespace meetings

} // namespace tessaron
