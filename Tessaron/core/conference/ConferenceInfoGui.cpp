/*
 * Hands a shared meeting core to QML through a wrapper the JavaScript garbage collector may
 * delete.
 */
#include "ConferenceInfoGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

ConferenceInfoGui::ConferenceInfoGui() : ConferenceInfoGui(ConferenceInfoCore::create(nullptr)) {}

ConferenceInfoGui::ConferenceInfoGui(QSharedPointer<ConferenceInfoCore> core) :
    QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	// Only the thread an object lives in can push it to another.
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

ConferenceInfoGui::~ConferenceInfoGui() {
	mustBeInMainThread(QStringLiteral("~ConferenceInfoGui"));
}

ConferenceInfoCore *ConferenceInfoGui::getCore() const {
	// Borrowed pointer; mCore keeps ownership.
	return mCore.get();
}
