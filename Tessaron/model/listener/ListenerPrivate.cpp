/*
 * Defers each emitted removal request to the event loop, even one from the object's own thread, so
 * the model is not detached inside the emitting call.
 */
#include "ListenerPrivate.hpp"

ListenerPrivate::ListenerPrivate(QObject *parent) : QObject(parent) {
	connect(this, &ListenerPrivate::removeListener, this, &ListenerPrivate::onRemoveListener, Qt::QueuedConnection);
}

void ListenerPrivate::onRemoveListener() {}
