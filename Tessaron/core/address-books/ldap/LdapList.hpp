// The LDAP directories registered in the engine, one LdapCore each, in the engine's order. Filled when made
// and again on each lUpdate() (every time with new cores); nothing else refreshes it. Each LdapProxy owns
// one. GUI thread.
#pragma once

#include <QSharedPointer>
#include <memory>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class CoreModel;
class LdapCore;
namespace tessaron {
class RemoteContactDirectory;
}

class LdapList : public ListProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/address-books/ldap/LdapGui.hpp")

public:
	// The list in the GUI thread, joined to the engine side, its first filling asked.
	static QSharedPointer<LdapList> create();
	explicit LdapList(QObject *parent = nullptr);
	~LdapList() override;
	void setSelf(QSharedPointer<LdapList> me);

	// Engine thread.
	QSharedPointer<LdapCore> createLdapCore(const std::shared_ptr<tessaron::RemoteContactDirectory> &directory);
	// The row's directory as a new LdapGui.
	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
	// Unregisters every directory and empties the list.
	void removeAllEntries();
	using ListProxy::remove;
	// Unregisters the directory of the row and takes the row out.
	void remove(const int &row);

	DECLARE_ABSTRACT_OBJECT(LdapList)

signals:
	void lUpdate();

private:
	QSharedPointer<SafeConnection<LdapList, CoreModel>> mModelConnection;
};
