/*
 * Mirrors the engine's LDAP directories as rows, refilled as a whole: lUpdate is answered in the
 * GUI thread, the engine thread filters its contact directories and builds new cores, and the GUI
 * thread swaps them in. No engine signal is connected here, so changes made elsewhere show only
 * after lUpdate is emitted again. Removals take the row away and leave the unregistering to its
 * core.
 */
#include "LdapList.hpp"

#include <QJSEngine>

#include <tessaron/core.hh>
#include <tessaron/ldap.hh>

#include "LdapCore.hpp"
#include "LdapGui.hpp"
#include "core/App.hpp"
#include "model/core/CoreModel.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<LdapList> LdapList::create() {
	QSharedPointer<LdapList> list(new LdapList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	list->setSelf(list);
	return list;
}

LdapList::LdapList(QObject *parent) : ListProxy(parent) {
	mustBeInMainThread(getClassName());
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

LdapList::~LdapList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
	mModelConnection = nullptr;
}

void LdapList::setSelf(QSharedPointer<LdapList> me) {
	mModelConnection = SafeConnection<LdapList, CoreModel>::create(me, CoreModel::getInstance());
	mModelConnection->makeConnectToCore(&LdapList::lUpdate, [this]() {
		mModelConnection->invokeToModel([this]() {
			mustBeInTessaronThread(getClassName());
			QList<QSharedPointer<LdapCore>> directories;
			// No engine core gives an empty list, which clears the rows.
			if (auto core = CoreModel::getInstance()->getCore())
				for (const auto &directory : core->getRemoteContactDirectories())
					if (directory->getType() == tessaron::RemoteContactDirectory::Type::Ldap)
						directories.append(createLdapCore(directory));
			mModelConnection->invokeToCore([this, directories]() {
				mustBeInMainThread(getClassName());
				resetData<LdapCore>(directories);
			});
		});
	});
	emit lUpdate();
}

QSharedPointer<LdapCore> LdapList::createLdapCore(const std::shared_ptr<tessaron::RemoteContactDirectory> &directory) {
	return LdapCore::create(directory);
}

QVariant LdapList::data(const QModelIndex &index, int role) const {
	if (!isValidRow(index, role) || index.column() != 0 || index.model() != this) return QVariant();
	return QVariant::fromValue(new LdapGui(mList.at(index.row()).objectCast<LdapCore>()));
}

void LdapList::removeAllEntries() {
	beginResetModel();
	for (auto it = mList.rbegin(); it != mList.rend(); ++it)
		if (auto directory = it->objectCast<LdapCore>()) directory->remove();
	// Drops only the list's references; a QML handle may still hold a core.
	mList.clear();
	endResetModel();
}

void LdapList::remove(const int &row) {
	// With three rows, 0 to 2 are accepted; -1 and 3 are ignored.
	if (row < 0 || row >= mList.size()) return;
	beginRemoveRows(QModelIndex(), row, row);
	// Taken between begin and end, as Qt's model protocol requires; the local pointer keeps the
	// core alive for its remove().
	auto directory = mList.takeAt(row).objectCast<LdapCore>();
	if (directory) directory->remove();
	endRemoveRows();
}
