// The listening base of engine-side models: registration on the engine object, detaching on request from
// another thread, deferred deletion, and the class-named log prefix.
#include "TestApplication.hpp"
#include "model/listener/Listener.hpp"
#include "tool/Utils.hpp"

#include <tessaron/object.hh>

namespace {
// Tests the listening base with a small engine object that can count its listeners and a model
// that counts the pings it receives. A model is registered when it has both its own shared
// pointer, from setSelf(), and an object to monitor; a new monitor moves the registration and a
// null one ends it. Detaching can be asked from another thread, but happens in the model's.
class FakeListener : public tessaron::Listener {
public:
	virtual void onPinged() {}
};

// An engine object that can tell how many listeners it has.
class FakeEngineObject : public tessaron::Object, public tessaron::Listenable<FakeListener> {
public:
	int listenerCount() const {
		int count = 0;
		// Visits the listeners without calling them, so counting adds no pings.
		notifyListeners([&count](const std::shared_ptr<FakeListener> &) { ++count; });
		return count;
	}
	void ping() const {
		notifyListeners([](const std::shared_ptr<FakeListener> &listener) { listener->onPinged(); });
	}
};

class FakeModel : public ::Listener<FakeEngineObject, FakeListener>, public FakeListener, public AbstractObject {
public:
	// The leading `::` is needed: inside the class, plain `Listener` would also find the engine's
	// class of that name, inherited through FakeListener.
	explicit FakeModel(std::shared_ptr<FakeEngineObject> monitor) :
	    ::Listener<FakeEngineObject, FakeListener>(monitor) {}
	void onPinged() override {
		++pings;
	}
	int pings = 0;
	DECLARE_ABSTRACT_OBJECT(FakeModel)
};
} // namespace

class ListenerTest : public QObject {
	Q_OBJECT
private slots:
	void registrationFollowsSelfAndMonitor() {
		auto first = std::make_shared<FakeEngineObject>();
		auto second = std::make_shared<FakeEngineObject>();
		auto model = Utils::makeQObject_ptr<FakeModel>(nullptr);
		model->setSelf(model);
		QCOMPARE(first->listenerCount(), 0);

		model->setMonitor(first);
		QCOMPARE(first->listenerCount(), 1);
		first->ping();
		QCOMPARE(model->pings, 1);

		model->setMonitor(second);
		QCOMPARE(first->listenerCount(), 0);
		QCOMPARE(second->listenerCount(), 1);

		model->setMonitor(nullptr);
		QCOMPARE(second->listenerCount(), 0);
		model->setSelf(nullptr);
	}

	void removeListenerDetachesInTheModelThreadAndDeletesLater() {
		auto engineObject = std::make_shared<FakeEngineObject>();
		auto model = Utils::makeQObject_ptr<FakeModel>(engineObject);
		model->moveToThread(App::getTessaronThread());
		// Becomes null when the model is destroyed, without keeping it alive.
		QPointer<FakeModel> watched = model.get();
		App::postModelBlock([&] { model->setSelf(model); });
		QCOMPARE(engineObject->listenerCount(), 1);

		// Asked twice from the GUI thread: the second request finds nothing left to do.
		emit model->removeListener();
		emit model->removeListener();
		// Gives up the test's own reference, which would keep the model alive.
		model.reset();
		// Requests queued earlier in the model's thread are handled before this empty block.
		App::postModelBlock([] {});
		// Carries out pending deletions now instead of waiting for the event loop.
		App::postModelBlock([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
		QVERIFY(watched.isNull());
		QCOMPARE(engineObject->listenerCount(), 0);
	}

	void classNamedLogLines() {
		FakeModel model(nullptr);
		QCOMPARE(model.getClassName(), QString("FakeModel"));
		QCOMPARE(model.log().arg("hello"), QString("[FakeModel]: hello"));
		// A "%1" inside the message must stay as text.
		QCOMPARE(model.log().arg("50%1 done"), QString("[FakeModel]: 50%1 done"));
	}
};

TESSARON_TEST_MAIN(ListenerTest)
#include "listener_test.moc"
