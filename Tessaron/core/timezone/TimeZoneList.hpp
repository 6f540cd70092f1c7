// Every time zone of the platform's database that belongs to a territory, and the system's zone whatever it is
// (UTC on many machines), westernmost first and by country name within a whole hour of standard offset. Built once in
// the global thread pool; the zones are handed to the GUI thread, where the list and its zones live. Roles:
// "$modelData" (the row's text, "(GMT+05:00) India "), "$timeZoneModel" (the TimeZoneModel).
#pragma once

#include <QSharedPointer>
#include <QTimeZone>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"

class TimeZoneModel;

class TimeZoneList : public ListProxy, public AbstractObject {
	Q_OBJECT
public:
	static QSharedPointer<TimeZoneList> create();
	explicit TimeZoneList(QObject *parent = nullptr);
	~TimeZoneList() override;

	// Pool thread: the zones, sorted.
	static QList<QSharedPointer<QObject>> initTimeZones();
	// The row of the zone, else of the first zone of its territory (any territory when it has none) with its
	// standard offset now, else 0.
	int get(const QTimeZone &timeZone) const;
	// "(GMT+hh:00) <country> [- <comment>]"; a zone of no territory is named by its own name.
	static QString displayText(const TimeZoneModel &zone);
	// The order of the list: whole hours of standard offset, then country name.
	static bool lessThan(const TimeZoneModel &a, const TimeZoneModel &b);

	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
	QHash<int, QByteArray> roleNames() const override;

	DECLARE_ABSTRACT_OBJECT(TimeZoneList)

private:
	TimeZoneModel *zoneAt(int row) const;
};
