// One time zone as QML sees it: its offsets now, its country and its name in the default locale. Read-only;
// the meeting object holds one, the time-zone list one per zone. GUI thread.
#pragma once

#include <QObject>
#include <QTimeZone>

class TimeZoneModel : public QObject {
	Q_OBJECT
	Q_PROPERTY(QTimeZone timezone READ getTimeZone CONSTANT)
	Q_PROPERTY(int offsetFromUtc READ getOffsetFromUtc CONSTANT)
	Q_PROPERTY(int standardTimeOffset READ getStandardTimeOffset CONSTANT)
	Q_PROPERTY(QString countryName READ getCountryName CONSTANT)
	Q_PROPERTY(QString displayName READ getDisplayName CONSTANT)
public:
	explicit TimeZoneModel(const QTimeZone &timeZone, QObject *parent = nullptr);

	QTimeZone getTimeZone() const;
	// Seconds, daylight saving included, at the current date and time.
	int getOffsetFromUtc() const;
	// Seconds, daylight saving excluded, at the current date and time.
	int getStandardTimeOffset() const;
	QString getCountryName() const;
	QString getDisplayName() const;
	// The same zone in all that is shown of it.
	bool sameAs(const TimeZoneModel &other) const;

private:
	QTimeZone mTimeZone;
};
