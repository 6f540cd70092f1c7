/*
 * Wraps a shared CallHistoryCore for QML, which owns the wrapper and may collect it; one made in
 * the engine thread moves itself to the GUI thread.
 */
#include "CallHistoryGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

CallHistoryGui::CallHistoryGui(QSharedPointer<CallHistoryCore> core) : QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

CallHistoryGui::~CallHistoryGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

CallHistoryCore *CallHistoryGui::getCore() const {
	return mCore.get();
}
