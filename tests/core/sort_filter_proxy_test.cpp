// The sort-filter stage: filter type and text, sorting, row access and removal through the proxy's rows.
#include <QAbstractItemModelTester>

#include "ProxyFixture.hpp"
#include "TestApplication.hpp"

// Each slot builds its own list and proxy, so no filter or order carries over. The model tester is
// attached before the changes under test, so that it also watches the rows they insert, remove or
// move.
class SortFilterProxyTest : public QObject {
	Q_OBJECT
private slots:
	void initTestCase() {
		letObjectsReadAsText();
	}

	void filtersAndSorts_data() {
		QTest::addColumn<QString>("text");
		QTest::addColumn<int>("type");
		QTest::addColumn<QList<int>>("shown");
		QTest::newRow("everything, sorted") << "" << 0 << QList<int>{1, 2, 3, 4, 5};
		// The text matches anywhere in the name: "AL" finds alice (1) and sally (4). Type 1 keeps
		// the values 2 and 4, so "o", which finds carol (3) and bob (2), leaves only 2 when
		// combined with it.
		QTest::newRow("text, any case") << "AL" << 0 << QList<int>{1, 4};
		QTest::newRow("type") << "" << 1 << QList<int>{2, 4};
		QTest::newRow("text and type") << "o" << 1 << QList<int>{2};
		QTest::newRow("nothing") << "zz" << 0 << QList<int>{};
	}
	void filtersAndSorts() {
		QFETCH(QString, text);
		QFETCH(int, type);
		QFETCH(QList<int>, shown);
		NamedList list;
		for (const auto &[name, value] :
		     QList<QPair<QString, int>>{{"carol", 3}, {"alice", 1}, {"bob", 2}, {"eve", 5}, {"sally", 4}})
			list.addNamed(name, value);
		auto proxy = new NameFilter(&list, Qt::AscendingOrder);
		QAbstractItemModelTester tester(proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
		proxy->setFilterText(text);
		proxy->setFilterType(type);
		QCOMPARE(shownValues(*proxy), shown);
		QCOMPARE(proxy->getCount(), shown.size());
	}

	void filterChangesSignalOnce() {
		NamedList list;
		list.addNamed("alice", 1);
		list.addNamed("bob", 2);
		auto proxy = new NameFilter(&list);
		QAbstractItemModelTester tester(proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
		QSignalSpy textChanged(proxy, &SortFilterProxy::filterTextChanged);
		QSignalSpy typeChanged(proxy, &SortFilterProxy::filterTypeChanged);
		QSignalSpy countChanged(proxy, &SortFilterProxy::countChanged);

		// Attaching the source and the tester may already have run the filter, so counting starts
		// here. Setting the values already in force must neither filter again nor signal.
		proxy->filterCalls = 0;
		proxy->setFilterText("");
		proxy->setFilterType(0);
		QCOMPARE(proxy->filterCalls, 0);
		QCOMPARE(textChanged.count(), 0);
		QCOMPARE(typeChanged.count(), 0);

		proxy->setFilterText("b");
		proxy->setFilterType(1);
		QCOMPARE(textChanged.count(), 1);
		QCOMPARE(typeChanged.count(), 1);
		QCOMPARE(typeChanged.at(0).at(0).toInt(), 1);
		QCOMPARE(proxy->getCount(), 1);

		// Passes both filters, having a "b" in its name and the value 4, so the count goes from 1
		// to 2.
		list.addNamed("bert", 4);
		QCOMPARE(proxy->getCount(), 2);
		QVERIFY(countChanged.count() > 0);
	}

	void removeAndAccessGoThroughTheProxyRows() {
		NamedList list;
		for (int value : {5, 1, 4, 2, 3})
			list.addNamed(QString("n%1").arg(value), value);
		auto proxy = new NameFilter(&list, Qt::DescendingOrder);
		QAbstractItemModelTester tester(proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
		QCOMPARE(shownValues(*proxy), (QList<int>{5, 4, 3, 2, 1}));
		QCOMPARE(proxy->getAt(9), QVariant());

		// Row 2 of the proxy is the value 3, at row 4 of the list.
		proxy->remove(2);
		QCOMPARE(shownValues(*proxy), (QList<int>{5, 4, 2, 1}));
		QCOMPARE(list.getCount(), 4);
		proxy->setSortOrder(Qt::AscendingOrder);
		QCOMPARE(shownValues(*proxy), (QList<int>{1, 2, 4, 5}));
		// Rows here are those of the list, whatever the proxy's order: after the removal it holds
		// 5, 1, 4, 2, so row 0 is 5 although the proxy shows 5 last. Row 7 lies past the end and
		// gives a null pointer.
		QCOMPARE((proxy->getItemAtSource<NamedList, NamedItem>(0)->value), 5);
		QCOMPARE((proxy->getItemAtSource<NamedList, NamedItem>(7)), QSharedPointer<NamedItem>());

		SortFilterProxy withoutSource;
		QCOMPARE(withoutSource.getAt(0), QVariant());
	}
};

TESSARON_TEST_MAIN(SortFilterProxyTest)
#include "sort_filter_proxy_test.moc"
