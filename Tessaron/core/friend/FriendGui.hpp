// The QML handle of one contact: holds its FriendCore and shows it as `core`. Native code wraps an existing
// contact (a new handle at every read that hands one to QML, collected by QML); QML creates one for a new
// contact, whose createContact() saves it.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "FriendCore.hpp"
#include "tool/AbstractObject.hpp"

class FriendGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(FriendCore *core READ getCore CONSTANT)
	Q_PROPERTY(bool isStored READ getIsStored NOTIFY isStoredChanged)

public:
	// Made in the engine thread, the handle moves itself to the GUI thread.
	explicit FriendGui(QSharedPointer<FriendCore> core);
	// QML: a new, empty contact.
	explicit FriendGui(QObject *parent = nullptr);
	~FriendGui() override;

	FriendCore *getCore() const;
	QSharedPointer<FriendCore> getSharedCore() const;
	bool getIsStored() const;
	// Saves the contact (the address to store is the one already set on `core`).
	Q_INVOKABLE void createContact(const QString &address);

	DECLARE_ABSTRACT_OBJECT(FriendGui)

signals:
	void isStoredChanged();

private:
	QSharedPointer<FriendCore> mCore;
};
