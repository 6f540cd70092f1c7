// Utils: dates, times and durations. Every view that shows a timestamp or a duration goes through these, so
// they fix the display formats of the whole interface.
#include "Utils.hpp"

#include <QCoreApplication>
#include <QTimeZone>

namespace {
// A translated text with a count: the count picks the plural form and fills the number, whether the
// catalogue writes it "%n" or "%1".
QString countText(const char *id, int count) {
	// Without a translation, translate() returns `id` itself. A catalogue text with "%n" comes
	// back already filled in; one with "%1" still needs the arg() below.
	QString text = QCoreApplication::translate("Utils", id, nullptr, count);
	if (text.contains(QLatin1String("%1"))) text = text.arg(count);
	return text;
}

// Six significant digits: values under a million print as plain integers, larger ones may turn to
// exponent notation.
QString number(qint64 value) {
	return QString::number(double(value), 'g', 6);
}

// The current date-time expressed the way `date` is (its zone, offset or UTC).
QDateTime currentDateTimeLike(const QDateTime &date) {
	// isCurrentDay() compares calendar days, which are only comparable when both sides are read in
	// the same zone.
	switch (date.timeSpec()) {
		case Qt::UTC:
			return QDateTime::currentDateTimeUtc();
		case Qt::OffsetFromUTC:
			return QDateTime::currentDateTimeUtc().toOffsetFromUtc(date.offsetFromUtc());
		case Qt::TimeZone:
			return QDateTime::currentDateTime().toTimeZone(date.timeZone());
		case Qt::LocalTime:
			break;
	}
	return QDateTime::currentDateTime();
}
} // namespace

QDateTime Utils::getCurrentDateTime() {
	return QDateTime::currentDateTime().toTimeZone(QTimeZone::systemTimeZone());
}

QDateTime Utils::getCurrentDateTimeUtc() {
	return QDateTime::currentDateTimeUtc();
}

// An hour of 24 makes an invalid QTime, which QDateTime replaces with midnight at the start of
// `date`, not at its end.
QDateTime Utils::createDateTime(const QDate &date, int hour, int min) {
	return QDateTime(date, QTime(hour, min), QTimeZone::systemTimeZone());
}

QDateTime Utils::addSecs(const QDateTime &date, int secs) {
	return date.addSecs(secs);
}

// 29 February moved to a year that is not a leap year becomes 28 February.
QDateTime Utils::addYears(const QDateTime &date, int years) {
	return date.addYears(years);
}

int Utils::getYear(const QDate &date) {
	return date.year();
}

// "Today" is judged in the zone of `date`. A null date has day 0 and a daysTo() of 0, so it is the
// first comparison that makes it false.
bool Utils::isCurrentDay(const QDateTime &date) {
	const QDateTime now = currentDateTimeLike(date);
	return date.date().day() == now.date().day() && date.daysTo(now) == 0;
}

// A QDate carries no zone, so this overload compares with the system's local day.
bool Utils::isCurrentDay(const QDate &date) {
	return datesAreEqual(date, QDate::currentDate());
}

bool Utils::isCurrentMonth(const QDate &date) {
	const QDate today = QDate::currentDate();
	return date.month() == today.month() && date.year() == today.year();
}

bool Utils::isCurrentYear(const QDate &date) {
	return date.year() == QDate::currentDate().year();
}

// Two null dates count as equal, since their day, month and year all read 0.
bool Utils::datesAreEqual(const QDate &a, const QDate &b) {
	return a.month() == b.month() && a.year() == b.year() && a.day() == b.day();
}

bool Utils::dateisInMonth(const QDate &a, int month, int year) {
	return a.month() == month && a.year() == year;
}

// Stays within one day: from 23:00 to 01:00 is -79200, not 7200.
int Utils::timeOffset(const QTime &start, const QTime &end) {
	return start.secsTo(end);
}

// Counts midnights passed, not spans of 24 hours: 23:59 to 00:01 on the next day is 1.
int Utils::daysOffset(const QDateTime &start, const QDateTime &end) {
	return int(start.daysTo(end));
}

// Neither text holds a date, so both times fall on the same default day and an `end` earlier than
// `start` gives a negative result.
int Utils::secsTo(const QString &start, const QString &end) {
	const QDateTime startTime = QDateTime::fromString(start, QStringLiteral("hh:mm"));
	const QDateTime endTime = QDateTime::fromString(end, QStringLiteral("hh:mm"));
	if (!startTime.isValid() || !endTime.isValid()) return 0;
	return int(startTime.secsTo(endTime));
}

