/*
 * Runs contact searches on one engine search object and files what they find. search() first
 * removes the remote sources that the settings rule out, then starts an asynchronous engine
 * search. The engine answers through the callbacks, which pass the results on as signals. The
 * final results also update the address look-ups and the cached LDAP list. mLastSourceFlags links
 * the two halves: search() stores it and onSearchResultsReceived() reads it to decide whether
 * directory problems matter.
 */
#include "MagicSearchModel.hpp"

#include <QDebug>

#include <tessaron/address.hh>
#include <tessaron/friend-list.hh>
#include <tessaron/friend.hh>
#include <tessaron/ldap.hh>

#include "model/core/CoreModel.hpp"
#include "model/friend/FriendsManager.hpp"
#include "model/setting/SettingsModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"

namespace {
constexpr int LdapServers = static_cast<int>(TessaronEnums::MagicSearchSource::LdapServers);
constexpr int RemoteCardDAV = static_cast<int>(TessaronEnums::MagicSearchSource::RemoteCardDAV);
} // namespace

MagicSearchModel::MagicSearchModel(const std::shared_ptr<tessaron::MagicSearch> &search, QObject *parent) :
    ::Listener<tessaron::MagicSearch, tessaron::MagicSearchListener>(search, parent) {
	mustBeInTessaronThread(getClassName());
}

MagicSearchModel::~MagicSearchModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
}

void MagicSearchModel::search(QString filter,
                              int sourceFlags,
                              TessaronEnums::MagicSearchAggregation aggregation,
                              int maxResults,
                              tessaron::MagicSearch::Order order) {
	mLastSearch = filter;
	// The limit and the order are set before the search is launched below, so that they apply to
	// it.
	setMaxResults(maxResults);
	if (mMonitor) mMonitor->setOrder(order);
	auto settings = SettingsModel::getInstance();
	// Without settings the minimum is 0, which never makes a typed filter too short.
	const int minCharacters = settings ? settings->getCardDAVMinCharResearch() : 0;
	if (filter.isEmpty() || filter == QLatin1String("*")) {
		if ((sourceFlags & LdapServers) && !(settings && settings->getSyncLdapContacts())) sourceFlags &= ~LdapServers;
		// "*" counts as no text rather than as one character: with a minimum of 1, "*" drops the
		// remote address books while "a" keeps them.
		if ((sourceFlags & RemoteCardDAV) && minCharacters >= 1) sourceFlags &= ~RemoteCardDAV;
	} else if ((sourceFlags & RemoteCardDAV) && filter.size() < minCharacters) {
		sourceFlags &= ~RemoteCardDAV;
	}
	qInfo().noquote() << log().arg(QStringLiteral("Searching ") + filter + QStringLiteral(" from ") +
	                               QString::number(sourceFlags) + QStringLiteral(" with limit ") +
	                               QString::number(maxResults));
	// Stored after the trimming, so that a directory left out of this search is not reported as a
	// problem when the results arrive.
	mLastSourceFlags = sourceFlags;
	if (!mMonitor) return;
	// The engine's aggregation has the same values.
	mMonitor->getContactsListAsync(filter == QLatin1String("*") ? std::string() : Utils::appStringToCoreString(filter),
	                               std::string(), sourceFlags,
	                               static_cast<tessaron::MagicSearch::Aggregation>(aggregation));
}

int MagicSearchModel::getMaxResults() const {
	return mMonitor && mMonitor->getLimitedSearch() ? mMonitor->getSearchLimit() : -1;
}

// Emits only on a real change. Going from a limit of 20 to 0 lifts the limit and announces 0,
// while getMaxResults() then returns -1; a further call with -1 does nothing.
void MagicSearchModel::setMaxResults(int maxResults) {
	if (!mMonitor) return;
	if (maxResults < 1) {
		if (!mMonitor->getLimitedSearch()) return;
		mMonitor->setLimitedSearch(false);
	} else {
		if (mMonitor->getLimitedSearch() && mMonitor->getSearchLimit() == maxResults) return;
		mMonitor->setLimitedSearch(true);
		mMonitor->setSearchLimit(maxResults);
	}
	emit maxResultsChanged(maxResults);
}

