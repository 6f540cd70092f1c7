// The list-model bases: exact insertion, removal and reset signalling, row access, and the object list's
// look-ups, checked under Qt's model tester.
#include <QAbstractItemModelTester>

#include "TestApplication.hpp"
#include "core/proxy/ListProxy.hpp"
#include "core/proxy/VariantList.hpp"

namespace {
class Item : public QObject {
	Q_OBJECT
public:
	explicit Item(int value) : value(value) {}
	int value;
};

// Related to Item only through QObject, so a cast of a listed Item to it gives null.
class OtherItem : public QObject {
	Q_OBJECT
};

// Dropping the last reference posts the deletion rather than making it, so an item lives on until
// deferred deletions are delivered.
QSharedPointer<Item> item(int value) {
	return QSharedPointer<Item>(new Item(value), &QObject::deleteLater);
}

QList<int> values(const ListProxy &list) {
	QList<int> result;
	// An entry that is no Item comes out of the cast as null and reads as -1, so it shows in a
	// comparison rather than being skipped.
	for (const auto &entry : list.getSharedList<Item>())
		result.append(entry ? entry->value : -1);
	return result;
}
} // namespace

class ListProxyTest : public QObject {
	Q_OBJECT
private slots:
	void initTestCase() {
		letObjectsReadAsText();
	}

	void insertionsAndRemovalsSignalExactly() {
		VariantList list;
		QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
		QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
		QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
		QSignalSpy count(&list, &Proxy::countChanged);

		// No rows means no signal at all: an insertion of nothing would announce a last row before
		// its first.
		list.add(QList<QVariant>{});
		list.prepend(QList<QVariant>{});
		QCOMPARE(inserted.count(), 0);
		QCOMPARE(count.count(), 0);

		list.add(QList<QVariant>{"a", "b"});
		list.add(QList<QVariant>{"c", "d", "e"});
		QCOMPARE(inserted.count(), 2);
		// The arguments are parent, first and last: after rows 0 and 1, the three new ones are
		// rows 2 to 4, told once and not one by one.
		QCOMPARE(inserted.at(1).at(1).toInt(), 2);
		QCOMPARE(inserted.at(1).at(2).toInt(), 4);
		QCOMPARE(count.count(), 2);

		list.prepend(QList<QVariant>{"x", "y"});
		list.prepend(QVariant("w"));
		list.add(QVariant("z"));
		QCOMPARE(list.getModel(), (QList<QVariant>{"w", "x", "y", "a", "b", "c", "d", "e", "z"}));
		QCOMPARE(list.property("length").toInt(), 9);

		// With 9 rows the last is 8, so two rows from 8 run past the end: the call is refused
		// whole and row 8 stays.
		QVERIFY(!list.removeRows(8, 2));
		QVERIFY(!list.removeRows(-1, 1));
		QCOMPARE(removed.count(), 0);
		QVERIFY(list.removeRows(1, 2));
		QVERIFY(list.removeRow(0));
		QCOMPARE(removed.count(), 2);
		QCOMPARE(list.getModel(), (QList<QVariant>{"a", "b", "c", "d", "e", "z"}));

		QCOMPARE(list.getAt(-1), QVariant());
		QCOMPARE(list.getAt(list.getCount()), QVariant());
		QCOMPARE(list.data(list.index(0), Qt::DisplayRole), QVariant("a"));
		QCOMPARE(list.data(list.index(0), Qt::UserRole), QVariant());
		QCOMPARE(list.roleNames().value(Qt::DisplayRole), QByteArray("$modelData"));

		list.clearData();
		QCOMPARE(list.getCount(), 0);
	}

	void variantListModelAlwaysResets() {
		VariantList list(QList<QVariant>{1, 2});
		QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
		QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
		QSignalSpy changed(&list, &VariantList::modelChanged);
		// The same values as before still count as a new model, with no comparison to spare the
		// reset.
		list.setModel({1, 2});
		QCOMPARE(reset.count(), 1);
		QCOMPARE(changed.count(), 1);
		// The first argument is a row, not a value: row 5 is past the end and nothing changes,
		// then row 1 goes from 2 to 3.
		list.replace(5, 3);
		list.replace(1, 3);
		QCOMPARE(list.getModel(), (QList<QVariant>{1, 3}));
	}

