/*
 * Keeps a friend list and a CardDAV collection in step, and searches a collection on the server. A
 * synchronisation runs as a chain of asynchronous steps: the collection is located, local
 * deletions and edits are pushed one by one, the server's changes are listed, the cards that
 * differ are fetched in batches and applied, and finish() reports the result. Local edits made
 * between synchronisations gather in mDirty and mDeletes and are pushed from a queued event. The
 * callbacks hold the book weakly, so its destruction ends the chain. The list's sync token or ctag
 * is moved forward after the fetched cards are applied, so a failed run leaves it where it was.
 */
#include "carddav/carddav-book.hh"

#include <tessaron/friend.hh>

#include <algorithm>

#include "friends/friend-impl.hh"
#include "friends/friend-list-impl.hh"
#include "friends/vcard-impl.hh"
#include "logging/log.hh"
#include "net/url.hh"
#include "util/strings.hh"
#include "util/uuid.hh"

namespace tessaron {

namespace {
// Caps how many cards one REPORT asks for; see fetchNext().
constexpr size_t kMultigetBatch = 50;
// Added by request() to the WebDAV queries; PUT and DELETE go straight to mSession and bring their
// own headers.
const char *const kXml = "Content-Type: application/xml; charset=utf-8";
const char *const kNotStored = "the contacts cannot be stored";

bool isHttpUrl(const std::string &address) {
	const std::string scheme = url::scheme(address);
	return scheme == "http" || scheme == "https";
}

// Both the joining of resource names and the comparison of a listed address with mCollection
// depend on this one form. An empty address becomes "/".
std::string withSlash(std::string address) {
	if (address.empty() || address.back() != '/') address += '/';
	return address;
}

// The resource name of a card: its UID without the "urn:uuid:" form, made safe for a path.
std::string resourceName(const std::string &uid) {
	// "urn:uuid:" is 9 characters long, so "urn:uuid:12ab" gives "12ab.vcf", the same name as the
	// plain UID "12ab".
	const std::string bare = strings::startsWithNoCase(uid, "urn:uuid:") ? uid.substr(9) : uid;
	return url::encode(bare) + ".vcf";
}
} // namespace

CardDavBook::CardDavBook(Core::Impl &core, const std::shared_ptr<FriendList> &list) :
    mCore(core), mList(list), mSession(core) {}

// mList stays empty here, so the methods that lock it find no list; searching needs just the URL.
CardDavBook::CardDavBook(Core::Impl &core, const std::string &url) : mCore(core), mFixedUrl(url), mSession(core) {}

std::string CardDavBook::uri() const {
	// The list's URI is read afresh at each call, which is how locate() notices that the user
	// changed it. With the list gone the result is "", which locate() refuses as not being an HTTP
	// URL.
	if (!mFixedUrl.empty()) return mFixedUrl;
	auto list = mList.lock();
	return list ? list->getUri() : "";
}

void CardDavBook::notify(FriendList::SyncStatus status, const std::string &message) {
	auto list = mList.lock();
	if (!list) return;
	// Listeners hear of it from iterate(), after what is already queued.
	mCore.events.push([list, status, message] {
		FriendList::Impl::notify(*list, [&](const std::shared_ptr<FriendListListener> &listener) {
			listener->onSyncStatusChanged(list, status, message);
		});
	});
}

// Calls made during a run collapse into one further run: three of them set mSyncAgain once, and
// finish() starts a single synchronisation. Since mSyncing is cleared in finish() alone, a new
// path through the chain has to end there too, or later calls would do no more than set the flag.
void CardDavBook::synchronize() {
	if (mSyncing) {
		mSyncAgain = true;
		return;
	}
	mSyncing = true;
	notify(FriendList::SyncStatus::Started, "");
	std::weak_ptr<CardDavBook> weak = shared_from_this();
	locate([weak](const std::string &error) {
		auto self = weak.lock();
		if (!self) return;
		if (!error.empty()) return self->finish(error);
		// Pushing comes before pulling because apply() overwrites local cards with the server's
		// and drops their pending changes; in the other order a local edit could be lost before it
		// was sent.
		self->push([weak] {
			if (auto self = weak.lock()) self->pull();
		});
	});
}

// Ends a synchronisation; an empty error means success, and clears the problem left by an earlier
// run.
void CardDavBook::finish(const std::string &error) {
	mSyncing = false;
	mProblem = error;
	auto list = mList.lock();
	if (!error.empty()) {
		log::warning("carddav", "synchronisation of " + log::redactUrl(uri()) + " failed: " + error);
		notify(FriendList::SyncStatus::Failure, error);
	} else {
		const size_t count = list ? list->impl().count() : 0;
		log::message("carddav", log::redactUrl(uri()) + " synchronised: " + std::to_string(count) + " contacts");
		notify(FriendList::SyncStatus::Successful, std::to_string(count) + " contacts");
	}
	// mSyncing is already false at this point; otherwise synchronize() would merely set mSyncAgain
	// again and return.
	if (mSyncAgain) {
		mSyncAgain = false;
		synchronize();
	}
}

// Picks the most telling reason: the session's own explanation of a 401 first, then an oversized
// answer, then status 0, which stands for no HTTP answer at all.
std::string CardDavBook::describe(const HttpResponse &response) const {
	if (response.status == 401 && !mSession.authProblem().empty()) return mSession.authProblem();
	if (response.tooLarge) return "answer too large: " + response.error;
	if (response.status == 0) return "the server cannot be reached: " + response.error;
	return response.describe();
}

void CardDavBook::request(CardDavSession::Request request,
                          std::function<void(const HttpResponse &, const std::optional<webdav::Multistatus> &)> done) {
	request.headers.push_back(kXml);
	std::weak_ptr<CardDavBook> weak = shared_from_this();
	mSession.send(std::move(request), [weak, done](const HttpResponse &response) {
		// Because an answer for a destroyed book is dropped here, the callbacks given to request()
		// use their locked self without testing it.
		if (!weak.lock()) return;
		std::optional<webdav::Multistatus> answer;
		// Just a 207 is parsed. With another status, even 200, the answer stays empty and the
		// callers treat the request as failed.
		if (response.status == 207) answer = webdav::parseMultistatus(response.body);
		done(response, answer);
	});
}

// Tries up to three places: the address itself, then the address-book home it names, then the home
// named by its principal. When the collection is already known or the URL is unusable, done runs
// before this method returns; otherwise it runs from a later answer.
void CardDavBook::locate(Done done) {
	const std::string address = uri();
	if (!mCollection.empty() && mLocatedFor == address) return done("");
	if (!isHttpUrl(address)) return done("the address book has no http:// or https:// URL");
	if (mLocatedFor != address) {
		// Another server or book: what was known of the previous one is no use.
		mCollection.clear();
		// An empty mLocatedFor means a first search by this object, not a change of address, so
		// the ctag and token the list already holds stay in use. After a real change they would
		// describe another collection, and the next pull could wrongly find nothing new.
		if (auto list = mList.lock(); list && !mLocatedFor.empty()) {
			list->impl().ctag.clear();
			list->impl().syncToken.clear();
			list->impl().storeList();
		}
	}
	std::weak_ptr<CardDavBook> weak = shared_from_this();
	// Depth "0" asks about the address alone; locateIn() uses "1" to see the members of the home
	// as well.
	request({"PROPFIND", address, "0", webdav::discoveryRequest(), {}},
	        [weak, address, done](const HttpResponse &response, const auto &answer) {
		        auto self = weak.lock();
		        if (!answer || answer->resources.empty())
			        return done(answer ? "the server describes nothing at " + log::redactUrl(address)
			                           : self->describe(response));
		        const auto &found = answer->resources.front();
		        if (found.addressBook) {
			        self->mCollection = withSlash(address);
			        self->mLocatedFor = address;
			        // Decides later whether pull() can ask for changes by sync token or has to
			        // compare entity tags.
			        self->mSyncCollection = found.syncCollection;
			        return done("");
		        }
		        // With the home known at once, the request to the principal is spared. The address
		        // in the answer may be relative, so it is resolved against the URL that was asked.
		        if (!found.addressBookHome.empty())
			        return self->locateIn(webdav::resolve(address, found.addressBookHome), done);
		        if (found.principal.empty()) return done("no address book at " + log::redactUrl(address));
		        const std::string principal = webdav::resolve(address, found.principal);
		        self->request(
		            {"PROPFIND", principal, "0", webdav::discoveryRequest(), {}},
		            [weak, principal, done](const HttpResponse &response, const auto &answer) {
			            auto self = weak.lock();
			            if (!answer || answer->resources.empty() || answer->resources.front().addressBookHome.empty())
				            return done(answer ? "no address-book home for " + log::redactUrl(principal)
				                               : self->describe(response));
			            // Resolved against the principal, not the user's address, since this
			            // answer came from there.
			            self->locateIn(webdav::resolve(principal, answer->resources.front().addressBookHome), done);
		            });
	        });
}

void CardDavBook::locateIn(const std::string &home, Done done) {
	std::weak_ptr<CardDavBook> weak = shared_from_this();
	const std::string address = uri();
	request({"PROPFIND", home, "1", webdav::discoveryRequest(), {}},
	        [weak, home, address, done](const HttpResponse &response, const auto &answer) {
		        auto self = weak.lock();
		        if (!answer) return done(self->describe(response));
		        // The first address book in the server's order is taken. The home may list itself
		        // and other kinds of collection, which are passed over.
		        for (const auto &resource : answer->resources) {
			        if (!resource.addressBook) continue;
			        self->mCollection = withSlash(webdav::resolve(home, resource.href));
			        self->mLocatedFor = address;
			        self->mSyncCollection = resource.syncCollection;
			        log::message("carddav", "address book of " + log::redactUrl(address) + ": " +
			                                    log::redactUrl(self->mCollection));
			        return done("");
		        }
		        done("no address book in " + log::redactUrl(home));
	        });
}

// ---- local changes

void CardDavBook::changed(const std::shared_ptr<Friend> &contact) {
	// As a set, mDirty holds a contact once: five edits before the push lead to one PUT with the
	// latest content.
	mDirty.insert(contact);
	schedulePush();
}

void CardDavBook::removed(const std::string &href, const std::string &etag) {
	// The address and entity tag are all a DELETE needs, so the friend itself is not kept.
	mDeletes.push_back({href, etag});
	schedulePush();
}

// Pushes from the event queue rather than at once, so a burst of changes made in one go shares a
// single push.
void CardDavBook::schedulePush() {
	if (mPushScheduled) return;
	mPushScheduled = true;
	std::weak_ptr<CardDavBook> weak = shared_from_this();
	mCore.events.push([weak] {
		auto self = weak.lock();
		if (!self) return;
		// Cleared before the work starts, so that a change arriving from now on can queue another
		// event. A push already running picks up new entries by itself, as it looks at the queues
		// again after each request.
		self->mPushScheduled = false;
		// A synchronisation pushes first anyway.
		if (self->mSyncing || self->mPushing) return;
		self->locate([weak](const std::string &error) {
			auto self = weak.lock();
			if (!self) return;
			// Nothing has been taken from mDirty or mDeletes yet, so the changes remain pending.
			if (!error.empty()) {
				log::warning("carddav", "local changes of " + log::redactUrl(self->uri()) +
				                            " wait for the next synchronisation: " + error);
				return;
			}
			self->push([] {});
		});
	});
}

// Sends one change and calls itself again from the answer until nothing is left, then calls next.
// Deletions go first, then friends without a URL, then changed ones. mCollection must have been
// located beforehand, as the addresses of new cards are built from it.
void CardDavBook::push(std::function<void()> next) {
	auto list = mList.lock();
	if (!list || mPushing) return next();
	// One change at a time; what fails stays pending for the next synchronisation.
	std::weak_ptr<CardDavBook> weak = shared_from_this();
	// mPushing has to be cleared before the next step, because push() returns at once while it is
	// set.
	auto again = [weak, next] {
		if (auto self = weak.lock()) {
			self->mPushing = false;
			self->push(next);
		}
	};
	if (!mDeletes.empty()) {
		const Delete change = mDeletes.front();
		// Taken off the queue before sending, so the next step cannot send it twice; a failure
		// puts it in mFailedDeletes instead.
		mDeletes.erase(mDeletes.begin());
		mPushing = true;
		std::list<std::string> headers;
		// With an entity tag the server deletes the card only if it is still the version known
		// here, and answers 412 otherwise. Without one the deletion is unconditional.
		if (!change.etag.empty()) headers.push_back("If-Match: " + change.etag);
		mSession.send({"DELETE", change.href, "", "", headers}, [weak, change, again](const HttpResponse &response) {
			auto self = weak.lock();
			if (!self) return;
			// A 412 drops the deletion, and a 404 counts as done since the card is already gone.
			// Other failures are kept for a later push.
			if (response.status == 412)
				log::message("carddav", "card " + log::redactUrl(change.href) +
				                            " changed on the server: kept there, deletion dropped");
			else if (!response.ok() && response.status != 404) {
				log::warning("carddav",
				             "deletion of " + log::redactUrl(change.href) + " failed: " + self->describe(response));
				self->mFailedDeletes.push_back(change);
			}
			again();
		});
		return;
	}
	// New friends (never on the server), then the changed ones.
	std::shared_ptr<Friend> contact =
	    findByHref("", [this](const std::shared_ptr<Friend> &candidate) { return !mFailed.count(candidate); });
	// New friends are recognised by their empty URL, leaving out those in mFailed; without that
	// filter a refused creation would be found again at once and the push would not end. Changed
	// friends that have since left the list are discarded here.
	while (!contact && !mDirty.empty()) {
		auto candidate = *mDirty.begin();
		mDirty.erase(mDirty.begin());
		if (candidate->getFriendList() == list) contact = candidate;
	}
	if (!contact) {
		// What failed is tried again at the next synchronisation.
		mDeletes = std::move(mFailedDeletes);
		mFailedDeletes.clear();
		for (const auto &failed : mFailed)
			if (!failed->impl().vcard->impl().url.empty()) mDirty.insert(failed);
		mFailed.clear();
		return next();
	}
	auto &card = contact->impl().vcard->impl();
	const bool created = card.url.empty();
	// The UID is stored before the request, so a repeated attempt uses the same address. If the
	// first PUT arrived but its answer was lost, the second meets a 412 instead of creating a
	// duplicate.
	if (card.data.uid.empty()) {
		card.data.uid = "urn:uuid:" + uuid::generate();
		list->impl().storeFriend(*contact);
	}
	// Works on a copy: the name filled in for the server, because a vCard needs a full name, does
	// not alter the local card.
	VcardData sent = card.data;
	if (sent.fullName.empty()) sent.fullName = contact->getName();
	const std::string href = created ? mCollection + resourceName(sent.uid) : card.url;
	std::list<std::string> headers{"Content-Type: text/vcard; charset=utf-8"};
	// "If-None-Match: *" lets a creation succeed only where no card exists yet. "If-Match" lets an
	// update succeed only on the version known here, or on whatever version exists when no entity
	// tag is known.
	headers.push_back(created ? "If-None-Match: *" : "If-Match: " + (card.etag.empty() ? "*" : card.etag));
	mPushing = true;
	mSession.send({"PUT", href, "", vcard::write(sent), headers},
	              [weak, contact, href, created, again](const HttpResponse &response) {
		              auto self = weak.lock();
		              if (!self) return;
		              auto &card = contact->impl().vcard->impl();
		              auto list = self->mList.lock();
		              if (response.ok()) {
			              // From now on the friend is no longer new. Keeping the ETag lets the
			              // next listing recognise the card as unchanged; if it is empty, that
			              // listing fetches the card again.
			              card.url = href;
			              card.etag = response.header("ETag");
			              if (list && contact->getFriendList() == list) list->impl().storeFriend(*contact);
		              } else if (response.status == 412) {
			              // The server's copy wins; the pull that follows brings it in.
			              log::message("carddav", "card " + log::redactUrl(href) +
			                                          " changed on the server meanwhile: the server's copy is kept");
			              // Without a URL the friend would still count as new, and the next step
			              // would send the same PUT again.
			              if (created) card.url = href;
			              // An empty tag cannot match the server's, so a listing that names this
			              // card will have it fetched.
			              card.etag.clear();
			              if (list && contact->getFriendList() == list) list->impl().storeFriend(*contact);
		              } else {
			              log::warning("carddav", (created ? "creation of " : "update of ") + log::redactUrl(href) +
			                                          " failed: " + self->describe(response));
			              // Keeps the contact out of the rest of this push; it is put back when
			              // the push ends.
			              self->mFailed.insert(contact);
		              }
		              again();
	              });
}

// ---- server changes

std::shared_ptr<Friend> CardDavBook::findByHref(const std::string &href, const Accept &accept) const {
	auto list = mList.lock();
	if (!list) return nullptr;
	auto &impl = list->impl();
	std::shared_ptr<Friend> found;
	// Returns true to go on walking and false to stop at the match. The URL is compared here for
	// friends reached through the store too.
	const auto take = [&](const std::shared_ptr<Friend> &contact) {
		if (contact->impl().vcard->impl().url != href || (accept && !accept(contact))) return true;
		found = contact;
		return false;
	};
	if (!impl.stored()) {
		impl.forEach(take);
		return found;
	}
	// A stored list is asked for the matching rows, so its other friends need not be loaded.
	for (const int64_t row : impl.store->idsByHref(impl.id, href))
		if (auto contact = impl.byId(row); contact && !take(contact)) break;
	return found;
}

CardDavBook::HrefTable::HrefTable(const CardDavBook &book) : mBook(book) {
	auto list = book.mList.lock();
	// A missing list counts as stored, which sends find() to findByHref(), and that returns null.
	mStored = !list || list->impl().stored();
	if (mStored) return;
	for (const auto &contact : list->impl().friends)
		mByHref[contact->impl().vcard->impl().url].push_back(contact);
}

std::shared_ptr<Friend> CardDavBook::HrefTable::find(const std::string &href) const {
	if (mStored) return mBook.findByHref(href);
	const auto found = mByHref.find(href);
	// The front is the first friend in list order, the same one findByHref() would give. The
	// vector can be empty after erased().
	return found == mByHref.end() || found->second.empty() ? nullptr : found->second.front();
}

void CardDavBook::HrefTable::added(const std::string &href, const std::shared_ptr<Friend> &contact) {
	if (!mStored) mByHref[href].push_back(contact);
}

void CardDavBook::HrefTable::erased(const std::string &href, const std::shared_ptr<Friend> &contact) {
	if (mStored) return;
	auto &friends = mByHref[href];
	// Another friend with the same URL moves up and is found from then on.
	friends.erase(std::remove(friends.begin(), friends.end(), contact), friends.end());
}

// Friends without a URL are left out on purpose: the pulls treat a URL missing from a full listing
// as deleted on the server, which must not hit contacts still waiting to be uploaded.
std::vector<std::string> CardDavBook::hrefs() const {
	auto list = mList.lock();
	if (!list) return {};
	auto &impl = list->impl();
	if (impl.stored()) return impl.store->hrefs(impl.id);
	std::vector<std::string> found;
	for (const auto &contact : impl.friends)
		if (!contact->impl().vcard->impl().url.empty()) found.push_back(contact->impl().vcard->impl().url);
	return found;
}

void CardDavBook::pull() {
	auto list = mList.lock();
	if (!list) return finish("the address book was removed");
	if (!mSyncCollection) return pullByEtags();
	const std::string token = list->impl().syncToken;
	std::weak_ptr<CardDavBook> weak = shared_from_this();
	request({"REPORT", mCollection, "", webdav::syncCollectionRequest(token), {}},
	        [weak, token](const HttpResponse &response, const auto &answer) {
		        auto self = weak.lock();
		        auto list = self->mList.lock();
		        if (!list) return self->finish("the address book was removed");
		        if (!answer) {
			        // A token the server no longer knows: everything again from the start.
			        if (!token.empty() && (response.status == 403 || response.status == 409)) {
				        log::message("carddav", "sync token of " + log::redactUrl(self->mCollection) +
				                                    " refused: full synchronisation");
				        // With the token cleared, pull() asks for everything. A second refusal
				        // then ends in finish(), as the token is empty, so this cannot loop.
				        list->impl().syncToken.clear();
				        return self->pull();
			        }
			        return self->finish(self->describe(response));
		        }
		        std::vector<std::string> wanted;
		        std::set<std::string> removed, listed;
		        const HrefTable table(*self);
		        for (const auto &resource : answer->resources) {
			        const std::string href = webdav::resolve(self->mCollection, resource.href);
			        // The collection may list itself, with or without the final slash; it is not a
			        // card.
			        if (href.empty() || withSlash(href) == self->mCollection) continue;
			        // In a sync-collection report, status 404 marks a member deleted since the
			        // token was issued.
			        if (resource.status == 404) {
				        removed.insert(href);
				        continue;
			        }
			        listed.insert(href);
			        auto local = table.find(href);
			        // A local tag "a1" against "a1" needs no fetch, which also spares the cards
			        // just pushed; "a1" against "a2" does. Two empty tags prove nothing, so the
			        // card is fetched.
			        if (!local || local->impl().vcard->impl().etag != resource.etag || resource.etag.empty())
				        wanted.push_back(href);
		        }
		        // A first listing names every member: local cards it lacks are gone from the server.
		        if (token.empty())
			        for (const auto &href : self->hrefs())
				        if (!listed.count(href)) removed.insert(href);
		        // Handed on rather than stored now: if the fetch fails, the old token makes the
		        // server report the same changes next time.
		        const std::string newToken = answer->syncToken;
		        self->fetchAndApply(wanted, removed, [newToken](FriendList::Impl &list) { list.syncToken = newToken; });
	        });
}

void CardDavBook::pullByEtags() {
	std::weak_ptr<CardDavBook> weak = shared_from_this();
	// The ctag says whether anything changed at all; then the entity tags say what.
	request({"PROPFIND", mCollection, "0", webdav::discoveryRequest(), {}}, [weak](const HttpResponse &response,
	                                                                               const auto &answer) {
		auto self = weak.lock();
		auto list = self->mList.lock();
		if (!list) return self->finish("the address book was removed");
		if (!answer || answer->resources.empty()) return self->finish(self->describe(response));
		const std::string ctag = answer->resources.front().ctag;
		// An equal ctag ends the synchronisation without a listing. An empty one tells nothing, so
		// the listing is made.
		if (!ctag.empty() && ctag == list->impl().ctag) return self->finish("");
		self->request({"PROPFIND", self->mCollection, "1", webdav::etagsRequest(), {}},
		              [weak, ctag](const HttpResponse &response, const auto &answer) {
			              auto self = weak.lock();
			              auto list = self->mList.lock();
			              if (!list) return self->finish("the address book was removed");
			              if (!answer) return self->finish(self->describe(response));
			              std::vector<std::string> wanted;
			              std::set<std::string> listed, removed;
			              const HrefTable table(*self);
			              for (const auto &resource : answer->resources) {
				              const std::string href = webdav::resolve(self->mCollection, resource.href);
				              if (href.empty() || withSlash(href) == self->mCollection || resource.status != 200)
					              continue;
				              listed.insert(href);
				              auto local = table.find(href);
				              if (!local || local->impl().vcard->impl().etag != resource.etag || resource.etag.empty())
					              wanted.push_back(href);
			              }
			              for (const auto &href : self->hrefs())
				              if (!listed.count(href)) removed.insert(href);
			              // This ctag was read before the listing. A change on the server between
			              // the two requests gives it a newer ctag, so the next synchronisation
			              // lists again instead of missing it.
			              self->fetchAndApply(wanted, removed, [ctag](FriendList::Impl &list) { list.ctag = ctag; });
		              });
	});
}

void CardDavBook::fetchAndApply(std::vector<std::string> hrefs,
                                std::set<std::string> removed,
                                std::function<void(FriendList::Impl &)> reached) {
	std::weak_ptr<CardDavBook> weak = shared_from_this();
	fetch(std::move(hrefs), [weak, removed = std::move(removed), reached = std::move(reached)](
	                            std::vector<webdav::Resource> cards, const std::string &error) {
		auto self = weak.lock();
		if (!self) return;
		if (!error.empty()) return self->finish(error);
		if (!self->apply(std::move(cards), removed)) return self->finish(kNotStored);
		// Must follow apply(): recording the new position first would skip cards that were then
		// not kept.
		if (auto list = self->mList.lock()) {
			reached(list->impl());
			list->impl().storeList();
		}
		self->finish("");
	});
}

void CardDavBook::fetch(std::vector<std::string> hrefs, Fetched done) {
	auto fetching = std::make_shared<Fetching>();
	fetching->hrefs = std::move(hrefs);
	fetching->done = std::move(done);
	fetchNext(fetching);
}

// For 120 addresses the batches are 50, 50 and 20, with next going 0, 50, 100, 120; the fourth
// call hands over the cards. With no addresses done is called at once, without a request.
void CardDavBook::fetchNext(const std::shared_ptr<Fetching> &fetching) {
	const auto &hrefs = fetching->hrefs;
	if (fetching->next == hrefs.size()) return fetching->done(std::move(fetching->cards), "");
	const size_t end = std::min(hrefs.size(), fetching->next + kMultigetBatch);
	std::vector<std::string> batch;
	for (size_t i = fetching->next; i < end; ++i)
		batch.push_back(webdav::path(hrefs[i]));
	// Moved before sending, because the answer's callback continues from here.
	fetching->next = end;
	std::weak_ptr<CardDavBook> weak = shared_from_this();
	request({"REPORT", mCollection, "1", webdav::multigetRequest(batch), {}},
	        [weak, fetching](const HttpResponse &response, const auto &answer) {
		        auto self = weak.lock();
		        // One failed batch gives up the whole fetch, including the cards of earlier
		        // batches, so no partial result is applied.
		        if (!answer) return fetching->done({}, self->describe(response));
		        for (const auto &resource : answer->resources)
			        if (resource.status == 200 && !resource.addressData.empty()) fetching->cards.push_back(resource);
		        self->fetchNext(fetching);
	        });
}

bool CardDavBook::apply(std::vector<webdav::Resource> cards, const std::set<std::string> &removed) {
	auto list = mList.lock();
	// With no list there is nothing that failed to be stored; the caller checks for the list again
	// before recording its position.
	if (!list) return true;
	// In the order of their addresses, whatever order the server answered in.
	std::sort(cards.begin(), cards.end(), [](const auto &a, const auto &b) { return a.href < b.href; });
	auto &impl = list->impl();
	// One write to the disk for the whole synchronisation, not one per card.
	return impl.batch([&] {
		// Built anew rather than taken over from the listing, since the list may have changed
		// while the cards were being fetched.
		HrefTable table(*this);
		for (const auto &href : removed) {
			auto local = table.find(href);
			if (!local) continue;
			// A pending edit goes with the card, so the next push does not try to send a contact
			// the server has dropped.
			mDirty.erase(local);
			impl.erase(local);
			table.erased(href, local);
			FriendList::Impl::notify(*list, [&](const std::shared_ptr<FriendListListener> &listener) {
				listener->onContactDeleted(list, local);
			});
		}
		for (const auto &resource : cards) {
			const std::string href = webdav::resolve(mCollection, resource.href);
			auto card = vcard::parse(resource.addressData);
			if (!card) {
				log::warning("carddav", "card " + log::redactUrl(href) + " cannot be read; skipped");
				// One unreadable card does not stop the others from being applied.
				continue;
			}
			if (auto local = table.find(href)) {
				// Captures the contact as it was before replaceCard() overwrites it, so that
				// listeners receive both states.
				auto old = Friend::Impl::create(local->impl().data(), local->impl().hasVcard);
				old->impl().vcard->impl().url = href;
				old->impl().vcard->impl().etag = local->impl().vcard->impl().etag;
				// The server's copy replaces a local change that could not be pushed.
				mDirty.erase(local);
				local->impl().replaceCard(std::move(*card), href, resource.etag);
				impl.storeFriend(*local);
				FriendList::Impl::notify(*list, [&](const std::shared_ptr<FriendListListener> &listener) {
					listener->onContactUpdated(list, local, old);
				});
				continue;
			}
			auto contact = Friend::Impl::create(std::move(*card), true);
			// Set before the friend joins the list: with an empty URL, push() would take it for a
			// new contact and upload it again.
			contact->impl().vcard->impl().url = href;
			contact->impl().vcard->impl().etag = resource.etag;
			if (!impl.append(contact)) continue;
			// In a list that is not stored, a second card with the same address then updates this
			// friend instead of adding a twin.
			table.added(href, contact);
			FriendList::Impl::notify(*list, [&](const std::shared_ptr<FriendListListener> &listener) {
				listener->onContactCreated(list, contact);
			});
		}
	});
}

// ---- server-side search

void CardDavBook::search(const std::string &text, int limit, std::function<void(std::vector<VcardData>)> done) {
	std::weak_ptr<CardDavBook> weak = shared_from_this();
	locate([weak, text, limit, done](const std::string &error) {
		auto self = weak.lock();
		if (!self) return;
		if (!error.empty()) {
			log::warning("carddav", "search in " + log::redactUrl(self->uri()) + " failed: " + error);
			// The callback has no error argument, so problem() is how a caller tells a failed
			// search from one without matches.
			self->mProblem = error;
			return done({});
		}
		self->request({"REPORT", self->mCollection, "1", webdav::queryRequest(text, limit), {}},
		              [weak, done](const HttpResponse &response, const auto &answer) {
			              auto self = weak.lock();
			              if (!self) return;
			              std::vector<VcardData> cards;
			              if (!answer) {
				              self->mProblem = self->describe(response);
				              log::warning("carddav", "search in " + log::redactUrl(self->mCollection) +
				                                          " failed: " + self->mProblem);
				              return done(cards);
			              }
			              // Clears an earlier failure, so an empty result now means that nothing
			              // was found.
			              self->mProblem.clear();
			              for (const auto &resource : answer->resources)
				              if (auto card = vcard::parse(resource.addressData)) cards.push_back(std::move(*card));
			              done(std::move(cards));
		              });
	});
}

} // namespace tessaron
