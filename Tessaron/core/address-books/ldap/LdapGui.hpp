// The QML handle of one LDAP directory, its core shown as `core`. QML creates one with no core for a directory
// to add (a new core is then made at once); the directory list wraps each row's core in a new one, which QML's
// garbage collector deletes.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "LdapCore.hpp"
#include "tool/AbstractObject.hpp"

class LdapGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(LdapCore *core READ getCore CONSTANT)

public:
	// Returns once the engine thread has made the core of a new directory.
	explicit LdapGui(QObject *parent = nullptr);
	explicit LdapGui(QSharedPointer<LdapCore> core);
	~LdapGui() override;

	LdapCore *getCore() const;

	DECLARE_ABSTRACT_OBJECT(LdapGui)

private:
	QSharedPointer<LdapCore> mCore;
};
