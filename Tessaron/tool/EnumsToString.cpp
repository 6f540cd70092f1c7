/*
 * Passes call directions and statuses from QML to TessaronEnums::toString(): directions come back
 * translated, statuses as fixed names.
 */
#include "EnumsToString.hpp"

EnumsToString::EnumsToString(QObject *parent) : QObject(parent) {}

QString EnumsToString::dirToString(TessaronEnums::CallDir dir) const {
	return TessaronEnums::toString(dir);
}

QString EnumsToString::statusToString(TessaronEnums::CallStatus status) const {
	return TessaronEnums::toString(status);
}
