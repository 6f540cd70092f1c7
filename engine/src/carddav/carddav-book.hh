// One CardDAV address book seen from the engine: the collection found from the URL the user gave (the book
// itself, or a principal or home from which the first book is taken), its synchronisation both ways, and its
// server-side search. A CardDAV friend list has one (FriendList::Impl::book); a CardDAV directory makes one
// for each search. Engine thread.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <tessaron/friend-list.hh>

#include "carddav/carddav-session.hh"
#include "carddav/webdav.hh"
#include "friends/remote-book.hh"
#include "friends/vcard-codec.hh"

namespace tessaron {

class CardDavBook : public RemoteBook, public std::enable_shared_from_this<CardDavBook> {
public:
	// The address book of a friend list, at the list's URI.
	CardDavBook(Core::Impl &core, const std::shared_ptr<FriendList> &list);
	// An address book at a fixed URL, searched only.
	CardDavBook(Core::Impl &core, const std::string &url);

	void synchronize() override;
	void changed(const std::shared_ptr<Friend> &contact) override;
	void removed(const std::string &href, const std::string &etag) override;
	void search(const std::string &text, int limit, std::function<void(std::vector<VcardData>)> done) override;
	const std::string &problem() const override {
		return mProblem;
	}

private:
	struct Delete {
		std::string href, etag;
	};
	using Done = std::function<void(const std::string &error)>;

	std::string uri() const;
	void notify(FriendList::SyncStatus status, const std::string &message);
	void finish(const std::string &error);
	// Finds the collection (once per URI); error is "" when found.
	void locate(Done done);
	void locateIn(const std::string &home, Done done);
	void request(CardDavSession::Request request,
	             std::function<void(const HttpResponse &, const std::optional<webdav::Multistatus> &)> done);
	std::string describe(const HttpResponse &response) const;
	void schedulePush();
	void push(std::function<void()> next);
	void pull();
	void pullByEtags();
	using Fetched = std::function<void(std::vector<webdav::Resource> cards, const std::string &error)>;
	// The cards still to fetch and those fetched, shared by the requests of the batches rather than copied into
	// each of them.
	struct Fetching {
		std::vector<std::string> hrefs;
		size_t next = 0;
		std::vector<webdav::Resource> cards;
		Fetched done;
	};
	// Fetches the cards in batches, then gives them all to `done`.
	void fetch(std::vector<std::string> hrefs, Fetched done);
	void fetchNext(const std::shared_ptr<Fetching> &fetching);
	// Fetches these cards and applies them with the removed members; once they are kept, `reached` records where
	// the list now stands with the server (its sync token or ctag), and the synchronisation ends.
	void fetchAndApply(std::vector<std::string> hrefs,
	                   std::set<std::string> removed,
	                   std::function<void(FriendList::Impl &)> reached);
	// Brings the fetched cards in and drops the removed members; a full listing also drops what it lacks. False
	// when the list's store cannot keep them.
	bool apply(std::vector<webdav::Resource> cards, const std::set<std::string> &removed);
	using Accept = std::function<bool(const std::shared_ptr<Friend> &)>;
	// The first friend of the list (in list order) stored under that URL, "" for one never pushed, that `accept`
	// takes.
	std::shared_ptr<Friend> findByHref(const std::string &href, const Accept &accept = {}) const;
	// The URLs of the list's friends that have one.
	std::vector<std::string> hrefs() const;
	// findByHref for the many cards of one synchronisation: the friends of a list that is not stored are read once
	// into a table by URL (in list order) rather than walked for each card; a stored list is asked through its store.
	class HrefTable {
	public:
		explicit HrefTable(const CardDavBook &book);
		std::shared_ptr<Friend> find(const std::string &href) const;
		// The list gained or lost this friend of that URL.
		void added(const std::string &href, const std::shared_ptr<Friend> &contact);
		void erased(const std::string &href, const std::shared_ptr<Friend> &contact);

	private:
		const CardDavBook &mBook;
		bool mStored = true;
		std::unordered_map<std::string, std::vector<std::shared_ptr<Friend>>> mByHref;
	};

	Core::Impl &mCore;
	std::weak_ptr<FriendList> mList;
	std::string mFixedUrl;
	CardDavSession mSession;
	std::string mLocatedFor; // the URI mCollection was found from
	std::string mCollection; // absolute URL ending with "/"
	bool mSyncCollection = false;
	std::string mProblem;
	bool mSyncing = false;
	bool mSyncAgain = false;
	bool mPushing = false;
	bool mPushScheduled = false;
	std::set<std::shared_ptr<Friend>> mDirty;
	std::vector<Delete> mDeletes;
	// What failed during the current push: tried again at the next one.
	std::set<std::shared_ptr<Friend>> mFailed;
	std::vector<Delete> mFailedDeletes;
};

} // namespace tessaron
