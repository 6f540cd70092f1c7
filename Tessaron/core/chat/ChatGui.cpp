/*
 * Wraps a shared ChatCore for QML to own; a handle built in the engine thread moves itself to the
 * GUI thread, where its destructor must run.
 */
#include "ChatGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

ChatGui::ChatGui(QSharedPointer<ChatCore> core) : QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

ChatGui::~ChatGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

ChatCore *ChatGui::getCore() const {
	return mCore.get();
}

QSharedPointer<ChatCore> ChatGui::getSharedCore() const {
	return mCore;
}