	void objectListLookups() {
		ListProxy list;
		QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
		auto first = item(1), second = item(2), third = item(3);
		list.add(QList<QSharedPointer<Item>>{first, second});
		QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
		list.add(QList<QSharedPointer<Item>>{third});
		// The row before the new ones is told too.
		QCOMPARE(changed.count(), 1);
		QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
		QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 2);

		QCOMPARE(list.data(list.index(2), Qt::DisplayRole).value<QObject *>(), third.get());
		// Neither a row nor the -1 of a failed look-up, so the checks below prove that get() wrote
		// it.
		int row = -2;
		QCOMPARE(list.get(second.get(), &row), second.objectCast<QObject>());
		QCOMPARE(row, 1);

		Item stranger(9);
		QCOMPARE(list.get(&stranger, &row), QSharedPointer<QObject>());
		QCOMPARE(row, -1);
		QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Removing Item : "));
		// Expected messages are named before the call that logs them, and one that does not come
		// fails the test. The index logged for an unknown item is the count, one past the last
		// row.
		QTest::ignoreMessage(QtWarningMsg,
		                     QRegularExpression("^Item not found\\. Unable to remove Item : .*, Count=3, index=3$"));
		QVERIFY(!list.remove(&stranger));
		// From here to the end of this test any warning fails it, so a null pointer has to be
		// refused silently, unlike the stranger.
		QTest::failOnWarning(QRegularExpression(".*"));
		QVERIFY(!list.remove(static_cast<QObject *>(nullptr)));

		QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Removing Item : "));
		QVERIFY(list.remove(second.objectCast<QObject>()));
		QCOMPARE(values(list), (QList<int>{1, 3}));

		auto replacement = item(4);
		QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Replacing Item : .* by "));
		list.replace(third, replacement);
		QCOMPARE(values(list), (QList<int>{1, 4}));

		list.resetData(QList<QSharedPointer<Item>>{replacement, first, second});
		QCOMPARE(values(list), (QList<int>{4, 1, 2}));
		// Entries of another type stay as nulls instead of being dropped, so places still match
		// the list's rows.
		QCOMPARE(list.getSharedList<OtherItem>().count(QSharedPointer<OtherItem>()), 3);

		QSignalSpy updating(&list, &ListProxy::isUpdatingChanged);
		list.setIsUpdating(true);
		list.setIsUpdating(true);
		QCOMPARE(updating.count(), 1);
		list.resetData();
		QCOMPARE(list.getCount(), 0);
	}

	// Rows replaced in place: the rows both have change, the others come or go, and nothing is reset.
	void rowsReplacedInPlace() {
		ListProxy list;
		QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
		list.add(QList<QSharedPointer<Item>>{item(1), item(2), item(3)});
		QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
		QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
		QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
		QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);

		// Three rows become two: row 2 is removed, rows 0 and 1 are told as changed.
		list.replaceData(QList<QSharedPointer<Item>>{item(4), item(5)});
		QCOMPARE(values(list), (QList<int>{4, 5}));
		QCOMPARE(removed.count(), 1);
		QCOMPARE(removed.at(0).at(1).toInt(), 2);
		QCOMPARE(changed.count(), 1);
		QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 1);

		// Two rows become four: rows 2 and 3 come as one insertion.
		list.replaceData(QList<QSharedPointer<Item>>{item(6), item(7), item(8), item(9)});
		QCOMPARE(values(list), (QList<int>{6, 7, 8, 9}));
		QCOMPARE(inserted.count(), 1);
		QCOMPARE(inserted.at(0).at(1).toInt(), 2);
		QCOMPARE(inserted.at(0).at(2).toInt(), 3);

		list.replaceData(QList<QSharedPointer<Item>>{});
		QCOMPARE(list.getCount(), 0);
		QCOMPARE(reset.count(), 0);
	}

	void removedRowReleasesOnlyTheListReference() {
		ListProxy list;
		QPointer<Item> watched;
		{
			auto only = item(1);
			watched = only.get();
			list.add(only);
		}
		// The block above has dropped its own reference, so the list's is the last.
		QVERIFY(list.removeRow(0));
		// No event loop runs here, so the deletion posted by item()'s deleter is delivered by
		// hand; without this, watched would still point to the object.
		QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
		QVERIFY(watched.isNull());
	}
};

TESSARON_TEST_MAIN(ListProxyTest)
#include "list_proxy_test.moc"
