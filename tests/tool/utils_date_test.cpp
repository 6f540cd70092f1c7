// Dates, times and durations of Utils, with the English catalogue's texts for their identifiers.
#include <QTranslator>

#include "TestApplication.hpp"
#include "tool/Utils.hpp"

namespace {
// The English texts of the identifiers these operations look up.
class EnglishTexts : public QTranslator {
public:
	bool isEmpty() const override {
		return false;
	}
	QString translate(const char *context, const char *sourceText, const char *, int n) const override {
		if (QByteArray(context) != "Utils") return QString();
		const QByteArray id(sourceText);
		const bool plural = n != 1;
		if (id == "today") return "Today";
		if (id == "yesterday") return "Yesterday";
		if (id == "duration_tomorrow") return "Tomorrow";
		if (id == "duration_number_of_days") return plural ? "%n days" : "%n day";
		if (id == "number_of_days") return plural ? "%1 days" : "one day";
		if (id == "number_of_weeks") return plural ? "%1 weeks" : "one week";
		if (id == "number_of_month") return plural ? "%1 months" : "one month";
		if (id == "number_of_years") return plural ? "%1 years" : "one year";
		if (id == "nMinute") return plural ? "%1 minutes" : "%1 minute";
		if (id == "nHour") return plural ? "%1 hours" : "%1 hour";
		if (id == "nDay") return plural ? "%1 days" : "%1 day";
		if (id == "nWeek") return plural ? "%1 weeks" : "%1 week";
		if (id == "nSeconds") return plural ? "%1 seconds" : "%1 second";
		return QString();
	}
};

// Cases around midnight would depend on the second the test runs.
bool closeToMidnight() {
	const QTime now = QTime::currentTime();
	return now < QTime(0, 0, 5) || now > QTime(23, 59, 50);
}
} // namespace

class UtilsDateTest : public QObject {
	Q_OBJECT
	EnglishTexts mTexts;

private slots:
	void initTestCase() {
		QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
		QCoreApplication::installTranslator(&mTexts);
	}
	void init() {
		if (closeToMidnight()) QSKIP("too close to midnight");
	}

	void formatDate() {
		const QDateTime now = QDateTime::currentDateTime();
		const QDateTime lateYesterday(now.date().addDays(-1), QTime(23, 59));
		QCOMPARE(Utils::formatDate(lateYesterday, QLocale()), QString("Yesterday | 23:59"));
		const QDateTime today(now.date(), QTime(14, 5));
		QCOMPARE(Utils::formatDate(today, QLocale()), QString("Today | 14:05"));
		QCOMPARE(Utils::formatDate(today, QLocale(), true, false), QString("14:05"));
		QCOMPARE(Utils::formatDate(today, QLocale(), false), QString("Today"));

		const QDate longAgo(now.date().year() - 1, 3, 12);
		QCOMPARE(Utils::formatDate(QDateTime(longAgo, QTime(9, 30)), QLocale()),
		         QString("12 March %1 | 09:30").arg(longAgo.year()));
		const QDate thisYear(now.date().year(), 1, 1);
		if (thisYear.daysTo(now.date()) > 1)
			QCOMPARE(Utils::formatDate(QDateTime(thisYear, QTime(9, 30)), QLocale()), QString("01 January | 09:30"));
		QCOMPARE(Utils::formatDate(QDateTime(longAgo, QTime(9, 30)), QLocale(), true, false, "dd/MM"),
		         QString("12/03 | 09:30"));
		QCOMPARE(Utils::formatDate(QDateTime(), QLocale()), QString());

		// A date of another zone is written with its own clock reading.
		const QDateTime tokyo(longAgo, QTime(8, 0), QTimeZone("Asia/Tokyo"));
		QCOMPARE(Utils::formatDate(tokyo, QLocale(), true, true, "dd MMM"), QString("12 Mar | 08:00"));
		QCOMPARE(Utils::getOffsettedUTC(tokyo).offsetFromUtc(), 9 * 3600);
		QCOMPARE(Utils::getOffsettedUTC(tokyo), tokyo);
	}

	void elapsedTime_data() {
		QTest::addColumn<int>("seconds");
		QTest::addColumn<bool>("dots");
		QTest::addColumn<QString>("text");
		QTest::newRow("5") << 5 << true << "00:05";
		QTest::newRow("65") << 65 << true << "01:05";
		QTest::newRow("3605") << 3605 << true << "01:00:05";
		QTest::newRow("43200") << 43200 << true << "12:00:00";
		QTest::newRow("86399") << 86399 << true << "23:59:59";
		QTest::newRow("one day") << 86400 << true << "one day";
		QTest::newRow("2 days") << 172800 << true << "2 days";
		QTest::newRow("3 weeks") << 3 * 604800 << true << "3 weeks";
		QTest::newRow("one month") << 2592000 << true << "one month";
		QTest::newRow("2 years") << 2 * 31104000 << true << "2 years";
		QTest::newRow("3725 plain") << 3725 << false << "1h 2min 5s";
		QTest::newRow("60 plain") << 60 << false << "1min 0s";
		QTest::newRow("3600 plain") << 3600 << false << "1h 0s";
		QTest::newRow("0 plain") << 0 << false << "0s";
	}
	void elapsedTime() {
		QFETCH(int, seconds);
		QFETCH(bool, dots);
		QFETCH(QString, text);
		QCOMPARE(Utils::formatElapsedTime(seconds, dots), text);
	}

