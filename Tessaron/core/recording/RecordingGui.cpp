/*
 * Keeps the core alive through a shared pointer, leaves its own deletion to the QML engine, and
 * moves to the App's thread when built in the engine thread.
 */
#include "RecordingGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

RecordingGui::RecordingGui(QSharedPointer<RecordingCore> core) : QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

RecordingGui::~RecordingGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

RecordingCore *RecordingGui::getCore() const {
	return mCore.get();
}
