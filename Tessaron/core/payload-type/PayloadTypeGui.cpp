/*
 * Wraps a shared codec core for QML: JavaScript owns the wrapper, which moves itself to the GUI
 * thread when built in the engine thread.
 */
#include "PayloadTypeGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

PayloadTypeGui::PayloadTypeGui(QSharedPointer<PayloadTypeCore> core) : QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

PayloadTypeGui::~PayloadTypeGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

PayloadTypeCore *PayloadTypeGui::getCore() const {
	return mCore.get();
}