	void durations() {
		// Calendar days are counted: the expected text follows the day the duration ends on.
		const auto expected = [](qint64 ms, const QString &sameDay) {
			const qint64 days = QDate::currentDate().daysTo(QDateTime::currentDateTime().addMSecs(ms).date());
			return days == 0 ? sameDay : days == 1 ? QString("Tomorrow") : QString("%1 days").arg(days);
		};
		QCOMPARE(Utils::formatDuration(60000), expected(60000, "01:00"));
		QCOMPARE(Utils::formatDuration(3723000), expected(3723000, "01:02:03"));
		QCOMPARE(Utils::formatDuration(259200000), QString("3 days"));
		QCOMPARE(Utils::formatDuration(86400000), QString("Tomorrow"));

		QCOMPARE(Utils::getEphemeralFormatedTime(60), QString("1 minute"));
		QCOMPARE(Utils::getEphemeralFormatedTime(3600), QString("1 hour"));
		QCOMPARE(Utils::getEphemeralFormatedTime(86400), QString("1 day"));
		QCOMPARE(Utils::getEphemeralFormatedTime(259200), QString("3 days"));
		QCOMPARE(Utils::getEphemeralFormatedTime(604800), QString("1 week"));
		QCOMPARE(Utils::getEphemeralFormatedTime(30), QString("30 seconds"));
	}

	void elapsedSinceADate() {
		const QDateTime now = QDateTime::currentDateTime();
		QCOMPARE(Utils::formatDateElapsedTime(now.addSecs(-30), QLocale()), QString("30 s"));
		QCOMPARE(Utils::formatDateElapsedTime(now.addSecs(-125), QLocale()), QString("2 m"));
		QCOMPARE(Utils::formatDateElapsedTime(now.addSecs(-3 * 3600), QLocale()), QString("3 h"));
		const QDateTime twoDaysAgo = now.addDays(-2);
		QCOMPARE(Utils::formatDateElapsedTime(twoDaysAgo, QLocale()), QLocale::c().toString(twoDaysAgo, "dddd"));
		QCOMPARE(Utils::formatDateElapsedTime(now.addDays(-30), QLocale()),
		         Utils::formatDate(now.addDays(-30), QLocale(), false));
	}

	void comparisonsAndTexts() {
		const QDateTime now = QDateTime::currentDateTime();
		QVERIFY(Utils::isCurrentDay(now));
		QVERIFY(!Utils::isCurrentDay(now.addDays(-1)));
		QVERIFY(Utils::isCurrentDay(now.toUTC()) == (now.toUTC().date() == now.date()));
		QVERIFY(Utils::isCurrentDay(QDate::currentDate()));
		QVERIFY(Utils::isCurrentMonth(QDate::currentDate()));
		QVERIFY(!Utils::isCurrentYear(QDate(2001, 1, 1)));
		QVERIFY(Utils::datesAreEqual(QDate(2024, 5, 1), QDate(2024, 5, 1)));
		QVERIFY(Utils::dateisInMonth(QDate(2024, 5, 1), 5, 2024));
		QCOMPARE(Utils::secsTo("10:00", "11:30"), 5400);
		QCOMPARE(Utils::secsTo("11:30", "10:00"), -5400);
		QCOMPARE(Utils::secsTo("ten", "11:30"), 0);
		QCOMPARE(Utils::timeOffset(QTime(10, 0), QTime(9, 0)), -3600);
		QCOMPARE(
		    Utils::daysOffset(QDateTime(QDate(2024, 5, 1), QTime(23, 0)), QDateTime(QDate(2024, 5, 2), QTime(1, 0))),
		    1);

		const QDateTime created = Utils::createDateTime(QDate(2024, 5, 1), 9, 45);
		QCOMPARE(created.time(), QTime(9, 45));
		QCOMPARE(created.timeZone(), QTimeZone::systemTimeZone());
		QCOMPARE(Utils::createDateTime(QDate(2024, 5, 1), 25, 0).time(), QTime(0, 0));
		QVERIFY(!Utils::createDateTime(QDate(), 9, 0).isValid());
		QCOMPARE(Utils::addYears(created, 1).date(), QDate(2025, 5, 1));

		const QDateTime may(QDate(2024, 5, 1), QTime(9, 5, 7));
		QCOMPARE(Utils::toDateString(may), QString("Wed 1 May 2024"));
		QCOMPARE(Utils::toDateString(may.date()), QString("Wed 1, May"));
		QCOMPARE(Utils::toDateMonthAndYearString(may), QString("May 2024"));
		QCOMPARE(Utils::toDateDayString(may), QString("1"));
		QCOMPARE(Utils::toDateHourString(may), QString("09:05"));
		QCOMPARE(Utils::formatTime(may), QString("09:05"));
		QCOMPARE(Utils::toTimeString(may), QString("09:05:07"));
		QCOMPARE(Utils::toDateTimeString(may), QString("2024/05/01 09:05:07"));
		QCOMPARE(Utils::toDateTimeString(QDateTime(QDate::currentDate(), QTime(8, 1, 2)), "yyyy"), QString("08:01:02"));
	}
};

TESSARON_TEST_MAIN(UtilsDateTest)
#include "utils_date_test.moc"
