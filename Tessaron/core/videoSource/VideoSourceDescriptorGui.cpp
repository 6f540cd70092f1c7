/*
 * Wraps a shared core in an object that the QML engine owns and collects, while the core lives on
 * as long as anyone holds it.
 */
#include "VideoSourceDescriptorGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

VideoSourceDescriptorGui::VideoSourceDescriptorGui(QSharedPointer<VideoSourceDescriptorCore> core) :
    QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	// moveToThread() works only from the object's current thread, so the constructor does it
	// itself.
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

VideoSourceDescriptorGui::~VideoSourceDescriptorGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

VideoSourceDescriptorCore *VideoSourceDescriptorGui::getCore() const {
	return mCore.get();
}
