#include "InstanceSocket.hpp"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDebug>
#include <QLocalSocket>
#include <QThread>

#include <sys/socket.h>
#include <unistd.h>

namespace {
// The running instance has its lock before it listens: a start that comes in between tries again for so long.
constexpr int ConnectionWaitMs = 5000;
constexpr char Taken = '\1';

// The peer runs as this user: another user's process is not given the user's phone, whatever the socket's mode.
bool fromThisUser(const QLocalSocket &socket) {
	ucred peer{};
	socklen_t size = sizeof peer;
	return getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
	       peer.uid == geteuid();
}
} // namespace

InstanceSocket::InstanceSocket(const QString &path, QObject *parent) : QObject(parent), mPath(path) {
	mServer.setSocketOptions(QLocalServer::UserAccessOption);
	connect(&mServer, &QLocalServer::newConnection, this, &InstanceSocket::accept);
}

bool InstanceSocket::listen() {
	// Only the holder of the profile's lock listens here: a socket found is one an instance left when it was killed.
	QLocalServer::removeServer(mPath);
	if (mServer.listen(mPath)) return true;
	qWarning().noquote() << "The orders of other starts on this profile cannot reach this instance: no socket at"
	                     << mPath << "(" + mServer.errorString() + ").";
	return false;
}

void InstanceSocket::accept() {
	while (QLocalSocket *socket = mServer.nextPendingConnection()) {
		connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
		if (!fromThisUser(*socket)) {
			qWarning() << "An order from another user's process was refused.";
			socket->abort();
			continue;
		}
		connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { take(socket); });
		take(socket);
	}
}

void InstanceSocket::take(QLocalSocket *socket) {
	QDataStream in(socket);
	for (;;) {
		in.startTransaction();
		quint32 instanceId = 0;
		QByteArray message;
		in >> instanceId >> message;
		if (!in.commitTransaction()) return;
		emit received(instanceId, message);
		socket->write(&Taken, 1);
	}
}

bool InstanceSocket::send(const QString &path, uint instanceId, const QByteArray &message, int timeoutMs) {
	QLocalSocket socket;
	QDeadlineTimer connecting(ConnectionWaitMs);
	for (;;) {
		socket.connectToServer(path);
		if (socket.waitForConnected(int(connecting.remainingTime()))) break;
		const bool notYet = socket.error() == QLocalSocket::ServerNotFoundError ||
		                    socket.error() == QLocalSocket::ConnectionRefusedError;
		if (!notYet || connecting.hasExpired()) {
			qWarning().noquote() << "The running instance cannot be reached through" << path
			                     << "(" + socket.errorString() + ").";
			return false;
		}
		QThread::msleep(50);
	}
	QByteArray frame;
	QDataStream(&frame, QIODevice::WriteOnly) << quint32(instanceId) << message;
	socket.write(frame);
	socket.flush();
	QDeadlineTimer answering(timeoutMs);
	while (socket.bytesAvailable() < 1) {
		if (!socket.waitForReadyRead(int(answering.remainingTime()))) {
			qWarning().noquote() << "The running instance did not take the order:" << socket.errorString();
			return false;
		}
	}
	return socket.read(1) == QByteArray(1, Taken);
}
