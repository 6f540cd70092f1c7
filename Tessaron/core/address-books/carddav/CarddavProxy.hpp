// The CardDAV address books as QML lists them (QML type CarddavProxy), sorted by display name; each proxy has
// its own list, refreshed by updateView() and by every removal of a friend list. GUI thread.
#pragma once

#include <QSharedPointer>

#include "core/proxy/LimitProxy.hpp"
#include "tool/AbstractObject.hpp"

class CarddavList;

class CarddavProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT

public:
	explicit CarddavProxy(QObject *parent = nullptr);
	~CarddavProxy() override;

	// Removes every address book from the engine.
	Q_INVOKABLE void removeAllEntries();
	// Removes every address book shown, row by row, from the list and from the engine.
	Q_INVOKABLE void removeEntriesWithFilter();
	// Reads the engine's address books again.
	Q_INVOKABLE void updateView();

	DECLARE_ABSTRACT_OBJECT(CarddavProxy)

private:
	class SortFilterList;

	QSharedPointer<CarddavList> mCarddavList;
};
