#include "DeferredDeletion.hpp"

#include <QCoreApplication>
#include <QThread>

void deferDeletion(QObject *object) {
	// Once the application object is going, no event loop runs in its thread any more, and Qt destroys what is still
	// posted to that thread while holding the lock that posting takes. An object of the thread released then (held
	// by a queued call being destroyed) would post its deletion under that lock and wait for ever: it is left to the
	// end of the process instead, which is what its deferred deletion would have come to.
	if (!QCoreApplication::instance() && object->thread() == QThread::currentThread()) return;
	object->deleteLater();
}
