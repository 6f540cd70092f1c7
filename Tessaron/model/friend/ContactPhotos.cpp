/*
 * Turns a contact's photo value into something a view can show, downloading web pictures into the
 * avatars folder on first demand. pictureOf() answers at once from the disk and otherwise lets
 * fetch() start a request, whose finished handler checks the bytes, writes the file and emits
 * stored(). Two sets of addresses, running and failed, keep repeated calls from starting the same
 * download again.
 */
#include "ContactPhotos.hpp"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>

#include "model/core/CoreModel.hpp"
#include "tool/path/Paths.hpp"
#include "tool/providers/AvatarProvider.hpp"

namespace {
// A contact's picture: a few megabytes at most.
constexpr qint64 MaxPhotoBytes = 5 << 20;
constexpr int TransferTimeoutMs = 30000;
} // namespace

ContactPhotos *ContactPhotos::getInstance() {
	// The QPointer turns null when the core model deletes its child, so a later call builds a new
	// instance instead of returning a dangling one.
	static QPointer<ContactPhotos> instance;
	if (!instance) {
		mustBeInTessaronThread(QStringLiteral("ContactPhotos::getInstance"));
		instance = new ContactPhotos(CoreModel::getInstance().get());
	}
	return instance;
}

ContactPhotos::ContactPhotos(QObject *parent) : QObject(parent) {
	mNetwork.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
	mNetwork.setStrictTransportSecurityEnabled(true);
}

QString ContactPhotos::pictureOf(const QString &photo) {
	const QUrl url(photo);
	const QString scheme = url.scheme().toLower();
	if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return photo;
	if (scheme != QLatin1String("https") || !url.isValid() || url.host().isEmpty()) return QString();
	const QString name =
	    QStringLiteral("photo-") +
	    QString::fromLatin1(QCryptographicHash::hash(photo.toUtf8(), QCryptographicHash::Sha256).toHex());
	const QString path = Paths::getAvatarsDirPath() + name;
	if (QFileInfo(path).isFile()) return QStringLiteral("image://%1/%2").arg(AvatarProvider::ProviderId, name);
	if (!mFetching.contains(photo) && !mFailed.contains(photo)) fetch(photo, path);
	return QString();
}

void ContactPhotos::fetch(const QString &photo, const QString &path) {
	mFetching.insert(photo);
	QNetworkRequest request{QUrl(photo)};
	request.setTransferTimeout(TransferTimeoutMs);
	QNetworkReply *reply = mNetwork.get(request);
	// The total is -1 while the length is unknown, so the bytes received are tested as well;
	// abort() leads to finished with an error, hence to mFailed.
	connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
		if (received > MaxPhotoBytes || total > MaxPhotoBytes) reply->abort();
	});
	connect(reply, &QNetworkReply::finished, this, [this, reply, photo, path]() {
		reply->deleteLater();
		mFetching.remove(photo);
		const QString redacted = QUrl(photo).toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
		// Reading one byte past the limit tells a too large answer from one of exactly 5,242,880
		// bytes, which still passes.
		const QByteArray bytes =
		    reply->error() == QNetworkReply::NoError ? reply->read(MaxPhotoBytes + 1) : QByteArray();
		// Redirections stay on https (the policy); the answer must be a picture of bounded size.
		if (bytes.isEmpty() || bytes.size() > MaxPhotoBytes || reply->url().scheme() != QLatin1String("https") ||
		    QImage::fromData(bytes).isNull()) {
			qWarning().noquote() << log().arg(QStringLiteral("The picture at %1 cannot be used: %2")
			                                      .arg(redacted, reply->error() == QNetworkReply::NoError
			                                                         ? QStringLiteral("not a picture, or too large")
			                                                         : reply->errorString()));
			mFailed.insert(photo);
			return;
		}
		QDir().mkpath(QFileInfo(path).absolutePath());
		// QSaveFile puts the file under its final name only at commit(), so pictureOf() cannot
		// take a half-written picture for a kept one.
		QSaveFile file(path);
		if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
			qWarning().noquote() << log().arg(
			    QStringLiteral("The picture of %1 cannot be kept in %2").arg(redacted, path));
			mFailed.insert(photo);
			return;
		}
		// Sent after the commit, so a slot that calls pictureOf() gets the kept copy.
		emit stored(photo);
	});
}
