// One half of an asynchronous value: the GUI-thread half holds what QML reads, the engine-thread half receives
// the computed result. The two halves of a VariantObject are joined by a SafeConnection.
#pragma once

#include <QObject>
#include <QVariant>
#include <atomic>

#include "tool/AbstractObject.hpp"

class SafeObject : public QObject, public AbstractObject {
	Q_OBJECT
public:
	explicit SafeObject(QObject *parent = nullptr);
	explicit SafeObject(const QVariant &defaultValue, QObject *parent = nullptr);

	QVariant getValue() const;
	// Sets the value without any signal.
	void setDefaultValue(const QVariant &value);
	// Stores a different value and emits valueChanged; an equal value changes nothing.
	void onSetValue(const QVariant &value);

	// Set once the owning VariantObject is gone: results and requests that still arrive are dropped.
	bool isDeleted() const;
	void setDeleted();

	DECLARE_ABSTRACT_OBJECT(SafeObject)

signals:
	void requestValue();
	void setValue(QVariant value);
	void valueChanged(QVariant value);

private:
	std::atomic_bool mDeleted{false};
	QVariant mValue;
};
