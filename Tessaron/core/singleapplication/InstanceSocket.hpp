// The local socket beside the profile's instance lock, the user's alone: the instance running on the profile takes
// there the orders of the later starts that its session bus does not carry (it has none, or they run in another
// session: su, ssh, sudo -u). Used by SingleApplication.
#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

class InstanceSocket : public QObject {
	Q_OBJECT
public:
	explicit InstanceSocket(const QString &path, QObject *parent = nullptr);

	// The running instance: listens at the path, in place of a socket that an instance killed there left; false,
	// said in the log, when it cannot.
	bool listen();

	// A later start: hands `message` to the instance listening at `path` and waits for it to be taken, `timeoutMs`
	// at most; false, said in the log, when no instance takes it.
	static bool send(const QString &path, uint instanceId, const QByteArray &message, int timeoutMs);

signals:
	// An order that a later start handed over, taken from a process of this user only.
	void received(uint instanceId, QByteArray message);

private:
	void accept();
	void take(QLocalSocket *socket);

	QString mPath;
	QLocalServer mServer;
};
