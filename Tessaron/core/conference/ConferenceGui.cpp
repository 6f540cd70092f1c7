/*
 * Wraps a shared ConferenceCore in a handle that the QML engine owns and collects, while the
 * shared pointer keeps the core alive as long as the handle.
 */
#include "ConferenceGui.hpp"

#include <QDebug>
#include <QJSEngine>

#include "core/App.hpp"

ConferenceGui::ConferenceGui() : ConferenceGui(ConferenceCore::create(nullptr)) {}

ConferenceGui::ConferenceGui(QSharedPointer<ConferenceCore> core) : QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	// A handle made in the engine thread must move, since its destructor demands the GUI thread.
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

ConferenceGui::~ConferenceGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	qDebug() << "[ConferenceGui] delete" << this;
}

ConferenceCore *ConferenceGui::getCore() const {
	return mCore.get();
}

QSharedPointer<ConferenceCore> ConferenceGui::getSharedCore() const {
	return mCore;
}
