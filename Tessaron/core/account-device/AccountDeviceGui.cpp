/*
 * Wraps a shared device core for QML, which owns the wrapper; mCore keeps the core alive as long
 * as the wrapper exists, even after the list drops it.
 */
#include "AccountDeviceGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

AccountDeviceGui::AccountDeviceGui(QSharedPointer<AccountDeviceCore> core) : QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

AccountDeviceGui::~AccountDeviceGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

AccountDeviceCore *AccountDeviceGui::getCore() const {
	return mCore.get();
}
