/*
 * Wraps a shared ParticipantDeviceCore in a small object that QML owns and may collect, while the
 * core lives on for its other holders.
 */
#include "ParticipantDeviceGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

ParticipantDeviceGui::ParticipantDeviceGui(QSharedPointer<ParticipantDeviceCore> core) :
    QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	// A handle made in the engine thread must move, since its destructor expects the main thread.
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

ParticipantDeviceGui::~ParticipantDeviceGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

ParticipantDeviceCore *ParticipantDeviceGui::getCore() const {
	return mCore.get();
}

QSharedPointer<ParticipantDeviceCore> ParticipantDeviceGui::getSharedCore() const {
	return mCore;
}
