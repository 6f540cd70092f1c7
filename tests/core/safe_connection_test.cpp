// Pairing a GUI-side object with an engine-side object: locking, hops in both directions, relays, and
// pairs created and destroyed while hops are in flight.
#include <QRandomGenerator>
#include <QSemaphore>

#include "TestApplication.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/SafeConnection.hpp"

namespace {
// Counts cores and models together, so one live pair reads 2. Atomic because the two kinds of
// object live in different threads.
std::atomic_int gAlive{0};
// Raised by the hops of the stress test in both threads and never reset.
std::atomic_int gHopsRun{0};

class CoreSide : public QObject {
	Q_OBJECT
public:
	CoreSide() {
		++gAlive;
	}
	~CoreSide() override {
		--gAlive;
	}
	int value = 0;
signals:
	void lRequest(int value);
};

class ModelSide : public QObject {
	Q_OBJECT
public:
	ModelSide() {
		++gAlive;
	}
	~ModelSide() override {
		--gAlive;
	}
	int value = 0;
signals:
	void changed(int value);
};

using Connection = SafeConnection<CoreSide, ModelSide>;

// The deleter is deleteLater, so dropping the last reference leaves the object in memory until its
// thread handles the deferred deletion. Several tests work inside that interval.
QSharedPointer<CoreSide> makeCore() {
	return QSharedPointer<CoreSide>(new CoreSide(), &QObject::deleteLater);
}

// Built in the calling thread, then moved: a QObject can only be pushed to another thread from the
// one it lives in, and only without a parent.
std::shared_ptr<ModelSide> makeModel() {
	auto model = Utils::makeQObject_ptr<ModelSide>();
	model->moveToThread(App::getTessaronThread());
	return model;
}

// Lets every queued hop and deferred deletion of both threads run.
void drain() {
	// One pass is not enough: a hop run in one thread may post a hop or a deletion to the other.
	// Deferred deletions are sent explicitly because processEvents() alone can leave them pending.
	for (int i = 0; i < 3; ++i) {
		App::postModelBlock([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
		QCoreApplication::processEvents();
		QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
	}
}
} // namespace

class SafeConnectionTest : public QObject {
	Q_OBJECT
private slots:
	// Runs after each test, so an end that outlives its pair fails the test that leaked it, not a
	// later one.
	void cleanup() {
		drain();
		QTRY_COMPARE(gAlive.load(), 0);
	}

	void lockCounting() {
		auto core = makeCore();
		auto model = makeModel();
		auto connection = Connection::create(core, model);
		QVERIFY(connection->tryLock());
		QVERIFY(connection->tryLock());
		// From here only the connection's two locks keep the ends in memory.
		core.reset();
		model.reset();
		connection->unlock();
		// Still held by the second lock.
		drain();
		QCOMPARE(gAlive.load(), 2);
		connection->unlock();
		// One surplus unlock warns twice, once for each end.
		QTest::ignoreMessage(QtWarningMsg, "[SafeConnection] too much unlocking");
		QTest::ignoreMessage(QtWarningMsg, "[SafeConnection] too much unlocking");
		connection->unlock();
		drain();
		QCOMPARE(gAlive.load(), 0);
		QVERIFY(!connection->tryLock());
	}

	void halfLockIsUndone() {
		auto core = makeCore();
		auto model = makeModel();
		auto connection = Connection::create(core, model);
		// Only the model goes; the core is still referenced, so one of the two ends could still be
		// locked.
		model.reset();
		drain();
		QVERIFY(!connection->tryLock());
		// Nothing stayed locked: one unlock is one too many for both ends.
		QTest::ignoreMessage(QtWarningMsg, "[SafeConnection] too much unlocking");
		QTest::ignoreMessage(QtWarningMsg, "[SafeConnection] too much unlocking");
		connection->unlock();
	}

	void hopsRunInTheTargetThreadInOrder() {
		auto core = makeCore();
		auto model = makeModel();
		auto connection = Connection::create(core, model);

		QThread *modelThread = nullptr;
		connection->invokeToModel([&] { modelThread = QThread::currentThread(); });
		drain();
		QCOMPARE(modelThread, App::getTessaronThread());

		bool ranAtOnce = false;
		// Called from the core's own thread, the hop runs before invokeToCore returns, with no
		// event processing needed.
		connection->invokeToCore([&] { ranAtOnce = true; });
		QVERIFY(ranAtOnce);

		QList<int> order;
		App::postModelBlock([&] {
			for (int i = 0; i < 20; ++i)
				connection->invokeToCore([&order, i] { order.append(i); });
		});
		// The engine thread has posted all 20 hops, but this thread has processed no events since,
		// so none has run.
		QVERIFY(order.isEmpty());
		QTRY_COMPARE(order.size(), 20);
		QVERIFY(std::is_sorted(order.begin(), order.end()));
	}

	void hopToAGoneEndIsDropped() {
		// Dropping a hop must also be silent: a warning, such as one about a surplus unlock, fails
		// the test.
		QTest::failOnWarning(QRegularExpression(".*"));
		auto core = makeCore();
		auto model = makeModel();
		auto connection = Connection::create(core, model);
		model.reset();
		drain();
		bool ran = false;
		connection->invokeToModel([&] { ran = true; });
		// The core is still alive here, yet its hop is dropped too: a hop needs both ends.
		connection->invokeToCore([&] { ran = true; });
		drain();
		QVERIFY(!ran);
	}

	void hopKeepsBothEndsAlive() {
		auto core = makeCore();
		auto model = makeModel();
		auto connection = Connection::create(core, model);
		QSemaphore engineBusy;
		// Holds the engine thread, so the hop posted next stays queued until the release below and
		// the core is dropped while it is pending.
		App::postModelAsync([&] { engineBusy.acquire(); });
		bool coreAliveDuringHop = false;
		QPointer<CoreSide> watchedCore = core.get();
		connection->invokeToModel([&] { coreAliveDuringHop = !watchedCore.isNull(); });
		core.reset();
		// Would delete the core now if the pending hop did not hold it.
		QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
		QVERIFY(watchedCore);
		engineBusy.release();
		drain();
		QVERIFY(coreAliveDuringHop);
		QTRY_VERIFY(watchedCore.isNull());
	}

	void hopThroughAReleasedConnectionIsRefused() {
		auto core = makeCore();
		auto model = makeModel();
		auto connection = Connection::create(core, model);
		// Holds no reference, so the reset below drops the last one. The pointer is usable only
		// until drain() runs the deletion.
		Connection *released = connection.get();
		connection.reset();
		// Released, its deferred deletion not run yet: it takes no new hop.
		bool ran = false;
		released->invokeToModel([&] { ran = true; });
		released->invokeToCore([&] { ran = true; });
		drain();
		QVERIFY(!ran);
	}

	void relaysAndDisconnect() {
		auto core = makeCore();
		auto model = makeModel();
		auto connection = Connection::create(core, model);
		// The ends are captured as raw pointers, so the relay does not own them. Request 21 sets
		// the model's value to 21 and emits 42, which the second relay hops back into the core's
		// value.
		connection->makeConnectToCore(&CoreSide::lRequest, [connection, model = model.get()](int value) {
			connection->invokeToModel([model, value] {
				model->value = value;
				emit model->changed(value * 2);
			});
		});
		QThread *relayThread = nullptr;
		connection->makeConnectToModel(&ModelSide::changed, [&relayThread, connection, core = core.get()](int value) {
			relayThread = QThread::currentThread();
			connection->invokeToCore([core, value] { core->value = value; });
		});
		emit core->lRequest(21);
		QTRY_COMPARE(core->value, 42);
		QCOMPARE(model->value, 21);
		QCOMPARE(relayThread, App::getTessaronThread());

		connection->disconnect();
		emit core->lRequest(5);
		drain();
		// Would be 5 if the first relay were still connected.
		QCOMPARE(model->value, 21);
	}

	// A GUI-side end released (its deletion pending in its thread) is not handed the engine-side end's signals: a
	// handler reading it would meet it half destroyed.
	void aReleasedCoreGetsNoMoreModelSignals() {
		auto core = makeCore();
		auto model = makeModel();
		auto connection = Connection::create(core, model);
		// Atomic because the handler runs in the engine thread, where the signal is emitted.
		std::atomic_int handled{0};
		connection->makeConnectToModel(&ModelSide::changed, [&handled](int) { ++handled; });
		App::postModelBlock([&] { emit model->changed(1); });
		QCOMPARE(handled.load(), 1);
		core.reset();
		App::postModelBlock([&] { emit model->changed(2); });
		QCOMPARE(handled.load(), 1);
	}

	void destroyedWhileLockedReportsAfterOneSecond() {
		auto core = makeCore();
		auto model = makeModel();
		auto connection = Connection::create(core, model);
		// This lock is never released by the test, so the connection is destroyed while it still
		// holds both ends.
		QVERIFY(connection->tryLock());
		// Expected messages must be registered before they are logged, and one that never arrives
		// fails the test.
		QTest::ignoreMessage(
		    QtCriticalMsg,
		    QRegularExpression("^\\[SafeConnection\\] Destroyed 1s ago but a Model is still in memory\\. "
		                       "Core: \\S*CoreSide\\S* Model: \\S*ModelSide\\S*$"));
		QTest::ignoreMessage(
		    QtCriticalMsg,
		    QRegularExpression("^\\[SafeConnection\\] Destroyed 1s ago but a Core is still in memory\\."));
		connection.reset();
		bool reported = false;
		// Keeps the event loop running past the one-second mark, so the report has time to appear.
		QTimer::singleShot(1500, this, [&] { reported = true; });
		QTRY_VERIFY_WITH_TIMEOUT(reported, 3000);
		App::postModelBlock([] {});
	}

	// Pairs created and destroyed in both threads while hops in both directions are in flight. Run under the
	// address sanitizer, it shows that no hop reaches a freed end and that nothing leaks.
	void stressPairsDestroyedDuringHops() {
		for (int round = 0; round < 30; ++round) {
			struct Pair {
				QSharedPointer<CoreSide> core;
				std::shared_ptr<ModelSide> model;
				QSharedPointer<Connection> connection;
			};
			QList<Pair> pairs;
			for (int i = 0; i < 20; ++i) {
				Pair pair{makeCore(), makeModel(), nullptr};
				pair.connection = Connection::create(pair.core, pair.model);
				auto connection = pair.connection;
				// The lambda carries its own reference to the connection, apart from the one in
				// the pair.
				pair.connection->makeConnectToModel(&ModelSide::changed, [connection, core = pair.core.get()](int v) {
					connection->invokeToCore([core, v] {
						core->value = v;
						++gHopsRun;
					});
				});
				pairs.append(pair);
			}
			for (auto &pair : pairs) {
				auto model = pair.model.get();
				for (int k = 0; k < 5; ++k) {
					// Each pair gets five hops, and each that runs emits a signal relayed back
					// towards the core, so traffic flows both ways while ends are dropped.
					pair.connection->invokeToModel([model, k] {
						++gHopsRun;
						emit model->changed(k);
					});
				}
			}
			// Drop ends in random order: some from the GUI thread, some models from the engine thread.
			auto *random = QRandomGenerator::global();
			for (auto &pair : pairs) {
				switch (random->bounded(3)) {
					case 0:
						pair.core.reset();
						break;
					case 1:
						// Moving the pointer out leaves the pair without a model, so this
						// reference is dropped in the engine thread; mutable lets the lambda reset
						// its capture.
						App::postModelAsync([model = std::move(pair.model)]() mutable { model.reset(); });
						break;
					default:
						pair.connection.reset();
						break;
				}
			}
			// Runs hops that have already reached this thread while some pairs are only partly
			// dropped. With no drain between rounds, leftovers overlap the next round.
			QCoreApplication::processEvents();
			pairs.clear();
		}
		drain();
		// No exact count is possible: hops that find an end gone are dropped, and how many do
		// depends on timing and the random choices.
		QVERIFY(gHopsRun > 0);
	}
};

TESSARON_TEST_MAIN(SafeConnectionTest)
#include "safe_connection_test.moc"