void MagicSearchModel::onSearchResultsReceived(const std::shared_ptr<tessaron::MagicSearch> &magicSearch) {
	const auto results = magicSearch->getLastSearch();
	qInfo().noquote() << log().arg(
	    QStringLiteral("SDK send callback: onSearchResultsReceived : %1 results.").arg(results.size()));
	const auto appList = ToolModel::getAppFriendList();
	const auto ldapList = ToolModel::getLdapFriendList();
	QList<QPair<QString, QString>> problems;
	if (const auto core = CoreModel::engineCore(); core && (mLastSourceFlags & LdapServers))
		for (const auto &directory : core->getRemoteContactDirectories())
			if (directory->getType() == tessaron::RemoteContactDirectory::Type::Ldap && directory->enabled() &&
			    !directory->getServerProblem().empty())
				problems.append({Utils::coreStringToAppString(directory->getServerUrl()),
				                 Utils::coreStringToAppString(directory->getServerProblem())});
	// Emitted even when the list is empty, which tells listeners that this search met no directory
	// problem.
	emit directoryProblemsFound(problems);
	// Directly connected listeners run here, before the loop below has updated the look-ups and
	// the LDAP list.
	emit searchResultsReceived(results);
	auto friendsManager = FriendsManager::getInstance();
	for (const auto &result : results) {
		const auto contact = result->getFriend();
		// A result can come without a contact; there is then nothing to remember.
		if (!contact) continue;
		if (const auto address = contact->getAddress()) {
			qDebug().noquote() << log().arg(QStringLiteral("friend exists, append to unknown map"));
			friendsManager->appendUnknownFriend(address, contact);
			// The address now has a known contact, so its entry among the other addresses is
			// dropped.
			const QString key = FriendsManager::getKey(address);
			if (friendsManager->isInOtherAddresses(key)) friendsManager->removeOtherAddress(key);
		}
		if (result->hasSourceFlag(tessaron::MagicSearch::Source::LdapServers)) {
			const auto list = contact->getFriendList();
			// A contact that already belongs to the application's own list is not copied into the
			// LDAP cache.
			if (list && list->getDisplayName() == "app_friends") continue;
			updateFriendListWithFriend(contact, ldapList);
		}
	}
}

// Only passes the results on; the look-ups and the LDAP list wait for onSearchResultsReceived().
void MagicSearchModel::onLocalResultsReceived(const std::shared_ptr<tessaron::MagicSearch> &magicSearch) {
	emit localResultsReceived(magicSearch->getLastSearch());
}

void MagicSearchModel::onMoreResultsAvailable(const std::shared_ptr<tessaron::MagicSearch> &magicSearch,
                                              tessaron::MagicSearch::Source source) {}

void MagicSearchModel::updateFriendListWithFriend(const std::shared_ptr<tessaron::Friend> &contact,
                                                  std::shared_ptr<tessaron::FriendList> list) {
	mustBeInTessaronThread(QStringLiteral("[MagicSearchModel]: void MagicSearchModel::updateFriendListWithFriend()"));
	// A contact already in the list is left as it is, which also avoids a second announcement.
	if (!list || ToolModel::friendIsInFriendList(list, contact)) return;
	// The cache list only takes contacts as its own (they are never pushed to a server).
	const auto replace = [&](const std::shared_ptr<tessaron::Friend> &old) {
		list->removeFriend(old);
		list->addLocalFriend(contact);
	};
	// Addresses are tried before phone numbers and the first match ends the search, so one call
	// replaces at most one entry. A replacement does not emit friendCreated.
	for (const auto &address : contact->getAddresses()) {
		if (auto old = list->findFriendByAddress(address)) {
			replace(old);
			return;
		}
	}
	for (const auto &number : contact->getPhoneNumbers()) {
		if (auto old = list->findFriendByPhoneNumber(number)) {
			replace(old);
			return;
		}
	}
	qInfo().noquote() << QStringLiteral("[MagicSearchModel]: Adding Friend:") << contact.get();
	// Added before the signal, so that its listeners find the contact in the list.
	list->addLocalFriend(contact);
	if (auto coreModel = CoreModel::getInstance()) emit coreModel->friendCreated(contact);
}
