// A value that QML reads at once and that the engine thread fills in later: the property `value` holds a
// default until the computation has answered, then the answer, and is recomputed on the triggers installed.
// Producers (the look-ups of Utils) return it to QML, which owns it.
#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QVariant>

#include "model/object/SafeObject.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class VariantObject : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(QVariant value READ getValue NOTIFY valueChanged)

public:
	using Connection = SafeConnection<SafeObject, SafeObject>;

	VariantObject(const QString &name, const QVariant &defaultValue, QObject *parent = nullptr);
	explicit VariantObject(const QString &name, QObject *parent = nullptr);
	~VariantObject() override;

	QVariant getValue() const;
	// Sets the value without any signal, for a producer that knows the answer at once.
	void setDefaultValue(const QVariant &value);
	// Starts a computation; a producer calls it once, last, before returning the object.
	void requestValue();
	// Asks for a new computation, from any thread.
	void invokeRequestValue();

	// Installs the computation (a callable without arguments returning a value), run in the engine thread at
	// each request.
	template <typename Computation> void makeRequest(Computation &&computation) {
		QWeakPointer<Connection> weakConnection = mConnection;
		SafeObject *modelObject = mModelObject.get();
		mConnection->makeConnectToCore(
		    &SafeObject::requestValue,
		    [weakConnection, modelObject, computation = std::forward<Computation>(computation)]() {
			    if (auto connection = weakConnection.toStrongRef()) {
				    connection->invokeToModel([modelObject, computation]() {
					    emit modelObject->setValue(QVariant::fromValue(computation()));
				    });
			    }
		    });
	}
	// Each emission of `signal` asks for a new computation.
	template <typename Sender, typename Signal> void makeUpdate(Sender *sender, Signal signal) {
		QWeakPointer<Connection> weakConnection = mConnection;
		SafeObject *coreObject = mCoreObject.get();
		QObject::connect(
		    sender, signal, coreObject, [weakConnection, coreObject]() { requestFrom(weakConnection, coreObject); },
		    Qt::DirectConnection);
	}
	// The same, only for the emissions whose arguments `condition` accepts (tested in the emitting thread).
	template <typename Sender, typename Signal, typename Condition>
	void makeUpdateCond(Sender *sender, Signal signal, Condition &&condition) {
		QWeakPointer<Connection> weakConnection = mConnection;
		SafeObject *coreObject = mCoreObject.get();
		QObject::connect(
		    sender, signal, coreObject,
		    [weakConnection, coreObject, condition = std::forward<Condition>(condition)](auto &&...args) {
			    if (condition(args...)) requestFrom(weakConnection, coreObject);
		    },
		    Qt::DirectConnection);
	}

	DECLARE_ABSTRACT_OBJECT(VariantObject)

signals:
	void valueChanged(QVariant value);

private:
	// Triggers go through the GUI-thread half, which outlives this object until its deferred deletion, and
	// never touch this object itself: a trigger that arrives after its destruction is dropped there.
	static void requestFrom(const QWeakPointer<Connection> &weakConnection, SafeObject *coreObject);
	// The object of a value when it is a handle made for QML: without parent, owned by the JavaScript engine.
	static QObject *handleIn(const QVariant &value);
	// Keeps the handle of the new value for as long as it is the value, and lets go of the previous one.
	void hold(const QVariant &value);
	void release();

	QString mName;
	QSharedPointer<SafeObject> mCoreObject;
	QSharedPointer<SafeObject> mModelObject;
	QSharedPointer<Connection> mConnection;
	// The handle of the value, referred to for the JavaScript engine: its garbage collector takes it once neither
	// this object nor a script refers to it, and never while it is the value.
	QJSValue mHeld;
	// The handle of the value when this object has no engine (it is not, or no longer, QML's): nothing else knows
	// of it, it goes with this object or with its value.
	QPointer<QObject> mOwned;
};