QString Utils::toDateString(const QDateTime &date, const QString &format) {
	return QLocale().toString(date, format.isEmpty() ? QStringLiteral("ddd d MMMM yyyy") : format);
}

QString Utils::toDateString(const QDate &date, const QString &format) {
	return QLocale().toString(date, format.isEmpty() ? QStringLiteral("ddd d, MMMM") : format);
}

QString Utils::toDateDayString(const QDateTime &date) {
	return QLocale().toString(date, QStringLiteral("d"));
}

QString Utils::toDateHourString(const QDateTime &date) {
	return QLocale().toString(date, QStringLiteral("hh:mm"));
}

QString Utils::toDateDayNameString(const QDateTime &date) {
	return QLocale().toString(date, QStringLiteral("ddd"));
}

QString Utils::toDateMonthString(const QDateTime &date) {
	return QLocale().toString(date, QStringLiteral("MMMM"));
}

QString Utils::toDateMonthAndYearString(const QDateTime &date) {
	return QLocale().toString(date, QStringLiteral("MMMM yyyy"));
}

QString Utils::formatTime(const QDateTime &date) {
	return date.time().toString(QStringLiteral("hh:mm"));
}

QString Utils::toTimeString(const QDateTime &date, const QString &format) {
	return getOffsettedUTC(date).toString(format);
}

// For a date of today `format` is ignored and only the time is shown.
QString Utils::toDateTimeString(const QDateTime &date, const QString &format) {
	if (date.date() == QDate::currentDate()) return toTimeString(date, QStringLiteral("hh:mm:ss"));
	return getOffsettedUTC(date).toString(format);
}

// Takes the offset valid at that very moment, so summer time is already counted. For 12:00 at
// +02:00, toUTC() gives 10:00 and adding 7200 s gives 12:00, still marked as UTC. setTimeZone()
// then keeps the clock reading and changes only the zone, which restores the original moment;
// toTimeZone() would convert instead and show 14:00.
QDateTime Utils::getOffsettedUTC(const QDateTime &date) {
	const int offset = date.timeZone().offsetFromUtc(date);
	QDateTime moved = date.toUTC().addSecs(offset);
	moved.setTimeZone(QTimeZone(offset));
	return moved;
}

// `format` applies only to days other than today and yesterday, which have their own translated
// words. `locale` governs the written-out day, not those two words.
QString Utils::formatDate(
    const QDateTime &date, const QLocale &locale, bool includeTime, bool includeDateIfToday, const QString &format) {
	if (!date.isValid()) return QString();
	const QDateTime local = getOffsettedUTC(date);
	const QDate day = local.date();
	const QDate today = QDate::currentDate();
	QString dayText;
	if (day == today)
		dayText = tr("today");
	else if (day == today.addDays(-1))
		dayText = tr("yesterday");
	else {
		QString dayFormat = format;
		// The year is told in the fixed-offset zone the date was moved to.
		if (dayFormat.isEmpty())
			dayFormat = day.year() == QDateTime::currentDateTime().toTimeZone(local.timeZone()).date().year()
			                ? QStringLiteral("dd MMMM")
			                : QStringLiteral("dd MMMM yyyy");
		dayText = locale.toString(day, dayFormat);
	}
	// Tested before `includeDateIfToday`, so a caller who wants no time still gets the word for
	// today instead of an empty text.
	if (!includeTime) return dayText;
	const QString timeText = local.time().toString(QStringLiteral("hh:mm"));
	if (!includeDateIfToday && day == today) return timeText;
	return dayText + QStringLiteral(" | ") + timeText;
}

// Picks the largest unit that fits, rounded down: 45 s gives "45 s", 150 s "2 m", 7260 s "2 h" and
// 90000 s the name of the day.
QString Utils::formatDateElapsedTime(const QDateTime &date, const QLocale &locale) {
	const qint64 secs = date.secsTo(currentDateTimeLike(date));
	// Whole spans of 24 hours, not calendar days: something from late yesterday evening still
	// reads in hours this morning. The written date starts at 8 spans, 691200 s.
	const qint64 days = secs / 86400;
	if (days > 7) return formatDate(date, locale, false, true, QString());
	// The English day name is the translation identifier.
	if (days >= 1) return tr(date.toString(QStringLiteral("dddd")).toUtf8().constData());
	// At most 23, because a full day has already returned above.
	const qint64 hours = secs / 3600;
	if (hours > 0) return number(hours) + QStringLiteral(" h");
	const qint64 minutes = secs >= 0 ? secs / 60 : (secs - 59) / 60;
	if (minutes > 0) return number(minutes) + QStringLiteral(" m");
	return number(secs - 60 * minutes) + QStringLiteral(" s");
}

