// The meetings of the core's accounts: loaded from tessaron.db when the core starts, stored when a scheduler
// makes them Ready, created or changed by the invitations chat messages bring, removed on request. The
// records handed out are the same objects while the core runs.
#pragma once

#include <list>
#include <memory>
#include <string>

#include <tessaron/conference-info.hh>

#include "core/core-impl.hh"

namespace tessaron {

class MeetingsService : public CoreService {
public:
	explicit MeetingsService(Core::Impl &core) : mCore(core) {}

	bool start(std::string &error) override;
	void stop() override;

	// Every record, in storing order; those of one identity (URI-only).
	const std::list<std::shared_ptr<ConferenceInfo>> &all() const {
		return mInfos;
	}
	std::list<std::shared_ptr<ConferenceInfo>> of(const std::string &identity) const;
	std::shared_ptr<ConferenceInfo> findByUri(const std::shared_ptr<const Address> &uri) const;
	// Stores the values of info as the identity's record of its UID (a new one when it has none); returns the
	// kept record, or null (logged) when it cannot be written. The account's listeners hear the new list.
	std::shared_ptr<ConferenceInfo> store(const std::string &identity, const ConferenceInfo &info);
	void remove(const std::shared_ptr<ConferenceInfo> &info);
	// A text/calendar content the identity received from sender (as the server delivered it): creates its record,
	// or updates or cancels it when the sender is the record's organizer and the content's sequence is higher,
	// then tells the core's and the account's listeners. A content whose ORGANIZER is not the sender, and anything
	// else, is logged and ignored.
	void
	received(const std::string &identity, const std::shared_ptr<const Address> &sender, const std::string &calendar);

private:
	std::shared_ptr<ConferenceInfo> find(const std::string &identity, const std::string &uid) const;
	bool write(ConferenceInfo::Impl &record);
	void tellAccount(const std::string &identity);

	Core::Impl &mCore;
	std::list<std::shared_ptr<ConferenceInfo>> mInfos;
};

} // namespace tessaron
