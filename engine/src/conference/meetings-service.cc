/*
 * Keeps the meetings of the accounts in memory and in the main database. start() loads them into
 * mInfos, which the lookups then search without touching the database. Changes go through store()
 * and remove(), which write the database first and change the list only if that worked, then queue
 * the news for the account. received() checks a calendar text from a peer before it passes the
 * meeting to store(). A meeting is known by its account identity and calendar UID together, and a
 * row id of 0 means not stored.
 */
#include "conference/meetings-service.hh"

#include <tessaron/account.hh>
#include <tessaron/address.hh>

#include "account/account-impl.hh"
#include "account/account-service.hh"
#include "conference/icalendar.hh"
#include "conference/meeting-info-impl.hh"
#include "logging/log.hh"
#include "sip/address-impl.hh"
#include "storage/database.hh"
#include "util/uuid.hh"

#include <algorithm>

namespace tessaron {

namespace {
using Record = ConferenceInfo::Impl;
} // namespace

bool MeetingsService::start(std::string &error) {
	mInfos.clear();
	// Running without a database is no failure: the list stays empty, and store() will refuse
	// meetings.
	if (!mCore.mainDb) return true;
	Database &db = *mCore.mainDb;
	Statement rows(db,
	               "SELECT id, account_identity, ics_uid, ics_sequence, uri, organizer, subject, description, "
	               "start_time, duration_min, state, security_level, capabilities FROM conference_info ORDER BY id");
	while (rows.step()) {
		auto info = std::make_shared<ConferenceInfo>();
		auto &impl = info->impl();
		impl.id = rows.int64(0);
		impl.accountIdentity = rows.text(1);
		impl.icsUid = rows.text(2);
		impl.icsSequence = static_cast<unsigned int>(rows.int64(3));
		impl.uri = Record::addressOf(rows.text(4));
		impl.organizer = Record::addressOf(rows.text(5));
		impl.subject = rows.text(6);
		impl.description = rows.text(7);
		impl.start = static_cast<time_t>(rows.int64(8));
		impl.duration = rows.integer(9);
		// State, security level and role are stored as their enum numbers, so reordering those
		// enums would change the meaning of rows already written.
		impl.state = static_cast<ConferenceInfo::State>(rows.integer(10));
		impl.security = static_cast<Conference::SecurityLevel>(rows.integer(11));
		impl.capabilities = static_cast<unsigned int>(rows.int64(12));
		mInfos.push_back(info);
	}
	// Prepared once and used for every meeting: reset() must come before the next id is bound.
	Statement participants(db, "SELECT address, role FROM conference_info_participant WHERE conference_info_id = ? "
	                           "ORDER BY position");
	for (const auto &info : mInfos) {
		participants.reset();
		participants.bind(1, info->impl().id);
		while (participants.step()) {
			auto participant = std::make_shared<ParticipantInfo>(Record::addressOf(participants.text(0)));
			// A stored address that no longer parses is skipped, so that every participant in the
			// list has an address; write() relies on it.
			if (!participant->getAddress()) continue;
			participant->setRole(static_cast<Participant::Role>(participants.integer(1)));
			info->impl().participants.push_back(participant);
		}
	}
	return true;
}

void MeetingsService::stop() {
	mInfos.clear();
}

// The identity is compared as text, so it must be written just as tellAccount() has it, with
// asStringUriOnly().
std::list<std::shared_ptr<ConferenceInfo>> MeetingsService::of(const std::string &identity) const {
	std::list<std::shared_ptr<ConferenceInfo>> found;
	for (const auto &info : mInfos)
		if (info->impl().accountIdentity == identity) found.push_back(info);
	return found;
}

// Searches the meetings of all accounts and returns the first match, in list order.
std::shared_ptr<ConferenceInfo> MeetingsService::findByUri(const std::shared_ptr<const Address> &uri) const {
	if (!uri) return nullptr;
	for (const auto &info : mInfos)
		if (info->impl().uri && info->impl().uri->weakEqual(uri)) return info;
	return nullptr;
}

// The same UID may be kept once for each identity: two accounts invited to one meeting have
// separate records.
std::shared_ptr<ConferenceInfo> MeetingsService::find(const std::string &identity, const std::string &uid) const {
	for (const auto &info : mInfos)
		if (info->impl().accountIdentity == identity && info->impl().icsUid == uid) return info;
	return nullptr;
}

// The meeting and its participants are written in one transaction. record.id is set only after the
// commit, so a new record whose write fails still counts as not stored.
bool MeetingsService::write(ConferenceInfo::Impl &record) {
	if (!mCore.mainDb) return false;
	Database &db = *mCore.mainDb;
	Database::Transaction transaction(db);
	// Both statements number their values 1 to 12 alike, so the binds below serve either; only the
	// update has a 13th, the row id. A column added to one must be added to the other at the same
	// number.
	Statement upsert(db, record.id
	                         ? "UPDATE conference_info SET account_identity = ?1, ics_uid = ?2, ics_sequence = ?3, "
	                           "uri = ?4, organizer = ?5, subject = ?6, description = ?7, start_time = ?8, "
	                           "duration_min = ?9, state = ?10, security_level = ?11, capabilities = ?12 WHERE id = ?13"
	                         : "INSERT INTO conference_info (account_identity, ics_uid, ics_sequence, uri, organizer, "
	                           "subject, description, start_time, duration_min, state, security_level, capabilities) "
	                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
	upsert.bind(1, record.accountIdentity).bind(2, record.icsUid).bind(3, static_cast<int64_t>(record.icsSequence));
	bindText(upsert, 4, uriOf(record.uri));
	bindText(upsert, 5, record.organizer ? record.organizer->asString() : "");
	upsert.bind(6, record.subject).bind(7, record.description).bind(8, static_cast<int64_t>(record.start));
	upsert.bind(9, record.duration).bind(10, static_cast<int>(record.state));
	upsert.bind(11, static_cast<int>(record.security)).bind(12, static_cast<int64_t>(record.capabilities));
	if (record.id) upsert.bind(13, record.id);
	if (!upsert.run()) return false;
	// Read before the participants are inserted, as each of those inserts would change the last
	// id.
	const int64_t id = record.id ? record.id : db.lastInsertId();
	// The participants are replaced as a whole, which covers additions, removals and a new order
	// without comparing lists.
	Statement clear(db, "DELETE FROM conference_info_participant WHERE conference_info_id = ?");
	clear.bind(1, id);
	if (!clear.run()) return false;
	Statement add(db, "INSERT INTO conference_info_participant (conference_info_id, position, address, role) "
	                  "VALUES (?, ?, ?, ?)");
	// Counts from 0 in list order; start() sorts by it to give the same order back.
	int position = 0;
	for (const auto &participant : record.participants) {
		add.reset();
		add.bind(1, id).bind(2, position++).bind(3, participant->getAddress()->asString());
		add.bind(4, static_cast<int>(participant->getRole()));
		if (!add.run()) return false;
	}
	if (!transaction.commit()) return false;
	record.id = id;
	return true;
}

std::shared_ptr<ConferenceInfo> MeetingsService::store(const std::string &identity, const ConferenceInfo &info) {
	// Works on a clone, so the caller's object gets neither the generated UID nor the row id.
	auto values = info.clone();
	auto &impl = values->impl();
	if (impl.icsUid.empty()) impl.icsUid = uuid::generate();
	impl.accountIdentity = identity;
	auto kept = find(identity, impl.icsUid);
	// Overrides the id that came with the clone: it may belong to another identity's row, and only
	// the lookup by identity and UID decides between update and insert.
	impl.id = kept ? kept->impl().id : 0;
	if (!write(impl)) {
		log::error("conference", "the meeting " + impl.icsUid + " cannot be stored: " +
		                             (mCore.mainDb ? mCore.mainDb->lastError() : "no database"));
		return nullptr;
	}
	if (kept) {
		// The known object is updated in place and not replaced, so those who hold a pointer to it
		// see the new values.
		kept->impl().copyValues(impl);
	} else {
		kept = values;
		mInfos.push_back(kept);
	}
	tellAccount(identity);
	return kept;
}

void MeetingsService::remove(const std::shared_ptr<ConferenceInfo> &info) {
	if (!info || !info->impl().id) return;
	const int64_t id = info->impl().id;
	// Found by id and not by pointer, since info may be a clone of the kept object.
	const auto kept =
	    std::find_if(mInfos.begin(), mInfos.end(), [id](const auto &known) { return known->impl().id == id; });
	if (kept == mInfos.end()) return;
	if (mCore.mainDb) {
		Statement drop(*mCore.mainDb, "DELETE FROM conference_info WHERE id = ?");
		drop.bind(1, id);
		// If the row cannot be deleted the meeting also stays in the list; otherwise it would be
		// gone now and back after the next start().
		if (!drop.run()) {
			log::error("conference", "the meeting " + info->impl().icsUid + " cannot be removed");
			return;
		}
	}
	const std::string identity = info->impl().accountIdentity;
	(*kept)->impl().id = 0;
	// When info is a clone it has an id of its own to clear; 0 then marks both objects as not
	// stored.
	info->impl().id = 0;
	mInfos.erase(kept);
	tellAccount(identity);
}

void MeetingsService::received(const std::string &identity,
                               const std::shared_ptr<const Address> &sender,
                               const std::string &calendar) {
	icalendar::Event event;
	if (!icalendar::parse(calendar, event)) return;
	const auto known = find(identity, event.uid);
	// A meeting is changed or cancelled by its organizer only, each change newer than the last.
	if (known) {
		const auto &organizer = known->impl().organizer;
		// Compared with the organizer already stored, not the one the new text names. A stored
		// meeting without an organizer cannot be changed this way at all.
		if (!organizer || !sender || !organizer->weakEqual(sender)) {
			log::warning("conference", "a change of the meeting " + event.uid + " from " +
			                               (sender ? sender->asStringUriOnly() : "nobody") +
			                               ", who is not its organizer, was ignored");
			return;
		}
		// With sequence 3 stored, a text with 3 or 2 is ignored and one with 4 goes on. This also
		// stops the same invitation from being announced twice.
		if (event.sequence <= known->impl().icsSequence) {
			log::message("conference", "an invitation to " + event.uid + " that is not newer was ignored");
			return;
		}
	}
	// An invitation, update or cancellation is its organizer's own: one naming another (or none) is forged.
	const auto organizer = Address::parse(event.organizer);
	// Applies to updates as well as first invitations, so an organizer cannot hand a known meeting
	// over to someone else through an update.
	if (!organizer || !sender || !organizer->weakEqual(sender)) {
		log::warning("conference", "a meeting " + event.uid + " from " +
		                               (sender ? sender->asStringUriOnly() : "nobody") + " whose organizer is " +
		                               (organizer ? organizer->asStringUriOnly() : "nobody") + " was ignored");
		return;
	}
	ConferenceInfo values;
	values.impl().read(event);
	// Updated depends on whether the meeting is known here, not on its sequence: a first
	// invitation that arrives with sequence 4 is New. A cancellation of an unknown meeting is
	// stored too, as Cancelled.
	values.impl().state = event.cancel ? ConferenceInfo::State::Cancelled
	                      : known      ? ConferenceInfo::State::Updated
	                                   : ConferenceInfo::State::New;
	const auto kept = store(identity, values);
	if (!kept) return;
	log::message("conference", "meeting " + event.uid + " received for " + identity);
	// The listener gets the object kept in the list, not the temporary values.
	mCore.notifyNow([&](const auto &listener, const auto &core) { listener->onConferenceInfoReceived(core, kept); });
}

// Told from the next iterate(), also for a change an API call made.
void MeetingsService::tellAccount(const std::string &identity) {
	// identity is captured by value because the call has returned by the time this runs. The list
	// is built only then, so after two quick changes both notices carry the latest meetings.
	mCore.events.push([this, identity] {
		// Tested when the event runs, as the account service may be gone by then.
		if (!mCore.accounts) return;
		for (const auto &account : mCore.accounts->accounts()) {
			const auto own = account->getParams()->getIdentityAddress();
			if (own && own->asStringUriOnly() == identity) account->impl().tellConferenceInformation(of(identity));
		}
	});
}

} // namespace tessaron
