/*
 * Runs one contact search over LDAP servers and remote CardDAV address books and merges what they
 * return into a single outcome. A pending counter ties the sources together: asking a source
 * raises it, its answer lowers it, and reaching zero queues the callback. LDAP queries wait on a
 * timer first, while CardDAV books are asked straight away. The callbacks hold only weak
 * references, so the caller must keep the returned pointer until the result arrives; dropping it
 * abandons the search.
 */
#include "search/remote-search.hh"

#include <tessaron/address.hh>
#include <tessaron/friend-list.hh>
#include <tessaron/friend.hh>

#include "carddav/carddav-book.hh"
#include "friends/friend-impl.hh"
#include "friends/friend-list-impl.hh"
#include "friends/friends-service.hh"
#include "ldap/remote-directories.hh"

namespace tessaron {

namespace {
bool wants(int flags, MagicSearch::Source source) {
	return (flags & static_cast<int>(source)) != 0;
}

// Characters, not bytes, of a UTF-8 text.
int length(const std::string &text) {
	// Continuation bytes have the form 10xxxxxx and are skipped. "é" is C3 A9: C3 masks to C0 and
	// counts, A9 masks to 80 and does not, giving 1.
	int count = 0;
	for (unsigned char c : text)
		if ((c & 0xC0) != 0x80) ++count;
	return count;
}

// Addresses that fail to parse or are invalid are dropped without failing the contact; phone
// numbers are copied unchecked.
std::shared_ptr<Friend> friendOf(const ldap::Contact &contact) {
	VcardData card;
	card.fullName = contact.name;
	card.givenName = contact.givenName;
	card.familyName = contact.familyName;
	for (const auto &text : contact.sipAddresses)
		if (auto address = Address::parse(text); address && address->isValid())
			card.sipAddresses.push_back(address->asStringUriOnly());
	for (const auto &number : contact.phoneNumbers)
		card.phones.push_back({number, ""});
	return Friend::Impl::create(std::move(card), !contact.name.empty());
}
} // namespace

std::shared_ptr<RemoteSearch>
RemoteSearch::start(Core::Impl &core, const std::string &filter, int sourceFlags, int limit, Done done) {
	auto search = std::make_shared<RemoteSearch>(core);
	search->mDone = std::move(done);
	// Held until every source is asked, so that an answer given at once does not end the search early.
	search->mPending = 1;
	if (wants(sourceFlags, MagicSearch::Source::LdapServers) && core.directories)
		for (const auto &directory : core.directories->list()) {
			const auto params = directory->getLdapRemoteContactDirectory();
			if (params && params->getEnabled() && length(filter) >= params->getMinChars())
				search->askLdap(directory, filter);
		}
	if (wants(sourceFlags, MagicSearch::Source::RemoteCardDAV)) {
		if (core.friends)
			for (const auto &list : core.friends->lists())
				if (list->getType() == FriendList::Type::CardDAV && !list->getUri().empty())
					if (auto book = list->impl().book(*list)) search->askCardDav(book, filter, limit);
		// These directories have no friend list, so each gets a book of its own. A directory limit
		// of 0 falls back to the caller's: 0 with a limit of 30 asks for 30.
		if (core.directories)
			for (const auto &directory : core.directories->list())
				if (directory->getType() == RemoteContactDirectory::Type::CardDav && directory->enabled() &&
				    length(filter) >= static_cast<int>(directory->getMinCharacters()))
					search->askCardDav(std::make_shared<CardDavBook>(core, directory->getServerUrl()), filter,
					                   directory->getLimit() ? static_cast<int>(directory->getLimit()) : limit);
	}
	if (search->mPending == 1) return nullptr;
	// Gives back the count taken at the top: with two sources still out, the counter goes from 3
	// to 2.
	search->answered();
	return search;
}

RemoteSearch::RemoteSearch(Core::Impl &core) : mCore(core) {}

// Ids stay in both lists after their timer fires or their query ends, so cancel is also called
// with finished ids.
RemoteSearch::~RemoteSearch() {
	for (const auto id : mTimers)
		mCore.timers.cancel(id);
	if (mCore.directories)
		for (const auto id : mQueries)
			mCore.directories->ldap().cancel(id);
}

void RemoteSearch::askLdap(const std::shared_ptr<RemoteContactDirectory> &directory, const std::string &filter) {
	++mPending;
	LdapQuery query;
	const auto &settings = *directory->getLdapRemoteContactDirectory();
	// The password goes into a copy, leaving the directory's own settings without it.
	auto params = settings.clone();
	params->setPassword(mCore.directories->bindPassword(settings));
	query.params = params;
	query.text = filter;
	query.defaultDomain = mCore.addressContext ? mCore.addressContext().domain : "";
	query.caFile = mCore.rootCa;
	// Needs an owning shared_ptr to exist already, which is why start() asks the sources and the
	// constructor does not.
	std::weak_ptr<RemoteSearch> weak = weak_from_this();
	// Typing goes on meanwhile: the query goes once the delay has passed without a newer search.
	mTimers.push_back(mCore.timers.start(std::chrono::milliseconds(directory->getDelay()), [weak, directory, query] {
		auto self = weak.lock();
		if (!self) return;
		self->mQueries.push_back(
		    self->mCore.directories->ldap().search(query, [weak, directory](const LdapAnswer &answer) {
			    auto self = weak.lock();
			    if (!self) return;
			    // Overwritten by each answer, so it reflects the latest query. An answer with an
			    // error still counts as an answer below.
			    directory->mServerProblem = answer.error;
			    for (const auto &contact : answer.contacts)
				    self->mOutcome.friends.emplace_back(friendOf(contact), MagicSearch::Source::LdapServers);
			    if (answer.moreResults) self->mOutcome.ldapWithMore.push_back(directory);
			    self->answered();
		    }));
	}));
}

void RemoteSearch::askCardDav(const std::shared_ptr<RemoteBook> &book, const std::string &filter, int limit) {
	++mPending;
	// Keeps the book alive during the request, since start() retains no pointer to those it
	// creates.
	mBooks.push_back(book);
	std::weak_ptr<RemoteSearch> weak = weak_from_this();
	book->search(filter, limit, [weak](std::vector<VcardData> cards) {
		auto self = weak.lock();
		if (!self) return;
		for (auto &card : cards)
			self->mOutcome.friends.emplace_back(Friend::Impl::create(std::move(card), true),
			                                    MagicSearch::Source::RemoteCardDAV);
		self->answered();
	});
}

void RemoteSearch::answered() {
	if (--mPending > 0) return;
	// Delivered from iterate(), like every notification; the callback may release this object.
	std::weak_ptr<RemoteSearch> weak = weak_from_this();
	mCore.events.push([weak] {
		auto self = weak.lock();
		if (!self || !self->mDone) return;
		// Moved to a local first, so the callable does not depend on the member while it runs;
		// self keeps the object alive until the call returns.
		auto done = std::move(self->mDone);
		done(std::move(self->mOutcome));
	});
}

} // namespace tessaron
