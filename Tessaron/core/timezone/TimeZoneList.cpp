/*
 * Builds the sorted zone list away from the GUI thread and serves it as a model. The constructor
 * starts a pool job that runs initTimeZones(), moves the zones to the GUI thread and posts them
 * back, where resetData() fills the rows. Until that call arrives the list is empty, so lookups
 * must cope with having no rows. lessThan() and displayText() both rest on wholeHours(), so the
 * order of the rows agrees with the hours they show.
 */
#include "TimeZoneList.hpp"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QJSEngine>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>

#include "TimeZoneModel.hpp"
#include "core/App.hpp"
#include "tool/thread/DeferredDeletion.hpp"

namespace {
// Integer division drops the minutes toward zero: 19800 s (+5:30) gives 5, and -12600 s (-3:30)
// gives -3, not -4.
int wholeHours(const TimeZoneModel &zone) {
	return zone.getStandardTimeOffset() / 3600;
}
} // namespace

QSharedPointer<TimeZoneList> TimeZoneList::create() {
	QSharedPointer<TimeZoneList> list(new TimeZoneList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	return list;
}

TimeZoneList::TimeZoneList(QObject *parent) : ListProxy(parent) {
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
	// The zones are made in the pool and come back here by a queued call; the list may be gone by then.
	QPointer<TimeZoneList> self(this);
	QThread *gui = App::getInstance()->thread();
	QThreadPool::globalInstance()->start([self, gui]() {
		auto zones = initTimeZones();
		// The zones live in the GUI thread, like the list and the meetings that keep one.
		for (const auto &zone : zones)
			zone->moveToThread(gui);
		// Posted to the application object, which does not depend on the list's life. The check of
		// self runs in the GUI thread, where the list is also destroyed, so it cannot vanish
		// between the check and the reset.
		QMetaObject::invokeMethod(
		    App::getInstance(),
		    [self, zones]() {
			    if (self) self->resetData(zones);
		    },
		    Qt::QueuedConnection);
	});
}

TimeZoneList::~TimeZoneList() {
	mustBeInMainThread(QStringLiteral("~TimeZoneList"));
}

QList<QSharedPointer<QObject>> TimeZoneList::initTimeZones() {
	QElapsedTimer timer;
	timer.start();
	QList<QSharedPointer<TimeZoneModel>> zones;
	// The system's zone is offered even when it belongs to no territory or the database does not list it, so that
	// a new meeting starts in it.
	const QTimeZone system = QTimeZone::systemTimeZone();
	bool systemListed = false;
	for (const QByteArray &id : QTimeZone::availableTimeZoneIds()) {
		QSharedPointer<TimeZoneModel> zone(new TimeZoneModel(QTimeZone(id)), &deferDeletion);
		const bool isSystem = zone->getTimeZone() == system;
		// A zone without a territory gets the country name "Default" from QLocale and is left out,
		// unless it is the system's.
		if (!isSystem && zone->getCountryName().toUpper() == QStringLiteral("DEFAULT")) continue;
		systemListed = systemListed || isSystem;
		zones.append(zone);
	}
	if (!systemListed && system.isValid())
		zones.append(QSharedPointer<TimeZoneModel>(new TimeZoneModel(system), &deferDeletion));
	// Zones with equal hours and country compare as equal, and std::sort promises no order among
	// them.
	std::sort(zones.begin(), zones.end(), [](const auto &a, const auto &b) { return lessThan(*a, *b); });
	qDebug().noquote() << QStringLiteral("[TimeZoneList] Sorting %1 TZ : %2ms").arg(zones.size()).arg(timer.elapsed());
	QList<QSharedPointer<QObject>> items;
	items.reserve(zones.size());
	for (const auto &zone : zones)
		items.append(zone);
	return items;
}

bool TimeZoneList::lessThan(const TimeZoneModel &a, const TimeZoneModel &b) {
	const int hoursA = wholeHours(a), hoursB = wholeHours(b);
	if (hoursA != hoursB) return hoursA < hoursB;
	return a.getCountryName() < b.getCountryName();
}

// Standard offset 19800 s, India and no comment give "(GMT+05:00) India " with the trailing space;
// -12600 s starts with "(GMT-03:00)". The sign is written apart from the absolute hours so that
// the zero padding falls between them.
QString TimeZoneList::displayText(const TimeZoneModel &zone) {
	const int hours = wholeHours(zone);
	const QString comment = zone.getTimeZone().comment();
	const bool noTerritory = zone.getTimeZone().territory() == QLocale::AnyTerritory;
	return QStringLiteral("(GMT%1%2%3:00) %4 %5")
	    .arg(hours < 0 ? QStringLiteral("-") : QStringLiteral("+"))
	    .arg(qAbs(hours) < 10 ? QStringLiteral("0") : QString())
	    .arg(qAbs(hours))
	    .arg(noTerritory ? zone.getDisplayName() : zone.getCountryName())
	    .arg(comment.isEmpty() ? QString() : QStringLiteral(" - ") + comment);
}

TimeZoneModel *TimeZoneList::zoneAt(int row) const {
	if (row < 0 || row >= mList.size()) return nullptr;
	return qobject_cast<TimeZoneModel *>(mList.at(row).get());
}

// Tries an exact match over the whole list first, so that a near match higher up cannot win over
// the zone itself. The second pass compares offsets in seconds, not whole hours: +5:30 does not
// match +5:00. The final 0 is also returned for an empty list, so callers must check that the row
// exists.
int TimeZoneList::get(const QTimeZone &timeZone) const {
	for (int row = 0; row < mList.size(); ++row)
		if (auto zone = zoneAt(row); zone && zone->getTimeZone() == timeZone) return row;
	const QDateTime now = QDateTime::currentDateTime();
	const int standard = timeZone.standardTimeOffset(now);
	for (int row = 0; row < mList.size(); ++row) {
		auto zone = zoneAt(row);
		if (!zone) continue;
		const bool territory =
		    timeZone.territory() == QLocale::AnyTerritory || zone->getTimeZone().territory() == timeZone.territory();
		if (territory && zone->getTimeZone().standardTimeOffset(now) == standard) return row;
	}
	return 0;
}

QVariant TimeZoneList::data(const QModelIndex &index, int role) const {
	if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.row() >= mList.size()) return QVariant();
	auto zone = zoneAt(index.row());
	if (!zone) return QVariant();
	// The pointer is borrowed: the row's shared pointer in the list keeps the zone alive. Roles
	// other than 1 get the text.
	if (role == 1) return QVariant::fromValue(zone);
	return displayText(*zone);
}

QHash<int, QByteArray> TimeZoneList::roleNames() const {
	return {{0, "$modelData"}, {1, "$timeZoneModel"}};
}
