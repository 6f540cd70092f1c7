/*
 * Fills the rows by a round trip between two threads: lUpdate is answered in the GUI thread, the
 * engine thread picks the CardDAV friend lists and builds a core for each, and the GUI thread then
 * swaps the whole set in. A friend list removed in the engine starts the same trip. lUpdate has no
 * effect until setSelf() has made the connections, which create() sees to.
 */
#include "CarddavList.hpp"

#include <QJSEngine>

#include <tessaron/core.hh>
#include <tessaron/friend-list.hh>

#include "CarddavCore.hpp"
#include "CarddavGui.hpp"
#include "core/App.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<CarddavList> CarddavList::create() {
	QSharedPointer<CarddavList> list(new CarddavList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	list->setSelf(list);
	return list;
}

CarddavList::CarddavList(QObject *parent) : ListProxy(parent) {
	mustBeInMainThread(getClassName());
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

CarddavList::~CarddavList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	mModelConnection = nullptr;
}

void CarddavList::setSelf(QSharedPointer<CarddavList> me) {
	mModelConnection = SafeConnection<CarddavList, CoreModel>::create(me, CoreModel::getInstance());
	mModelConnection->makeConnectToCore(&CarddavList::lUpdate, [this]() {
		mModelConnection->invokeToModel([this]() {
			mustBeInTessaronThread(getClassName());
			QList<QSharedPointer<CarddavCore>> books;
			// Without an engine core the result stays empty, and the rows are cleared.
			if (auto core = CoreModel::getInstance()->getCore())
				for (const auto &list : core->getFriendsLists())
					if (list->getType() == tessaron::FriendList::Type::CardDAV) books.append(createCarddavCore(list));
			mModelConnection->invokeToCore([this, books]() {
				mustBeInMainThread(getClassName());
				resetData<CarddavCore>(books);
			});
		});
	});
	mModelConnection->makeConnectToModel(&CoreModel::friendListRemoved, [this]() {
		mustBeInTessaronThread(log().arg(Q_FUNC_INFO));
		emit lUpdate();
	});
	// Emitted after both connections exist: earlier it would reach no handler and start no
	// filling.
	emit lUpdate();
}

QSharedPointer<CarddavCore> CarddavList::createCarddavCore(const std::shared_ptr<tessaron::FriendList> &list) {
	return CarddavCore::create(list);
}

QVariant CarddavList::data(const QModelIndex &index, int role) const {
	if (!isValidRow(index, role) || index.column() != 0 || index.model() != this) return QVariant();
	// Each call allocates a handle, owned by JavaScript, on the core the list shares.
	return QVariant::fromValue(new CarddavGui(mList.at(index.row()).objectCast<CarddavCore>()));
}

void CarddavList::removeAllEntries() {
	beginResetModel();
	for (auto it = mList.rbegin(); it != mList.rend(); ++it)
		if (auto book = it->objectCast<CarddavCore>()) book->remove();
	mList.clear();
	endResetModel();
}
