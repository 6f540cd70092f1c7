// Asynchronous values: a default at once, the engine thread's answer later, recomputations on triggers, and
// answers or triggers that arrive after QML dropped the object, and the handles that answers carry.
#include <QJSEngine>
#include <QSemaphore>

#include "TestApplication.hpp"
#include "core/friend/FriendGui.hpp"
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

// A contact handle as the look-ups make one in the engine thread; `destroyed` is set when it goes.
QVariant contactHandle(std::atomic_bool &destroyed) {
	auto handle = new FriendGui(QSharedPointer<FriendCore>());
	QObject::connect(handle, &QObject::destroyed, [&destroyed] { destroyed = true; });
	return QVariant::fromValue(handle);
}

void collect(QJSEngine &engine) {
	engine.collectGarbage();
	drain();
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

	// A handle lives as long as it is the value, even when no script refers to it, and goes with the value.
	void handleHeldWhileItIsTheValue() {
		QJSEngine engine;
		std::atomic_bool destroyed{false};
		auto object = new VariantObject("findFriendByAddress");
		QPointer<VariantObject> watched = object;
		QJSValue script = engine.newQObject(object);
		object->makeRequest([&destroyed] { return contactHandle(destroyed); });
		object->requestValue();
		QTRY_VERIFY(object->getValue().isValid());
		QVERIFY(script.property("value").isQObject());
		collect(engine);
		QVERIFY(!destroyed);
		QVERIFY(script.property("value").isQObject());

		script = QJSValue();
		collect(engine);
		QVERIFY(watched.isNull());
		collect(engine);
		QVERIFY(destroyed);
	}

	// The handle of an answer that arrives once the object is gone reached no one.
	void handleAnsweredAfterTheObjectWentIsDeleted() {
		QSemaphore engineBusy;
		App::postModelAsync([&] { engineBusy.acquire(); });
		std::atomic_bool computed{false}, destroyed{false};
		auto object = new VariantObject("findFriendByAddress");
		object->makeRequest([&computed, &destroyed] {
			computed = true;
			return contactHandle(destroyed);
		});
		object->requestValue();
		delete object;
		engineBusy.release();
		QTRY_VERIFY(computed);
		QTRY_VERIFY(destroyed);
	}
};

TESSARON_TEST_MAIN(VariantObjectTest)
#include "variant_object_test.moc"
