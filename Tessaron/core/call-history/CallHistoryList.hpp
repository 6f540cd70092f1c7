// The default account's call history, newest first (row 0), read from the engine's store a page at a time: the first
// page (as many rows as the views need) when it is made, when the filter or the default account changes and when
// asked, the next page after the oldest row on request, one row in front for each call of the account that ends (no
// more rows than were read: the oldest go), and the rows of removed entries taken out. The filter goes to the store: a
// text held by the peer's address or by the name of a contact of the peer, or one peer's exact address. GUI thread; the
// engine reads run in the engine thread. The application holds one without filter, which the views without filter
// share; a view with a filter reads its own.
#pragma once

#include <QHash>
#include <QMutex>
#include <QSharedPointer>
#include <list>
#include <memory>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class CallHistoryCore;
class CoreModel;
namespace tessaron {
class Address;
class CallLog;
} // namespace tessaron

class CallHistoryList : public ListProxy, public AbstractObject {
	Q_OBJECT
public:
	// The logs one read asks the store for, and the first read without a view.
	static constexpr int PageSize = 100;

	// A list of `filter` (see setFilter), its first page on the way.
	static QSharedPointer<CallHistoryList> create(const QString &filter = QString(), bool exactAddress = false);
	explicit CallHistoryList(QObject *parent = nullptr);
	~CallHistoryList() override;
	void setSelf(QSharedPointer<CallHistoryList> me);

	// The rows are read again for this filter: an empty text (or "*") is every entry, unless `exactAddress`, where
	// the text is one peer's address and nothing else matches.
	void setFilter(const QString &text, bool exactAddress);
	// The next page, after the oldest row; nothing while a read is under way or when the store has no more.
	void loadMore();
	// The store may hold older entries of the filter than the rows.
	bool haveMore() const;
	// `view` shows the first `rows` rows, and 0 none: the rows past those the views need go (read again with the next
	// page), unless a read is under way. A view destroyed needs none.
	void keepRows(const QObject *view, int rows);

	// The engine clears the default account's logs.
	void removeAllEntries();
	// The engine deletes every log between the default account and exactly `address`. An empty address removes
	// nothing.
	void removeEntriesWithFilter(const QString &address);
	void remove(const int &row);

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

	DECLARE_ABSTRACT_OBJECT(CallHistoryList)

signals:
	// The first page is read again (announced first by listAboutToBeReset when `signalReset`).
	void lUpdate(bool signalReset = true);
	void lRemoveEntriesForAddress(QString address);
	void lRemoveAllEntries();
	void listAboutToBeReset();
	// A page was read, from the first one on.
	void pageLoaded();

private:
	// What the store is asked: the filter, and the read it belongs to (a newer read drops an older one's rows).
	struct Query {
		QString text;
		bool exactAddress = false;
		int generation = 0;
	};
	struct Page {
		QList<QSharedPointer<CallHistoryCore>> entries;
		// The oldest log read, the next page starts below it.
		std::shared_ptr<tessaron::CallLog> last;
		bool more = false;
	};
	// Engine thread: the logs of the query after `after`, at most `count`, as rows.
	static Page readPage(const Query &query, const std::shared_ptr<tessaron::CallLog> &after, int count);
	// Engine thread: the filter of the store for a text, the peers of the contacts named so among them.
	static void
	storeFilter(const Query &query, std::string &filter, std::list<std::shared_ptr<const tessaron::Address>> &peers);
	void loadFirstPage();
	// A page read comes in: the first page of a query replaces the rows, a later one follows them.
	void takePage(const Page &page, bool first, int asked);
	// The most rows a view needs; without a view, a page.
	int rowsNeeded() const;
	// Engine thread: a log of the account was stored; the newest logs not listed come in at their places.
	void addNewest();
	// A new read of the query: the rows of the reads under way are dropped when they come.
	Query nextGeneration();
	// A program left open all day ends many calls: the rows stay as many as were read, the oldest going (read again
	// with the next page).
	void keepToRowsRead();
	// The row's entry goes when the engine has deleted its log.
	void connectEntry(CallHistoryCore *entry);
	// Rows whose log another list removed go; a removal of many logs reads the first page again.
	void onLogRemoved(const std::shared_ptr<tessaron::CallLog> &log);
	// The row of the log's entry, -1 without one.
	int rowOf(const std::shared_ptr<tessaron::CallLog> &log) const;

	QSharedPointer<SafeConnection<CallHistoryList, CoreModel>> mModelConnection;
	// Written in the GUI thread; read there, and under the lock in the engine thread.
	Query mQuery;
	QMutex mQueryLock;
	std::shared_ptr<tessaron::CallLog> mLast;
	bool mHaveMore = false;
	bool mLoading = false;
	int mRowsRead = 0;
	// The rows each view sharing the list needs.
	QHash<const QObject *, int> mRowsShown;
};
