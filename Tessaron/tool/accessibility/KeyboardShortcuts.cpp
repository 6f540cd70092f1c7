/*
 * Holds one shared object that turns two key sequences into calls of two stored functions. The
 * functions are static, so they can be set before or after that object exists, and a key press
 * whose function is unset does nothing.
 */
#include "KeyboardShortcuts.hpp"

#include <QShortcut>

#include "tool/thread/Thread.hpp"

std::shared_ptr<KeyboardShortcuts> KeyboardShortcuts::sInstance;
KeyboardShortcuts::CallAction KeyboardShortcuts::sAcceptCall;
KeyboardShortcuts::CallAction KeyboardShortcuts::sDeclineCall;

std::shared_ptr<KeyboardShortcuts> KeyboardShortcuts::create(QQuickWindow *window) {
	if (!sInstance)
		sInstance = std::make_shared<KeyboardShortcuts>(window);
	else if (!sInstance->mWindow)
		sInstance->bind(window);
	return sInstance;
}

KeyboardShortcuts::KeyboardShortcuts(QQuickWindow *window) : QObject(nullptr) {
	Thread::mustBeInMainThread(QStringLiteral("[KeyboardShortcuts]: KeyboardShortcuts(QQuickWindow *)"));
	bind(window);
}

void KeyboardShortcuts::bind(QQuickWindow *window) {
	// The QPointer turns null when the window is destroyed, which is what create() tests before
	// binding again. A null window leaves the object unbound, so a later create() can still bind
	// it.
	mWindow = window;
	if (!window) return;
	// The shortcuts belong to the window: they are deleted with it.
	mAcceptCallShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), window);
	mDeclineCallShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), window);
	mAcceptCallShortcut->setContext(Qt::ApplicationShortcut);
	mDeclineCallShortcut->setContext(Qt::ApplicationShortcut);
	// The handlers look up the stored function at each key press, so setCallActions() takes effect
	// without binding again.
	connect(mAcceptCallShortcut, &QShortcut::activated, this, &KeyboardShortcuts::onAcceptCallShortcut);
	connect(mDeclineCallShortcut, &QShortcut::activated, this, &KeyboardShortcuts::onDeclineCallShortcut);
}

void KeyboardShortcuts::setCallActions(CallAction accept, CallAction decline) {
	sAcceptCall = std::move(accept);
	sDeclineCall = std::move(decline);
}

void KeyboardShortcuts::onAcceptCallShortcut() {
	if (sAcceptCall) sAcceptCall();
}

void KeyboardShortcuts::onDeclineCallShortcut() {
	if (sDeclineCall) sDeclineCall();
}
