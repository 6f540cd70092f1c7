// The dial plans of the country calling-code picker: filled after creation from the engine thread, sorted by
// country, filtered by a text taken literally, and the row of a calling code in the engine's order.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <tessaron/factory.hh>

#include "TestApplication.hpp"
#include "core/phone-number/PhoneNumber.hpp"
#include "core/phone-number/PhoneNumberProxy.hpp"

namespace {
QString countryAt(const PhoneNumberProxy &proxy, int row) {
	auto phoneNumber = qobject_cast<PhoneNumber *>(proxy.getAt(row).value<QObject *>());
	return phoneNumber ? phoneNumber->getCountry() : QString();
}
} // namespace

class PhoneNumberProxyTest : public QObject {
	Q_OBJECT
private slots:
	void initTestCase() {
		letObjectsReadAsText();
	}

	void fillsAndSorts() {
		PhoneNumberProxy proxy;
		QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
		QSignalSpy counts(&proxy, &PhoneNumberProxy::countChanged);
		QCOMPARE(proxy.getCount(), 0);
		QCOMPARE(proxy.findIndexByCountryCallingCode("33"), -1);
		QTRY_VERIFY(proxy.getCount() > 0);
		QVERIFY(counts.count() >= 1);
		QCOMPARE(proxy.getCount(), int(tessaron::Factory::get()->getDialPlans().size()));
		for (int row = 1; row < proxy.getCount(); ++row)
			QVERIFY2(countryAt(proxy, row - 1).compare(countryAt(proxy, row), Qt::CaseSensitive) <= 0,
			         qPrintable(countryAt(proxy, row)));

		const int france = proxy.findIndexByCountryCallingCode("33");
		QCOMPARE(countryAt(proxy, france), QStringLiteral("France"));
		auto phoneNumber = qobject_cast<PhoneNumber *>(proxy.getAt(france).value<QObject *>());
		QCOMPARE(phoneNumber->property("flag").toString(), QStringLiteral("\U0001F1EB\U0001F1F7"));
		QCOMPARE(phoneNumber->property("isoCountryCode").toString(), QStringLiteral("FR"));
		QCOMPARE(phoneNumber->property("internationalCallPrefix").toString(), QStringLiteral("00"));
		// A code several countries share gives the first of them in the engine's order.
		QCOMPARE(countryAt(proxy, proxy.findIndexByCountryCallingCode("1")), QStringLiteral("American Samoa"));
		QCOMPARE(proxy.findIndexByCountryCallingCode("+33"), -1);
		QCOMPARE(proxy.findIndexByCountryCallingCode(""), -1);
		QCOMPARE(proxy.getAt(-1), QVariant());
		QCOMPARE(proxy.getAt(proxy.getCount()), QVariant());
	}

	void filters() {
		PhoneNumberProxy proxy;
		QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
		QTRY_VERIFY(proxy.getCount() > 0);
		const int all = proxy.getCount();
		proxy.setFilterText("*");
		QCOMPARE(proxy.getCount(), all);
		proxy.setFilterText("fRaN");
		QCOMPARE(proxy.getCount(), 1);
		QCOMPARE(countryAt(proxy, 0), QStringLiteral("France"));
		QCOMPARE(proxy.findIndexByCountryCallingCode("33"), 0);
		QCOMPARE(proxy.findIndexByCountryCallingCode("49"), -1);
		// Digits match calling codes; characters of regular expressions are taken literally.
		proxy.setFilterText("44");
		QVERIFY(proxy.getCount() >= 1);
		for (int row = 0; row < proxy.getCount(); ++row) {
			auto phoneNumber = qobject_cast<PhoneNumber *>(proxy.getAt(row).value<QObject *>());
			QVERIFY(phoneNumber->getCountryCallingCode().contains("44") || phoneNumber->getCountry().contains("44"));
		}
		proxy.setFilterText("+(");
		QCOMPARE(proxy.getCount(), 0);
		proxy.setFilterText("");
		QCOMPARE(proxy.getCount(), all);
	}
};

TESSARON_TEST_MAIN(PhoneNumberProxyTest)
#include "phone_number_proxy_test.moc"
