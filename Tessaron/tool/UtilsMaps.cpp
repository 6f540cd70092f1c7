// Utils: the value maps of the contact and account views.
#include "Utils.hpp"

QVariantMap Utils::createDialPlanVariant(const QString &flag, const QString &text) {
	return {{QStringLiteral("flag"), flag}, {QStringLiteral("text"), text}};
}

// friendAddressOf reads the "address" key back, so the two must change together.
QVariantMap Utils::createFriendAddressVariant(const QString &label, const QString &address) {
	return {{QStringLiteral("label"), label}, {QStringLiteral("address"), address}};
}

// An entry that is no map, or has no such key, gives an empty string.
QString Utils::friendAddressOf(const QVariant &entry) {
	return entry.toMap().value(QStringLiteral("address")).toString();
}

// The level is stored with its enum type, not as a plain number.
QVariantMap
Utils::createFriendDeviceVariant(const QString &name, const QString &address, TessaronEnums::SecurityLevel level) {
	return {{QStringLiteral("name"), name},
	        {QStringLiteral("address"), address},
	        {QStringLiteral("securityLevel"), QVariant::fromValue(level)}};
}
