// The call history as a view shows it: the application's one CallHistoryList in the engine's order (newest
// first), filtered by a text in the name or the address, or by one peer's exact address (filter type Address),
// with the removals of the list. Created by QML.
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

	DECLARE_ABSTRACT_OBJECT(CallHistoryProxy)

signals:
	void listAboutToBeReset();

private:
	class SortFilterList;
	QSharedPointer<CallHistoryList> mHistoryList;
};
