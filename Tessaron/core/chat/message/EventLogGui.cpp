/*
 * Gives QML a collectable object around a shared EventLogCore, moved to the GUI thread when built
 * in the engine thread, and destroyed there.
 */
#include "EventLogGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

EventLogGui::EventLogGui(QSharedPointer<EventLogCore> core) : QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

EventLogGui::~EventLogGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

EventLogCore *EventLogGui::getCore() const {
	return mCore.get();
}
