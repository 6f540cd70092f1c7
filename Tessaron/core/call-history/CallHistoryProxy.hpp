// The call history as a view shows it, newest first: the application's list while the view has no filter, shared
// with every other view without one; a list of its own, read from the store for its filter, while the view filters by
// a text in the name or the address, or by one peer's exact address (filter type Address). The removals go to the
// list shown. The view asks for more rows as it scrolls; the list reads the store's next page before they run out,
// and keeps only the pages the rows its views show need when they become fewer. Created by QML.
#pragma once

#include <QSharedPointer>

#include "core/proxy/LimitProxy.hpp"
#include "tool/AbstractObject.hpp"

class CallHistoryList;

class CallHistoryProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT
public:
	enum class FilterType { Text = 0, Address = 1 };
	Q_ENUM(FilterType)

	explicit CallHistoryProxy(QObject *parent = nullptr);

	Q_INVOKABLE void removeAllEntries();
	Q_INVOKABLE void removeEntriesWithFilter(QString filter);
	Q_INVOKABLE void reload();
	void displayMore() override;
	// The list shown: the application's, or the one of the filter.
	CallHistoryList *getHistoryList() const;

	DECLARE_ABSTRACT_OBJECT(CallHistoryProxy)

signals:
	void listAboutToBeReset();

private:
	// The application's list without filter, a list of the filter otherwise (the previous one asked again).
	void applyFilter();
	// The rows come from `list`, through a sort-filter stage of this proxy's.
	void showList(CallHistoryList *list);
	// The list reads its next page when fewer rows than a step are left below those shown.
	void readAhead();
	// The list keeps the rows shown, and a step more.
	void keepShownRows();

	// The application's list.
	QSharedPointer<CallHistoryList> mHistoryList;
	// The list of the filter; null without filter.
	QSharedPointer<CallHistoryList> mFilteredList;
	QList<QMetaObject::Connection> mListConnections;
};
