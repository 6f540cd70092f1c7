/*
 * Leaves native events to Qt's normal handling by returning false.
 */
#include "LockEventFilter.hpp"

LockEventFilter::LockEventFilter(QObject *parent) : QObject(parent) {}

bool LockEventFilter::nativeEventFilter(const QByteArray &, void *, qintptr *) {
	return false;
}
