// QML type FocusHelper (module CustomControls 1.0): carries the attached properties keyboardFocus and otherFocus
// that the buttons, fields, lists and rows bind their focus ring to.
#pragma once

#include <QObject>
#include <QtQml/qqml.h>

#include "FocusHelperAttached.hpp"

class FocusHelper : public QObject {
	Q_OBJECT
	QML_ATTACHED(FocusHelperAttached)

public:
	using QObject::QObject;
	static FocusHelperAttached *qmlAttachedProperties(QObject *object);
};
