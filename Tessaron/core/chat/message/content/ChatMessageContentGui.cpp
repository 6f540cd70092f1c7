/*
 * Wraps one shared content for QML: each handle holds its own reference to the core, so the
 * content outlives a collected handle as long as someone else still holds it.
 */
#include "ChatMessageContentGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

ChatMessageContentGui::ChatMessageContentGui(QSharedPointer<ChatMessageContentCore> core) :
    QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	// A handle made in the engine thread is passed to the application's thread, since the
	// destructor insists on running there.
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

ChatMessageContentGui::~ChatMessageContentGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

ChatMessageContentCore *ChatMessageContentGui::getCore() const {
	return mCore.get();
}

QSharedPointer<ChatMessageContentCore> ChatMessageContentGui::getSharedCore() const {
	return mCore;
}

QList<std::shared_ptr<ChatMessageContentModel>> ChatMessageContentGui::contentModels(const QVariantList &handles) {
	QList<std::shared_ptr<ChatMessageContentModel>> contents;
	for (const auto &handle : handles)
		if (auto *content = handle.value<ChatMessageContentGui *>(); content && content->getCore())
			contents.append(content->getCore()->getContentModel());
	return contents;
}
