// The call history as a view shows it: a CallHistoryList of its own, newest first, filtered by a text in the name
// or the address, or by one peer's exact address (filter type Address), with the removals of the list. The view
// asks for more rows as it scrolls; the list reads the store's next page before they run out, and keeps only the
// pages the rows shown need when they become fewer. Created by QML.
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
	CallHistoryList *getHistoryList() const;

	DECLARE_ABSTRACT_OBJECT(CallHistoryProxy)

signals:
	void listAboutToBeReset();

private:
	// The list reads its next page when fewer rows than a step are left below those shown.
	void readAhead();

	QSharedPointer<CallHistoryList> mHistoryList;
};
