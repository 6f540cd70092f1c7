#include "LdapGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

LdapGui::LdapGui(QObject *parent) : QObject(parent) {
	mustBeInMainThread(getClassName());
	// Waits without running other GUI work: QML makes these handles inside its own handlers, whose objects that
	// work could delete under them.
	App::postModelBlock([this]() {
		mustBeInTessaronThread(getClassName());
		mCore = LdapCore::create(nullptr);
	});
}

LdapGui::LdapGui(QSharedPointer<LdapCore> core) : QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
}

LdapGui::~LdapGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

LdapCore *LdapGui::getCore() const {
	return mCore.get();
}
