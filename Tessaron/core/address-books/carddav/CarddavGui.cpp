#include "CarddavGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

CarddavGui::CarddavGui(QObject *parent) : QObject(parent) {
	mustBeInMainThread(log().arg(Q_FUNC_INFO));
	// Waits without running other GUI work: QML makes these handles inside its own handlers, whose objects that
	// work could delete under them.
	App::postModelBlock([this]() {
		mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		mCore = CarddavCore::create(nullptr);
	});
}

CarddavGui::CarddavGui(QSharedPointer<CarddavCore> core) : QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

CarddavGui::~CarddavGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

CarddavCore *CarddavGui::getCore() const {
	return mCore.get();
}
