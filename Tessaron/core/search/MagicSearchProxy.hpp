// The contact search model of every contact picker and of the contacts page: over a MagicSearchList (its own, or
// its parent proxy's so that one search feeds every section of a view), it sorts the contacts (saved messages
// first, stored and directory contacts before suggestions, then by name, the name equal to the search first) and
// filters them by category, by the SIP domain of an account and, optionally, minus the contacts another proxy
// shows; it then shows the first `maxDisplayItems` of them, and the list widens its window of the search when they
// are more than it holds. Created by QML; GUI thread.
#pragma once

#include <QPointer>
#include <QSharedPointer>

#include "core/proxy/LimitProxy.hpp"
#include "core/proxy/SortFilterProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"

class FriendGui;
class MagicSearchList;

class MagicSearchProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/friend/FriendGui.hpp")
	// QML names the filters with their enumeration: MagicSearchProxy.FilteringTypes.App.
	Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
	Q_PROPERTY(QString searchText READ getSearchText WRITE setSearchText NOTIFY searchTextChanged)
	Q_PROPERTY(int sourceFlags READ getSourceFlags WRITE setSourceFlags NOTIFY sourceFlagsChanged)
	Q_PROPERTY(TessaronEnums::MagicSearchAggregation aggregationFlag READ getAggregationFlag WRITE setAggregationFlag
	               NOTIFY aggregationFlagChanged)
	Q_PROPERTY(int maxResults READ getMaxResults WRITE setMaxResults NOTIFY maxResultsChanged)
	Q_PROPERTY(bool showMe READ getShowMe WRITE setShowMe NOTIFY showMeChanged)
	Q_PROPERTY(MagicSearchProxy *parentProxy READ getParentProxy WRITE setParentProxy NOTIFY parentProxyChanged)
	Q_PROPERTY(MagicSearchProxy *hideListProxy READ getHideListProxy WRITE setHideListProxy NOTIFY hideListProxyChanged)
	Q_PROPERTY(QString filterAccountAddress READ getFilterAccountAddress WRITE setFilterAccountAddress NOTIFY
	               filterAccountAddressChanged)
	// Why the LDAP directories the last search asked could not answer, one line each (its list's own).
	Q_PROPERTY(QStringList directoryProblems READ getDirectoryProblems NOTIFY directoryProblemsChanged)

public:
	enum class FilteringTypes { None = 0, Favorites = 1, App = 2, Ldap = 4, CardDAV = 8, Other = 16 };
	Q_ENUM(FilteringTypes)

	// The sorting and filtering stage over the list (a child of the list).
	class SortFilterList : public SortFilterProxy {
	public:
		SortFilterList(QAbstractItemModel *list, Qt::SortOrder order);
		bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
		bool lessThan(const QModelIndex &sourceLeft, const QModelIndex &sourceRight) const override;

		QPointer<MagicSearchProxy> mHideListProxy;
		QString mFilterAccountDomain;
	};

	explicit MagicSearchProxy(QObject *parent = nullptr);
	~MagicSearchProxy() override;

	QString getSearchText() const;
	void setSearchText(const QString &text);
	int getSourceFlags() const;
	void setSourceFlags(int flags);
	TessaronEnums::MagicSearchAggregation getAggregationFlag() const;
	void setAggregationFlag(TessaronEnums::MagicSearchAggregation flag);
	int getMaxResults() const;
	void setMaxResults(int maxResults);
	bool getShowMe() const;
	QStringList getDirectoryProblems() const;
	void setShowMe(bool showMe);
	MagicSearchProxy *getParentProxy() const;
	// Shares the parent's list; a proxy without a list is ignored.
	Q_INVOKABLE void setParentProxy(MagicSearchProxy *proxy);
	MagicSearchProxy *getHideListProxy() const;
	void setHideListProxy(MagicSearchProxy *proxy);
	QString getFilterAccountAddress() const;
	void setFilterAccountAddress(const QString &address);

	// The row (in the sorted and filtered rows, whatever the display limit) of the contact that has exactly
	// this address or number; -1 when it is not shown.
	Q_INVOKABLE int findFriendIndexByAddress(const QString &address) const;
	// A new handle on the listed contact with that address (filters aside); null when none.
	Q_INVOKABLE FriendGui *findFriendByAddress(const QString &address);
	// The contact's row, the display limit raised to show it.
	Q_INVOKABLE int loadUntil(const QString &address);
	// Shows more rows, and asks the list for a wider window when its rows would not fill them.
	void displayMore() override;
	// Rows not shown yet, in the list or beyond its window.
	bool getHaveMore() const override;

	QSharedPointer<MagicSearchList> getList() const;
	void setList(QSharedPointer<MagicSearchList> list);
	// The domain of a SIP address: after the first "@", up to ":", ";" or ">"; empty without "@".
	static QString extractSipDomain(const QString &address);

	DECLARE_ABSTRACT_OBJECT(MagicSearchProxy)

signals:
	void searchTextChanged();
	void sourceFlagsChanged(int sourceFlags);
	void aggregationFlagChanged(TessaronEnums::MagicSearchAggregation aggregationFlag);
	void maxResultsChanged(int maxResults);
	void showMeChanged(bool showMe);
	// Searches again with the current values, even an empty text.
	void forceUpdate();
	void localFriendCreated(int index);
	void parentProxyChanged();
	void hideListProxyChanged();
	void filterAccountAddressChanged();
	void initialized();
	void resultsProcessed();
	void directoryProblemsChanged();

private:
	SortFilterList *getSortFilterList() const;
	void restart();
	// The list's window may not hold every row of this view yet.
	bool windowCutsRows() const;
	// The list's window holds fewer of this view's rows than it shows: it is widened.
	void fillWindow();

	QPointer<MagicSearchProxy> mParentProxy;
	QString mSearchText;
	QString mFilterAccountAddress;
	QSharedPointer<MagicSearchList> mList;
	QList<QMetaObject::Connection> mHideListConnections;
};
