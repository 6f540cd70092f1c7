/*
 * Gives a CallCore a parentless QObject as its handle: having no parent lets it change threads,
 * and its destructor checks that it dies in the GUI thread.
 */
#include "CallGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

CallGui::CallGui(QSharedPointer<CallCore> core) : QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

CallGui::~CallGui() {
	mustBeInMainThread(QStringLiteral("~CallGui"));
}

CallCore *CallGui::getCore() const {
	return mCore.get();
}

QSharedPointer<CallCore> CallGui::getSharedCore() const {
	return mCore;
}
