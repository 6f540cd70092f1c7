// The engine-thread side of one contact search: starts the engine's search with the sources the settings allow
// (no remote address book for a filter shorter than "min_characters", no LDAP directory for all contacts unless
// LDAP contacts are synchronised), re-emits its results, remembers the contacts found for the address look-ups
// (FriendsManager) and keeps the LDAP results in the list "ldap_friends". Each contact list, each call and the
// application core own one over a search of their own. Engine thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <list>
#include <memory>

#include <tessaron/magic-search.hh>

#include "model/listener/Listener.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"

namespace tessaron {
class Friend;
class FriendList;
} // namespace tessaron

class MagicSearchModel : public ::Listener<tessaron::MagicSearch, tessaron::MagicSearchListener>,
                         public tessaron::MagicSearchListener,
                         public AbstractObject {
	Q_OBJECT
public:
	MagicSearchModel(const std::shared_ptr<tessaron::MagicSearch> &search, QObject *parent = nullptr);
	~MagicSearchModel() override;

	// `filter` empty or "*" asks for every contact; results come back with searchResultsReceived, in that order. A
	// maximum below 1 searches without limit.
	void search(QString filter,
	            int sourceFlags,
	            TessaronEnums::MagicSearchAggregation aggregation,
	            int maxResults,
	            tessaron::MagicSearch::Order order = tessaron::MagicSearch::Order::Relevance);
	// The limit of the engine search, -1 when it is not limited.
	int getMaxResults() const;
	void setMaxResults(int maxResults);
	// Puts the contact in the list in place of the one with its address or phone number; a contact new to the
	// list is announced (CoreModel::friendCreated).
	static void updateFriendListWithFriend(const std::shared_ptr<tessaron::Friend> &contact,
	                                       std::shared_ptr<tessaron::FriendList> list);

	// The filter of the last search, as given.
	QString mLastSearch;
	// The sources the last search asked.
	int mLastSourceFlags = 0;

	// ---- engine callbacks
	void onSearchResultsReceived(const std::shared_ptr<tessaron::MagicSearch> &magicSearch) override;
	void onLocalResultsReceived(const std::shared_ptr<tessaron::MagicSearch> &magicSearch) override;
	void onMoreResultsAvailable(const std::shared_ptr<tessaron::MagicSearch> &magicSearch,
	                            tessaron::MagicSearch::Source source) override;

	DECLARE_ABSTRACT_OBJECT(MagicSearchModel)

signals:
	void maxResultsChanged(int maxResults);
	// Before the results: each LDAP directory the search asked that did not answer, its server and why.
	void directoryProblemsFound(const QList<QPair<QString, QString>> &problems);
	void searchResultsReceived(const std::list<std::shared_ptr<tessaron::SearchResult>> &results);
	// Before the results of a search that waits for a directory or an address book: those of the local sources.
	void localResultsReceived(const std::list<std::shared_ptr<tessaron::SearchResult>> &results);
};
