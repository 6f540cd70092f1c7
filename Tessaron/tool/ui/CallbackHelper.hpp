// Carries one value back from a QML dialog to the native code that opened it (the password of the
// authentication dialog). Owned by the QML engine from construction; the dialog destroys it.
#pragma once

#include <QObject>
#include <QVariant>

class CallbackHelper : public QObject {
	Q_OBJECT

public:
	explicit CallbackHelper(QObject *parent = nullptr);

signals:
	void cb(QVariant arg);
};
