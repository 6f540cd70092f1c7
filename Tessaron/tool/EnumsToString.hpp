// The QML singleton EnumsToStringCpp: display texts of call directions and statuses for the call history.
#pragma once

#include <QObject>

#include "TessaronEnums.hpp"

class EnumsToString : public QObject {
	Q_OBJECT
public:
	explicit EnumsToString(QObject *parent = nullptr);

	Q_INVOKABLE QString dirToString(TessaronEnums::CallDir dir) const;
	Q_INVOKABLE QString statusToString(TessaronEnums::CallStatus status) const;
};
