/*
 * Wraps a shared ChatMessageCore in a QObject that QML may collect; a handle built in the engine
 * thread moves to the GUI thread, where it must also be destroyed.
 */
#include "ChatMessageGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

ChatMessageGui::ChatMessageGui(QSharedPointer<ChatMessageCore> core) : QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

ChatMessageGui::~ChatMessageGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

ChatMessageCore *ChatMessageGui::getCore() const {
	return mCore.get();
}

QSharedPointer<ChatMessageCore> ChatMessageGui::getSharedCore() const {
	return mCore;
}
