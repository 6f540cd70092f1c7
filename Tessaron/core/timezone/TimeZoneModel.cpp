/*
 * Answers questions about one stored QTimeZone, working out offsets and names at each call rather
 * than caching them, so an offset read after a daylight saving change is the new one.
 */
#include "TimeZoneModel.hpp"

#include <QDateTime>
#include <QJSEngine>
#include <QLocale>

TimeZoneModel::TimeZoneModel(const QTimeZone &timeZone, QObject *parent) : QObject(parent), mTimeZone(timeZone) {
	// Shared pointers own the zones, so the QML engine must not collect one that a getter handed
	// to it.
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

QTimeZone TimeZoneModel::getTimeZone() const {
	return mTimeZone;
}

int TimeZoneModel::getOffsetFromUtc() const {
	return mTimeZone.offsetFromUtc(QDateTime::currentDateTime());
}

int TimeZoneModel::getStandardTimeOffset() const {
	return mTimeZone.standardTimeOffset(QDateTime::currentDateTime());
}

QString TimeZoneModel::getCountryName() const {
	return QLocale::territoryToString(mTimeZone.territory());
}

QString TimeZoneModel::getDisplayName() const {
	return mTimeZone.displayName(QTimeZone::GenericTime, QTimeZone::LongName, QLocale());
}

// The offsets are compared as of now; the zones themselves must be equal too, so two zones that
// merely look alike differ.
bool TimeZoneModel::sameAs(const TimeZoneModel &other) const {
	return getDisplayName() == other.getDisplayName() && getCountryName() == other.getCountryName() &&
	       getOffsetFromUtc() == other.getOffsetFromUtc() && getStandardTimeOffset() == other.getStandardTimeOffset() &&
	       mTimeZone == other.mTimeZone;
}
