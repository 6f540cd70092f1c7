/*
 * Ties a QML object to a RecorderCore, newly made or passed in, shares its ownership and forwards
 * three of its signals unchanged.
 */
#include "RecorderGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

RecorderGui::RecorderGui(QObject *parent) : QObject(parent) {
	mustBeInMainThread(getClassName());
	mCore = RecorderCore::create();
	relay();
}

RecorderGui::RecorderGui(QSharedPointer<RecorderCore> core) : QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	// The destructor requires the main thread, so a handle made on the engine thread moves there,
	// where its relayed signals also arrive.
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
	relay();
}

RecorderGui::~RecorderGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void RecorderGui::relay() {
	if (!mCore) return;
	connect(mCore.get(), &RecorderCore::errorChanged, this, &RecorderGui::errorChanged);
	connect(mCore.get(), &RecorderCore::stateChanged, this, &RecorderGui::stateChanged);
	connect(mCore.get(), &RecorderCore::ready, this, &RecorderGui::ready);
}

RecorderCore *RecorderGui::getCore() const {
	return mCore.get();
}
