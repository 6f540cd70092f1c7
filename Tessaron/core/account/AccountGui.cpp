/*
 * Leaves the handle to QML's garbage collector and brings it to the GUI thread, where its
 * destructor insists on running.
 */
#include "AccountGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

AccountGui::AccountGui(QSharedPointer<AccountCore> core) : QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	// An object can only be moved away by the thread it lives in, so the creating thread does it
	// here.
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

AccountGui::~AccountGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

AccountCore *AccountGui::getCore() const {
	return mCore.get();
}

QSharedPointer<AccountCore> AccountGui::getSharedCore() const {
	return mCore;
}
