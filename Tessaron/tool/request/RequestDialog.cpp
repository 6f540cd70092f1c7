/*
 * Holds the two texts a dialog binds to; each setter stores the new text before signalling, so
 * handlers already read it.
 */
#include "RequestDialog.hpp"

RequestDialog::RequestDialog(const QString &message, const QString &details, QObject *parent) :
    QObject(parent), mMessage(message), mDetails(details) {}

QString RequestDialog::getMessage() const {
	return mMessage;
}

void RequestDialog::setMessage(const QString &message) {
	// Equal text emits nothing, so bindings are not evaluated again needlessly.
	if (message == mMessage) return;
	mMessage = message;
	emit messageChanged();
}

QString RequestDialog::getDetails() const {
	return mDetails;
}

void RequestDialog::setDetails(const QString &details) {
	if (details == mDetails) return;
	mDetails = details;
	emit detailsChanged();
}
