// The limit proxy: the first rows of its sort-filter stage, growth by steps and on insertion, and the filter
// forwarded to the stage.
#include <QAbstractItemModelTester>

#include "ProxyFixture.hpp"
#include "TestApplication.hpp"
#include "core/proxy/LimitProxy.hpp"

namespace {
// Rows named item0, item1 and so on, each with its number as value, pass through the stage to the
// limit. A test changes rows on list and reads the outcome on limit, so what it checks has crossed
// both models.
struct Stack {
	explicit Stack(int rows) {
		for (int value = 0; value < rows; ++value)
			list.addNamed(QString("item%1").arg(value), value);
		stage = new NameFilter(&list, Qt::AscendingOrder);
		limit.setSourceModels(stage);
	}
	NamedList list;
	NameFilter *stage;
	LimitProxy limit;
	// Declared last, so it is attached before the constructor's body gives limit its stage and
	// checks that change too; it is also the first to go, while limit and list still exist.
	QAbstractItemModelTester tester{&limit, QAbstractItemModelTester::FailureReportingMode::QtTest};
};
} // namespace

class LimitProxyTest : public QObject {
	Q_OBJECT
private slots:
	void initTestCase() {
		letObjectsReadAsText();
	}

	void growsByStepsUpToTheRows() {
		Stack stack(50);
		QCOMPARE(stack.limit.getCount(), 50);
		QVERIFY(!stack.limit.getHaveMore());

		stack.limit.setInitialDisplayItems(20);
		QCOMPARE(stack.limit.getMaxDisplayItems(), 20);
		QCOMPARE(stack.limit.getCount(), 20);
		QVERIFY(stack.limit.getHaveMore());
		stack.limit.setDisplayItemsStep(10);
		// Steps of zero or less are refused and the 10 stays.
		stack.limit.setDisplayItemsStep(0);
		stack.limit.setDisplayItemsStep(-3);
		QCOMPARE(stack.limit.getDisplayItemsStep(), 10);

		// Rows shown at the end come as an insertion: a view keeps the items of the others.
		QSignalSpy layout(&stack.limit, &QAbstractItemModel::layoutChanged);
		QSignalSpy reset(&stack.limit, &QAbstractItemModel::modelReset);
		QSignalSpy inserted(&stack.limit, &QAbstractItemModel::rowsInserted);
		stack.limit.displayMore();
		QCOMPARE(stack.limit.getCount(), 30);
		QCOMPARE(layout.count() + reset.count(), 0);
		QCOMPARE(inserted.count(), 1);
		stack.limit.displayMore();
		stack.limit.displayMore();
		QCOMPARE(stack.limit.getCount(), 50);
		QVERIFY(!stack.limit.getHaveMore());
		QSignalSpy maxChanged(&stack.limit, &LimitProxy::maxDisplayItemsChanged);
		stack.limit.displayMore();
		stack.limit.setMaxDisplayItems(stack.limit.getMaxDisplayItems());
		QCOMPARE(maxChanged.count(), 0);
		QCOMPARE(stack.limit.getAll().size(), 50);

		// The initial number was 20; a negative maximum takes it along to -1.
		stack.limit.setMaxDisplayItems(-1);
		QCOMPARE(stack.limit.getInitialDisplayItems(), -1);
	}

	void insertionAtTheLimitRaisesIt() {
		Stack full(20);
		full.limit.setInitialDisplayItems(20);
		// 20 of 20 rows are shown, so the limit is full: it goes to 21 rather than push a row out.
		full.list.addNamed("new", 100);
		QCOMPARE(full.limit.getMaxDisplayItems(), 21);
		QCOMPARE(full.limit.getCount(), 21);
		QCOMPARE(shownValues(full.limit).last(), 100);

		Stack partial(10);
		partial.limit.setInitialDisplayItems(20);
		// Only 10 of the 20 places are taken, so the new row fits and the maximum stays.
		partial.list.addNamed("new", 100);
		QCOMPARE(partial.limit.getMaxDisplayItems(), 20);
		QCOMPARE(partial.limit.getCount(), 11);
	}

	void removalPullsTheNextRowIn() {
		Stack stack(25);
		stack.limit.setInitialDisplayItems(20);
		QSignalSpy layout(&stack.limit, &QAbstractItemModel::layoutChanged);
		// Values 0 to 19 are shown. Without 3 there would be 19 rows, so value 20 comes in at the
		// end.
		QVERIFY(stack.list.removeRow(3));
		QCOMPARE(layout.count(), 0);
		QCOMPARE(stack.limit.getCount(), 20);
		QCOMPARE(shownValues(stack.limit).last(), 20);
	}

	void rowsShownStayTheFirstOnesWhenTheStageChanges() {
		Stack stack(30);
		stack.limit.setInitialDisplayItems(5);
		// Only values 1, 10..19 contain "1"; the limit keeps the first five of them, in order.
		stack.limit.setFilterText("1");
		QCOMPARE(shownValues(stack.limit), (QList<int>{1, 10, 11, 12, 13}));
		stack.limit.setFilterText("");
		QCOMPARE(shownValues(stack.limit), (QList<int>{0, 1, 2, 3, 4}));
		stack.list.addNamed("first", -1);
		QCOMPARE(shownValues(stack.limit), (QList<int>{-1, 0, 1, 2, 3, 4}));
		// Rows are counted in the list, where -1 came last: 0 and 1 go, though -1 stands first in
		// the limit. The maximum is 6 since the insertion, so 5 and 6 come in.
		QVERIFY(stack.list.removeRows(0, 2));
		QCOMPARE(shownValues(stack.limit), (QList<int>{-1, 2, 3, 4, 5, 6}));
	}

	void filterIsTheStagesAndSurvivesAChangeOfStage() {
		Stack stack(10);
		QSignalSpy limitText(&stack.limit, &LimitProxy::filterTextChanged);
		QSignalSpy stageText(stack.stage, &SortFilterProxy::filterTextChanged);
		QSignalSpy limitType(&stack.limit, &LimitProxy::filterTypeChanged);
		stack.limit.setFilterText("item1");
		stack.limit.setFilterText("item1");
		stack.limit.setFilterType(1);
		QCOMPARE(limitText.count(), 1);
		QCOMPARE(stageText.count(), 1);
		QCOMPARE(limitType.count(), 1);
		QCOMPARE(stack.stage->getFilterText(), QString("item1"));

		NamedList other;
		for (int value : {10, 12, 13, 20})
			other.addNamed(QString("item%1").arg(value), value);
		auto otherStage = new NameFilter(&other, Qt::AscendingOrder);
		stack.limit.setSourceModels(otherStage);
		QCOMPARE(stack.limit.getFilterText(), QString("item1"));
		QCOMPARE(stack.limit.getFilterType(), 1);
		// item10, item12 and item13 hold the text, item20 does not, and filter type 1 leaves 13
		// out: the new stage has taken over both settings.
		QCOMPARE(shownValues(stack.limit), (QList<int>{10, 12}));
		QCOMPARE(stack.limit.getListModel<NamedList>(), &other);
		// The look-up is for the list under the stage, so the stage's own type finds nothing.
		QCOMPARE(stack.limit.getListModel<NameFilter>(), nullptr);
	}
};

TESSARON_TEST_MAIN(LimitProxyTest)
#include "limit_proxy_test.moc"
