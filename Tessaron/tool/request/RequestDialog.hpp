// A question that native code hands to a window's confirmation dialog (for instance whether a remote
// provisioning address is to be applied); the dialog answers through result(1) or result(0).
#pragma once

#include <QObject>
#include <QString>

class RequestDialog : public QObject {
	Q_OBJECT
	Q_PROPERTY(QString message READ getMessage WRITE setMessage NOTIFY messageChanged)
	Q_PROPERTY(QString details READ getDetails WRITE setDetails NOTIFY detailsChanged)

public:
	RequestDialog(const QString &message, const QString &details, QObject *parent = nullptr);

	QString getMessage() const;
	void setMessage(const QString &message);
	QString getDetails() const;
	void setDetails(const QString &details);

signals:
	void messageChanged();
	void detailsChanged();
	void result(int data);

private:
	QString mMessage;
	QString mDetails;
};