// `dotsSeparator` matters only below one day. 3725 s splits into h = 1, m = 2, s = 5 and reads
// "01:02:05" with it, "1h 2min 5s" without.
QString Utils::formatElapsedTime(int seconds, bool dotsSeparator) {
	// Long spans as one unit, a year counted as 360 days and a month as 30.
	if (seconds > 31103999) return countText(QT_TRANSLATE_N_NOOP("Utils", "number_of_years"), seconds / 31104000);
	// The limits run from the largest unit down, so each test may assume the larger units are
	// ruled out. Division drops the remainder: 1209599 s, one second short of 14 days, is one
	// week.
	if (seconds > 2591999) return countText(QT_TRANSLATE_N_NOOP("Utils", "number_of_month"), seconds / 2592000);
	if (seconds > 604799) return countText(QT_TRANSLATE_N_NOOP("Utils", "number_of_weeks"), seconds / 604800);
	if (seconds > 86399) return countText(QT_TRANSLATE_N_NOOP("Utils", "number_of_days"), seconds / 86400);

	const int h = seconds / 3600;
	const int m = (seconds - h * 3600) / 60;
	const int s = seconds - h * 3600 - m * 60;
	if (dotsSeparator) {
		// This range is exactly hours 1 to 9, the ones needing a leading zero. With no full hour
		// the part is left out, so 65 s reads "01:05".
		const QString hours = (seconds >= 3600 && seconds <= 35999 ? QStringLiteral("0") : QString()) + number(h);
		const QString minutes = (m < 10 ? QStringLiteral("0") : QString()) + number(m);
		const QString secs = (s < 10 ? QStringLiteral("0") : QString()) + number(s);
		return h == 0 ? minutes + QLatin1Char(':') + secs
		              : hours + QLatin1Char(':') + minutes + QLatin1Char(':') + secs;
	}
	// Zero hours and minutes are skipped but seconds are always written: 3600 gives "1h 0s" and 0
	// gives "0s".
	QString text;
	if (h != 0) text += number(h) + QStringLiteral("h ");
	if (m != 0) text += number(m) + QStringLiteral("min ");
	return text + number(s) + QStringLiteral("s");
}

// The result depends on the time of the call: two hours read "02:00:00" at 10:00 but as tomorrow
// at 23:00.
QString Utils::formatDuration(int durationMs) {
	const QDateTime now = QDateTime::currentDateTime();
	// Calendar days: a duration that ends after the next midnight reads "Tomorrow".
	const qint64 days = now.daysTo(now.addMSecs(durationMs));
	if (days <= 0) {
		// The duration is laid out as a clock time counted from midnight: 90000 ms reads "01:30",
		// 3661000 ms "01:01:01".
		const QTime time = QTime(0, 0, 0, 0).addMSecs(durationMs);
		return time.toString(time.hour() == 0 ? QStringLiteral("mm:ss") : QStringLiteral("hh:mm:ss"));
	}
	if (days == 1) return tr("duration_tomorrow");
	// Milliseconds in an int end below 25 full days, so the narrowing to int cannot overflow.
	return countText(QT_TRANSLATE_N_NOOP("Utils", "duration_number_of_days"), int(days));
}

// Only these exact values get a larger unit; another one is told in seconds, so 120 is counted as
// 120 seconds, not 2 minutes.
QString Utils::getEphemeralFormatedTime(int selectedTime) {
	switch (selectedTime) {
		case 60:
			return countText(QT_TRANSLATE_N_NOOP("Utils", "nMinute"), 1);
		case 3600:
			return countText(QT_TRANSLATE_N_NOOP("Utils", "nHour"), 1);
		case 86400:
			return countText(QT_TRANSLATE_N_NOOP("Utils", "nDay"), 1);
		case 259200:
			return countText(QT_TRANSLATE_N_NOOP("Utils", "nDay"), 3);
		case 604800:
			return countText(QT_TRANSLATE_N_NOOP("Utils", "nWeek"), 1);
		default:
			return countText(QT_TRANSLATE_N_NOOP("Utils", "nSeconds"), selectedTime);
	}
}
