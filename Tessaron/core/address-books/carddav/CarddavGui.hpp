// The QML handle of one CardDAV address book, its core shown as `core`. QML creates one with no core for an
// address book to add (a new core is then made at once); the address-book list wraps each row's core in a new
// one, which QML's garbage collector deletes.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "CarddavCore.hpp"
#include "tool/AbstractObject.hpp"

class CarddavGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(CarddavCore *core READ getCore CONSTANT)

public:
	// Returns once the engine thread has made the core of a new address book.
	explicit CarddavGui(QObject *parent = nullptr);
	explicit CarddavGui(QSharedPointer<CarddavCore> core);
	~CarddavGui() override;

	CarddavCore *getCore() const;

	DECLARE_ABSTRACT_OBJECT(CarddavGui)

private:
	QSharedPointer<CarddavCore> mCore;
};
