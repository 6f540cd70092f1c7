// The list behind every contact picker: the contacts a search found, as FriendCore rows in the engine's order,
// plus every contact created anywhere while the list lives; a removed contact takes its row away. Each list owns
// a contact search of its own (MagicSearchModel), ready once `initialized` is announced; the rows of a search stay
// until the next one's results replace them in place (rows changed, added or removed, never a reset, so that a view
// keeps its rows' items from one keystroke to the next). Without a maximum of results, the rows are a window
// of the search: its first results (the contacts of the friend lists, then the others, each by name), and more of
// them appended when a view asks (loadMore), so that a large address book is never made into objects whole; the
// favourites the window did not reach yet are rows too, outside the window. QML reaches it through
// MagicSearchProxy. GUI thread.
#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>
#include <atomic>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/thread/SafeConnection.hpp"

namespace tessaron {
class Friend;
class SearchResult;
} // namespace tessaron
class CoreModel;
class FriendCore;
class FriendGui;
class MagicSearchModel;

class MagicSearchList : public ListProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/friend/FriendGui.hpp")

public:
	enum Roles { ModelDataRole = Qt::DisplayRole, IsStoredRole = Qt::DecorationRole };

	static QSharedPointer<MagicSearchList> create();
	explicit MagicSearchList(QObject *parent = nullptr);
	~MagicSearchList() override;
	void setSelf(const QSharedPointer<MagicSearchList> &me);

	// An empty filter empties the rows and searches nothing.
	void setSearch(const QString &filter);
	QString getSearch() const;
	// The next search's parameters: a change is announced, no search starts.
	int getSourceFlags() const;
	void setSourceFlags(int flags);
	TessaronEnums::MagicSearchAggregation getAggregationFlag() const;
	void setAggregationFlag(TessaronEnums::MagicSearchAggregation flag);
	int getMaxResults() const;
	void setMaxResults(int maxResults);
	bool getShowMe() const;
	void setShowMe(bool showMe);
	// GUI thread: why the LDAP directories the last search asked could not answer, one line each.
	QStringList getDirectoryProblems() const;

	// The engine had more results than the window holds; those of the friend lists come first (then the others),
	// and the window may hold them all.
	bool isTruncated() const;
	bool hasAllListed() const;
	// Widens the window and appends the rows it gains (once at a time, after the first results).
	void loadMore();
	// The row is a favourite beyond the window: only a view of favourites alone shows it.
	bool isOutsideWindow(int row) const;

	// Replaces every row in place.
	void setResults(const QList<QSharedPointer<FriendCore>> &contacts);
	void add(QSharedPointer<FriendCore> contact);
	// The row's removal follows the contact's, its star change is announced as friendStarredChanged.
	void connectContact(FriendCore *contact);
	// The row's contact; null outside the list.
	FriendCore *contactAt(int row) const;
	// The first row one of whose addresses or numbers is exactly `address`; -1 (null) when none.
	int findFriendIndexByAddress(const QString &address) const;
	QSharedPointer<FriendCore> findFriendByAddress(const QString &address) const;

	// "$modelData": the row's FriendGui (one per contact while QML keeps it); "isStored": stored, LDAP or CardDAV
	// contact.
	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
	QHash<int, QByteArray> roleNames() const override;

	DECLARE_ABSTRACT_OBJECT(MagicSearchList)

signals:
	void
	lSearch(QString filter, int sourceFlags, TessaronEnums::MagicSearchAggregation aggregationFlag, int maxResults);
	void sourceFlagsChanged(int sourceFlags);
	void aggregationFlagChanged(TessaronEnums::MagicSearchAggregation flag);
	void maxResultsChanged(int maxResults);
	void showMeChanged(bool showMe);
	void friendCreated(int index, FriendGui *data);
	void friendStarredChanged();
	void resultsProcessed();
	void directoryProblemsChanged();
	// Results came in: the window, its truncation or the rows outside it may have changed.
	void windowChanged();
	void initialized();

