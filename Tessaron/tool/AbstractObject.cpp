#include "AbstractObject.hpp"

#include "tool/thread/Thread.hpp"

QString AbstractObject::log() const {
	// One pass, so that a class name holding "%2" cannot swallow the placeholder.
	return QStringLiteral("[%1]: %2").arg(getClassName(), QStringLiteral("%1"));
}

bool AbstractObject::isInTessaronThread() {
	return Thread::isInTessaronThread();
}

bool AbstractObject::mustBeInTessaronThread(const QString &context) {
	return Thread::mustBeInTessaronThread(context);
}

bool AbstractObject::mustBeInMainThread(const QString &context) {
	return Thread::mustBeInMainThread(context);
}
