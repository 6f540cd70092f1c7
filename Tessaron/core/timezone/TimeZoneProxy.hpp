// The time zones a meeting form offers, in the order of its own TimeZoneList, with the row of a zone (the
// system's by default). Created by QML.
#pragma once

#include <QSharedPointer>

#include "core/proxy/LimitProxy.hpp"

class TimeZoneList;
class TimeZoneModel;

class TimeZoneProxy : public LimitProxy {
	Q_OBJECT
	Q_PROPERTY(int defaultIndex READ getIndex CONSTANT)
public:
	explicit TimeZoneProxy(QObject *parent = nullptr);

	// The row of the zone's line (the system zone's for null); -1 while the list is empty.
	Q_INVOKABLE int getIndex(TimeZoneModel *model = nullptr) const;

private:
	class SortFilterList;
	QSharedPointer<TimeZoneList> mList;
};