private:
	using ModelConnection = SafeConnection<MagicSearchList, MagicSearchModel>;
	using CoreModelConnection = SafeConnection<MagicSearchList, CoreModel>;

	// GUI thread: the list's own search is ready.
	void setModel(const std::shared_ptr<MagicSearchModel> &model);
	// GUI thread: asks the engine thread for the search `search` of the last parameters, for the window's first
	// rows or (`more`) for its wider window.
	void requestSearch(int search, bool more);
	// GUI thread: a contact created anywhere.
	void onFriendCreated(const QSharedPointer<FriendCore> &contact);
	// Engine thread: the rows of the results are made and handed over a few at a time (the first ones at once), so
	// that a view shows its first rows early and a newer search stops the making of an older one's.
	void startBuilding(const QSharedPointer<ModelConnection> &connection,
	                   const std::list<std::shared_ptr<tessaron::SearchResult>> &results);
	void buildNext(const QSharedPointer<ModelConnection> &connection);
	// Engine thread: the favourites of the search beyond these results.
	std::vector<std::shared_ptr<tessaron::SearchResult>>
	favouritesBeyond(const std::list<std::shared_ptr<tessaron::SearchResult>> &results) const;
	// Engine thread: results as contact objects, those of the previous results kept; `outside`: favourites beyond
	// the window.
	QList<QSharedPointer<FriendCore>>
	makeContacts(std::vector<std::shared_ptr<tessaron::SearchResult>>::const_iterator from,
	             std::vector<std::shared_ptr<tessaron::SearchResult>>::const_iterator to,
	             bool outside);
	// GUI thread: rows of the search now shown; those of a wider window that are rows already are left out.
	void appendResults(const QList<QSharedPointer<FriendCore>> &contacts, bool more);
	// GUI thread: the search's last rows are shown.
	void finishResults(bool more, bool truncated, bool allListed, const QList<QSharedPointer<FriendCore>> &outside);

	int mSourceFlags = static_cast<int>(TessaronEnums::MagicSearchSource::Friends) |
	                   static_cast<int>(TessaronEnums::MagicSearchSource::LdapServers);
	TessaronEnums::MagicSearchAggregation mAggregationFlag = TessaronEnums::MagicSearchAggregation::Friend;
	QString mSearchFilter = QStringLiteral("*");
	int mMaxResults = -1;
	// Read by the results handler in the engine thread.
	std::atomic<bool> mShowMe{false};
	QStringList mDirectoryProblems;
	QWeakPointer<MagicSearchList> mSelf;
	std::shared_ptr<MagicSearchModel> mMagicSearch;
	QSharedPointer<ModelConnection> mModelConnection;
	QSharedPointer<CoreModelConnection> mCoreModelConnection;
	// GUI thread: the search whose rows are shown (each search asked for counts one), its parameters, its window
	// (the results asked of the engine), whether the engine had more, and the favourites beyond the window.
	int mSearch = 0;
	struct Parameters {
		QString filter;
		int sourceFlags = 0;
		TessaronEnums::MagicSearchAggregation aggregation = TessaronEnums::MagicSearchAggregation::Friend;
		int maxResults = -1;
	} mParameters;
	int mWindow = 0;
	bool mTruncated = false;
	bool mAllListed = true;
	bool mLoadingMore = false;
	QSet<const QObject *> mOutside;
	// Engine thread: the search last asked for, and the making of the rows of the last results: the window's
	// results, then the favourites beyond it.
	int mRequestedSearch = 0;
	struct Request {
		bool more = false;
		int window = 0; // 0: a search with a maximum of its own
		QString filter;
		int sourceFlags = 0;
		TessaronEnums::MagicSearchAggregation aggregation = TessaronEnums::MagicSearchAggregation::Friend;
	} mRequest;
	struct Building {
		int search = 0;
		Request request;
		bool truncated = false;
		bool allListed = true;
		std::vector<std::shared_ptr<tessaron::SearchResult>> results;
		size_t windowSize = 0;
		size_t next = 0;
		QList<QSharedPointer<FriendCore>> outside;
		// Counts the results made into rows: a making goes on only while its results are the last.
		int delivery = 0;
	} mBuilding;
	// Engine thread: the search of the favourites beyond a window.
	std::shared_ptr<tessaron::MagicSearch> mFavourites;
	// Engine thread: the contact objects of the last results by engine contact (and of those being made), kept until
	// the next results are made and made again only for another origin
	// (stored, source flags), or for a favourite a wider window reaches (a row already, found by another source).
	struct Made {
		std::weak_ptr<tessaron::Friend> contact;
		QSharedPointer<FriendCore> object;
		bool stored = false;
		int sourceFlags = 0;
		bool outside = false;
	};
	std::unordered_map<const tessaron::Friend *, Made> mMade;
	std::unordered_map<const tessaron::Friend *, Made> mMaking;
	// The handles given out, owned by QML: a row read again gives the same one while it lives.
	mutable QHash<const FriendCore *, QPointer<FriendGui>> mHandles;
};
