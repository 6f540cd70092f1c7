// The pairing of a GUI-side object A (a core, a list, the application) with its engine-side object B (a
// model): hops that run a callable in the thread of one end while both ends are kept alive, and signal relays.
// A hop toward a pair of which either end is gone is dropped without a word.
#pragma once

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QSharedPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "DeferredDeletion.hpp"
#include "SafeSharedPointer.hpp"

template <class A, class B> class SafeConnection : public QObject {
public:
	using Self = SafeConnection<A, B>;

	static QSharedPointer<Self> create(QSharedPointer<A> core, std::shared_ptr<B> model) {
		return adopt(new Self(core, model, model.get()));
	}
	static QSharedPointer<Self> create(QSharedPointer<A> core, QSharedPointer<B> model) {
		return adopt(new Self(core, model, model.get()));
	}

	~SafeConnection() override {
		QMutexLocker locker(&mLocker);
		const QString coreName = QString::fromLatin1(typeid(A).name());
		const QString modelName = QString::fromLatin1(typeid(B).name());
		if (mModel.isLocked()) reportStillInMemory(mModelObject, "Model", coreName, modelName);
		if (mCore.isLocked()) reportStillInMemory(mCoreObject, "Core", coreName, modelName);
	}

	// True only when both ends still exist; both are then held until the matching unlock().
	bool tryLock() {
		QMutexLocker locker(&mLocker);
		const bool core = mCore.lock();
		const bool model = mModel.lock();
		if (core && !model)
			mCore.unlock();
		else if (!core && model)
			mModel.unlock();
		return core && model;
	}
	void unlock() {
		QMutexLocker locker(&mLocker);
		mCore.unlock();
		mModel.unlock();
	}

	// Runs the callable in the engine-side end's thread (at once when already there).
	template <typename Func> void invokeToModel(Func &&callable) {
		hop(mModel, std::forward<Func>(callable));
	}
	// Runs the callable in the GUI-side end's thread (at once when already there).
	template <typename Func> void invokeToCore(Func &&callable) {
		hop(mCore, std::forward<Func>(callable));
	}

	// A signal of the engine-side end, handled in the thread that emits it (the engine thread), while both ends are
	// held: the GUI-side end, released in its own thread, is not destroyed under a handler that reads it, and a
	// released one is no longer handed the signal. The handler takes the signal's first arguments, as many as it
	// accepts (a member function of the GUI-side end is called on it).
	template <typename Signal, typename Handler>
	QMetaObject::Connection makeConnectToModel(Signal signal, Handler &&handler) {
		if (!mModelObject || !mCoreObject) return {};
		return QObject::connect(
		    mModelObject, signal, mCoreObject,
		    [weak = mSelf, core = mCoreObject,
		     handler = std::forward<Handler>(handler)](const auto &...arguments) mutable {
			    const QSharedPointer<Self> self = weak.toStrongRef();
			    if (!self || !self->tryLock()) return;
			    if constexpr (std::is_member_function_pointer_v<std::decay_t<Handler>>)
				    callWithFirst(handler, std::forward_as_tuple(core, arguments...));
			    else
				    callWithFirst(handler, std::forward_as_tuple(arguments...));
			    self->unlock();
		    },
		    Qt::DirectConnection);
	}
	// A signal of the GUI-side end, handled in the thread that emits it (the GUI thread).
	template <typename Signal, typename Handler>
	QMetaObject::Connection makeConnectToCore(Signal signal, Handler &&handler) {
		if (!mModelObject || !mCoreObject) return {};
		return QObject::connect(mCoreObject, signal, mModelObject, std::forward<Handler>(handler),
		                        Qt::DirectConnection);
	}

	// Removes every Qt connection between the two ends, in both directions.
	void disconnect() {
		if (!tryLock()) return;
		QObject::disconnect(mModelObject, nullptr, mCoreObject, nullptr);
		QObject::disconnect(mCoreObject, nullptr, mModelObject, nullptr);
		unlock();
	}

	void setSelf(QSharedPointer<Self> self) {
		mSelf = self;
	}

private:
	template <class ModelPointer>
	SafeConnection(QSharedPointer<A> core, ModelPointer model, B *modelObject) :
	    mCore(core), mModel(model), mCoreObject(core.get()), mModelObject(modelObject) {}

	static QSharedPointer<Self> adopt(Self *connection) {
		// Whatever thread drops the last reference, the connection is destroyed in its own thread.
		QSharedPointer<Self> shared(connection, &deferDeletion);
		shared->setSelf(shared);
		return shared;
	}

	template <class T, typename Func> void hop(SafeSharedPointer<T> &target, Func &&callable) {
		// The posted wrapper keeps the connection alive until it has unlocked it; a connection that is
		// already being released takes no new hop.
		QSharedPointer<Self> self = mSelf.toStrongRef();
		if (!self || !tryLock()) return;
		QObject *targetObject;
		{
			QMutexLocker locker(&mLocker);
			targetObject = target.get();
		}
		QMetaObject::invokeMethod(
		    targetObject,
		    [self, callable = std::forward<Func>(callable)]() mutable {
			    callable();
			    self->unlock();
		    },
		    Qt::AutoConnection);
	}

	// Calls `handler` with the first arguments of the tuple, as many as it accepts.
	template <typename Handler, typename Tuple, std::size_t... I>
	static constexpr bool acceptsFirst(std::index_sequence<I...>) {
		return std::is_invocable_v<Handler &, std::tuple_element_t<I, Tuple>...>;
	}
	template <typename Handler, typename Tuple, std::size_t Count = std::tuple_size_v<Tuple>>
	static void callWithFirst(Handler &handler, const Tuple &arguments) {
		if constexpr (acceptsFirst<Handler, Tuple>(std::make_index_sequence<Count>{}))
			std::apply([&handler](const auto &...first) { std::invoke(handler, first...); },
			           firstOf(arguments, std::make_index_sequence<Count>{}));
		else
			callWithFirst<Handler, Tuple, Count - 1>(handler, arguments);
	}
	template <typename Tuple, std::size_t... I> static auto firstOf(const Tuple &arguments, std::index_sequence<I...>) {
		return std::forward_as_tuple(std::get<I>(arguments)...);
	}

	static void reportStillInMemory(QObject *end, const char *kind, const QString &coreName, const QString &modelName) {
		QTimer::singleShot(1000, end, [kind, coreName, modelName]() {
			qCritical().noquote() << QStringLiteral("[SafeConnection] Destroyed 1s ago but a %1 is still in memory.")
			                             .arg(QLatin1String(kind))
			                      << "Core:" << coreName << "Model:" << modelName;
		});
	}

	SafeSharedPointer<A> mCore;
	SafeSharedPointer<B> mModel;
	QMutex mLocker;
	QWeakPointer<Self> mSelf;
	A *const mCoreObject;
	B *const mModelObject;
};
