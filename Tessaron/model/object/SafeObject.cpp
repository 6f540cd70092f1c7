/*
 * Holds one value without a lock, so it belongs to the object's own thread, whereas the deleted
 * flag is atomic and may be set from another. The setters do not consult that flag; whoever
 * delivers a result has to test it.
 */
#include "SafeObject.hpp"

SafeObject::SafeObject(QObject *parent) : SafeObject(QVariant(), parent) {}

// Like every asynchronous value object, created without parent whatever is given.
SafeObject::SafeObject(const QVariant &defaultValue, QObject *) : QObject(nullptr), mValue(defaultValue) {}

QVariant SafeObject::getValue() const {
	return mValue;
}

void SafeObject::setDefaultValue(const QVariant &value) {
	mValue = value;
}

void SafeObject::onSetValue(const QVariant &value) {
	// A result equal to the default set earlier counts as unchanged and is not signalled.
	if (value == mValue) return;
	mValue = value;
	emit valueChanged(mValue);
}

bool SafeObject::isDeleted() const {
	return mDeleted;
}

void SafeObject::setDeleted() {
	mDeleted = true;
}
