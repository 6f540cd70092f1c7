/*
 * Gives each control an attached focus object, owned by that control.
 */
#include "FocusHelper.hpp"

FocusHelperAttached *FocusHelper::qmlAttachedProperties(QObject *object) {
	return new FocusHelperAttached(object);
}
