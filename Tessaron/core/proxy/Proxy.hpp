// Base of every list model shown in QML: one column, and the row count published as `count` (and `length`),
// notified after every insertion, removal and reset.
#pragma once

#include <QAbstractListModel>

class Proxy : public QAbstractListModel {
	Q_OBJECT
	Q_PROPERTY(int count READ getCount NOTIFY countChanged)
	Q_PROPERTY(int length READ getCount NOTIFY countChanged)

public:
	explicit Proxy(QObject *parent = nullptr);

	Q_INVOKABLE virtual int getCount() const;
	Q_INVOKABLE virtual bool remove(QObject *itemToRemove);
	Q_INVOKABLE virtual void clearData();

signals:
	void countChanged();
};
