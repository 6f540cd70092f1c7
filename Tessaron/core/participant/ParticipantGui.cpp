/*
 * Hands QML a shared participant core, through a handle that has to be destroyed in the GUI
 * thread.
 */
#include "ParticipantGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

ParticipantGui::ParticipantGui(QObject *parent) : QObject(parent), mCore(ParticipantCore::create(nullptr)) {}

ParticipantGui::ParticipantGui(QSharedPointer<ParticipantCore> core) : QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	// A handle made in the engine thread is pushed over from here, since a QObject can be moved
	// only by the thread it lives in.
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

ParticipantGui::~ParticipantGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

ParticipantCore *ParticipantGui::getCore() const {
	return mCore.get();
}
