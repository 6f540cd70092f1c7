/*
 * Ties a handle to one shared FriendCore, which lives at least as long as the handle: the stored
 * state is read straight from it, and its isStoredChanged is relayed as the handle's own signal.
 */
#include "FriendGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

FriendGui::FriendGui(QSharedPointer<FriendCore> core) : QObject(nullptr), mCore(std::move(core)) {
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	// Possible only because the handle has no parent: Qt refuses to move a child object to another
	// thread.
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
	if (mCore) connect(mCore.get(), &FriendCore::isStoredChanged, this, &FriendGui::isStoredChanged);
}

FriendGui::FriendGui(QObject *parent) : QObject(parent) {
	mustBeInMainThread(getClassName());
	mCore = FriendCore::create(nullptr, true, 0);
	connect(mCore.get(), &FriendCore::isStoredChanged, this, &FriendGui::isStoredChanged);
}

FriendGui::~FriendGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

FriendCore *FriendGui::getCore() const {
	return mCore.get();
}

QSharedPointer<FriendCore> FriendGui::getSharedCore() const {
	return mCore;
}

bool FriendGui::getIsStored() const {
	return mCore && mCore->getIsStored();
}

void FriendGui::createContact(const QString &address) {
	if (mCore) mCore->save();
}
