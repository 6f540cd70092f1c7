// The LDAP directories as QML lists them (QML type LdapProxy), sorted by SIP domain; each proxy has its own
// list, refreshed by updateView(). GUI thread.
#pragma once

#include <QSharedPointer>

#include "core/proxy/LimitProxy.hpp"
#include "tool/AbstractObject.hpp"

class LdapList;

class LdapProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT

public:
	explicit LdapProxy(QObject *parent = nullptr);
	~LdapProxy() override;

	// Reads the engine's directories again.
	Q_INVOKABLE void updateView();
	// Unregisters every directory.
	Q_INVOKABLE void removeAllEntries();
	// Takes every row shown out of the list; the engine keeps the directories.
	Q_INVOKABLE void removeEntriesWithFilter();

	DECLARE_ABSTRACT_OBJECT(LdapProxy)

private:
	class SortFilterList;

	QSharedPointer<LdapList> mLdapList;
};
