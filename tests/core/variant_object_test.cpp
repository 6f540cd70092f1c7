// Asynchronous values: a default at once, the engine thread's answer later, recomputations on triggers, and
// answers or triggers that arrive after QML dropped the object.
#include <QSemaphore>

#include "TestApplication.hpp"
#include "core/variant/VariantObject.hpp"

namespace {
class Trigger : public QObject {
	Q_OBJECT
signals:
	void fired(int value);
};

void drain() {
	App::postModelBlock([] {});
	QCoreApplication::processEvents();
	QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
	App::postModelBlock([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
}
} // namespace

class VariantObjectTest : public QObject {
	Q_OBJECT
private slots:
	void defaultThenAnswerFromTheEngineThread() {
		VariantObject object("haveAccount", QVariant(false));
		QSignalSpy changed(&object, &VariantObject::valueChanged);
		QThread *computedIn = nullptr;
		object.makeRequest([&computedIn] {
			computedIn = QThread::currentThread();
			return true;
		});
		object.requestValue();
		QCOMPARE(object.getValue(), QVariant(false));
		QTRY_COMPARE(changed.count(), 1);
		QCOMPARE(object.getValue(), QVariant(true));
		QCOMPARE(computedIn, App::getTessaronThread());
	}

	void equalAnswersChangeNothing() {
		VariantObject object("isMe", QVariant(false));
		QSignalSpy changed(&object, &VariantObject::valueChanged);
		Trigger trigger;
		std::atomic_int runs{0};
		object.makeRequest([&runs] {
			++runs;
			return false;
		});
		object.makeUpdate(&trigger, &Trigger::fired);
		object.requestValue();
		emit trigger.fired(1);
		emit trigger.fired(2);
		QTRY_COMPARE(runs.load(), 3);
		drain();
		QCOMPARE(changed.count(), 0);

		object.setDefaultValue(QVariant(true));
		QCOMPARE(object.getValue(), QVariant(true));
		QCOMPARE(changed.count(), 0);
	}

	void conditionalUpdateFromTheEngineThread() {
		VariantObject object("findFriendByAddress");
		Trigger trigger;
		std::atomic_int runs{0};
		object.makeRequest([&runs] { return ++runs; });
		object.makeUpdateCond(&trigger, &Trigger::fired, [](int value) { return value == 7; });
		App::postModelBlock([&] {
			emit trigger.fired(3);
			emit trigger.fired(7);
		});
		QTRY_COMPARE(object.getValue(), QVariant(1));
		drain();
		QCOMPARE(runs.load(), 1);
	}

	void droppedWhileTheComputationIsQueued() {
		QSemaphore engineBusy;
		App::postModelAsync([&] { engineBusy.acquire(); });
		std::atomic_bool computed{false};
		Trigger trigger;
		auto object = new VariantObject("getDisplayName", QVariant("alice"));
		QPointer<VariantObject> watched = object;
		object->makeRequest([&computed] {
			computed = true;
			return QVariant("Alice Liddell");
		});
		object->makeUpdate(&trigger, &Trigger::fired);
		object->requestValue();
		delete object;
		// A trigger after the object is gone reaches nothing.
		emit trigger.fired(1);
		engineBusy.release();
		QTRY_VERIFY(computed);
		drain();
		QVERIFY(watched.isNull());
	}
};

TESSARON_TEST_MAIN(VariantObjectTest)
#include "variant_object_test.moc"
