// Utils: dates as the interface shows them in the application's language, which the application object holds.
#include "tool/Utils.hpp"

#include <QTimeZone>

#include "core/App.hpp"

QString Utils::formatDate(const QDateTime &date, bool includeTime, bool includeDateIfToday, const QString &format) {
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
		auto app = App::getInstance();
		dayText = (app ? app->getLocale() : QLocale()).toString(day, dayFormat);
	}
	if (!includeTime) return dayText;
	const QString timeText = local.time().toString(QStringLiteral("hh:mm"));
	if (!includeDateIfToday && day == today) return timeText;
	return dayText + QStringLiteral(" | ") + timeText;
}
