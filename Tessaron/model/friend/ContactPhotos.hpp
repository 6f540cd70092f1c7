// The pictures that contacts' vCards give as web addresses: each is fetched once, over https only, and kept in the
// avatars folder as "photo-<SHA-256 of the address>", which the views then show; no view fetches a picture from the
// web. A picture over plain http is never fetched. The vCard keeps its address (a synchronised address book is not
// changed). Engine thread; one instance, owned by the core model.
#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QString>

#include "tool/AbstractObject.hpp"

class ContactPhotos : public QObject, public AbstractObject {
	Q_OBJECT
public:
	static ContactPhotos *getInstance();

	// The picture to show for a vCard's photo: the kept copy of an https address ("image://avatar/photo-<hash>"),
	// empty until it is there (its fetch starts then, once, and stored() follows); empty for another web address;
	// any other picture as it is.
	QString pictureOf(const QString &photo);

	DECLARE_ABSTRACT_OBJECT(ContactPhotos)

signals:
	// The copy of this photo address is kept now.
	void stored(const QString &photo);

private:
	explicit ContactPhotos(QObject *parent);
	void fetch(const QString &photo, const QString &path);

	QNetworkAccessManager mNetwork;
	// Fetches running, and those that failed in this run (not asked again until the next).
	QSet<QString> mFetching;
	QSet<QString> mFailed;
};
