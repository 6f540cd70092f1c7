// A list of plain values that QML creates itself and fills through its `model` property, typically over a
// JavaScript array, inside a ListView or a Repeater.
#pragma once

#include <QVariant>

#include "AbstractListProxy.hpp"
#include "tool/AbstractObject.hpp"

class VariantList : public AbstractListProxy<QVariant>, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(QList<QVariant> model READ getModel WRITE setModel NOTIFY modelChanged)

public:
	explicit VariantList(QObject *parent = nullptr);
	explicit VariantList(const QList<QVariant> &list, QObject *parent = nullptr);

	QList<QVariant> getModel() const;
	// Resets the rows, also for a list equal to the current one.
	void setModel(const QList<QVariant> &list);
	// Overwrites a value in place, without any model signal; an index outside the list is ignored.
	void replace(int index, const QVariant &value);

	DECLARE_ABSTRACT_OBJECT(VariantList)

signals:
	void modelChanged();
};
