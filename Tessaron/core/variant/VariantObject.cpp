/*
 * Splits a value into two SafeObject halves, one for the GUI side and one moved to the engine
 * thread, so that QML can read it while it is computed elsewhere. A request emitted by the first
 * half runs the installed computation; the answer leaves through the second half, is stored in the
 * first, and is announced to QML by valueChanged. An answer that is a QML handle is kept alive by
 * hold() until release() lets it go.
 */
#include "VariantObject.hpp"

#include <QJSEngine>

#include "core/App.hpp"
#include "tool/thread/DeferredDeletion.hpp"

VariantObject::VariantObject(const QString &name, QObject *parent) : VariantObject(name, QVariant(), parent) {}

// Created without parent whatever is given: QML owns the object it receives.
VariantObject::VariantObject(const QString &name, const QVariant &defaultValue, QObject *) :
    QObject(nullptr), mName(name) {
	mCoreObject = QSharedPointer<SafeObject>(new SafeObject(defaultValue), &deferDeletion);
	mModelObject = QSharedPointer<SafeObject>(new SafeObject(), &deferDeletion);
	if (auto engineThread = App::getTessaronThread()) mModelObject->moveToThread(engineThread);
	// The QML garbage collector must never delete the halves: their own shared pointers do.
	QJSEngine::setObjectOwnership(mCoreObject.get(), QJSEngine::CppOwnership);
	QJSEngine::setObjectOwnership(mModelObject.get(), QJSEngine::CppOwnership);

	mConnection = Connection::create(mCoreObject, mModelObject);
	QWeakPointer<Connection> weakConnection = mConnection;
	SafeObject *coreObject = mCoreObject.get();
	mConnection->makeConnectToModel(&SafeObject::setValue, [weakConnection, coreObject](const QVariant &value) {
		if (auto connection = weakConnection.toStrongRef()) {
			connection->invokeToCore([coreObject, value]() {
				if (!coreObject->isDeleted()) coreObject->onSetValue(value);
				// An answer for a value already dropped: its handle reached no one.
				else if (QObject *handle = handleIn(value))
					handle->deleteLater();
			});
		}
	});
	connect(mCoreObject.get(), &SafeObject::valueChanged, this, [this](const QVariant &value) {
		// Held before the signal, so that the new handle is already referred to when scripts
		// react.
		hold(value);
		emit valueChanged(value);
	});
}

VariantObject::~VariantObject() {
	release();
	// Both halves are marked before the pointers go: calls still queued test this mark and do
	// nothing with the value.
	mCoreObject->setDeleted();
	mModelObject->setDeleted();
	mConnection.reset();
	mModelObject.reset();
	mCoreObject.reset();
}

QVariant VariantObject::getValue() const {
	return mCoreObject->getValue();
}

void VariantObject::setDefaultValue(const QVariant &value) {
	mCoreObject->setDefaultValue(value);
}

void VariantObject::requestValue() {
	if (mCoreObject) emit mCoreObject->requestValue();
}

void VariantObject::invokeRequestValue() {
	requestFrom(mConnection, mCoreObject.get());
}

void VariantObject::requestFrom(const QWeakPointer<Connection> &weakConnection, SafeObject *coreObject) {
	if (auto connection = weakConnection.toStrongRef()) {
		connection->invokeToCore([coreObject]() {
			if (!coreObject->isDeleted()) emit coreObject->requestValue();
		});
	}
}

QObject *VariantObject::handleIn(const QVariant &value) {
	QObject *object = value.value<QObject *>();
	// An object with a parent or with C++ ownership already has an owner and is left alone.
	return object && !object->parent() && QJSEngine::objectOwnership(object) == QJSEngine::JavaScriptOwnership
	           ? object
	           : nullptr;
}

void VariantObject::hold(const QVariant &value) {
	release();
	QObject *handle = handleIn(value);
	if (!handle) return;
	if (QJSEngine *engine = qjsEngine(this))
		mHeld = engine->newQObject(handle);
	else
		mOwned = handle;
}

void VariantObject::release() {
	mHeld = QJSValue();
	// The pointer is null if the handle was already deleted elsewhere; deleteLater() spares code
	// still using it in the current event.
	if (mOwned) mOwned->deleteLater();
	mOwned = nullptr;
}
