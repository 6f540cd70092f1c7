// The CardDAV address books of the engine (its friend lists of the CardDAV kind), one CarddavCore each, in the
// engine's order. Filled when made, on each lUpdate() and whenever the engine reports a removed friend list,
// every time with new cores. Each CarddavProxy owns one. GUI thread.
#pragma once

#include <QSharedPointer>
#include <memory>

#include "core/proxy/ListProxy.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/thread/SafeConnection.hpp"

class CoreModel;
class CarddavCore;
namespace tessaron {
class FriendList;
}

class CarddavList : public ListProxy, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/address-books/carddav/CarddavGui.hpp")

public:
	// The list in the GUI thread, joined to the engine side, its first filling asked.
	static QSharedPointer<CarddavList> create();
	explicit CarddavList(QObject *parent = nullptr);
	~CarddavList() override;
	void setSelf(QSharedPointer<CarddavList> me);

	// Engine thread.
	QSharedPointer<CarddavCore> createCarddavCore(const std::shared_ptr<tessaron::FriendList> &list);
	// The row's address book as a new CarddavGui.
	QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
	// Removes every address book from the engine and empties the list.
	void removeAllEntries();

	DECLARE_ABSTRACT_OBJECT(CarddavList)

signals:
	void lUpdate();

private:
	QSharedPointer<SafeConnection<CarddavList, CoreModel>> mModelConnection;
};
