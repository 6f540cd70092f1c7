// One participant's emoji reaction to a message (body, address): the value the reaction lists show.
#pragma once

#include <QObject>
#include <QString>

class Reaction {
	Q_GADGET
	Q_PROPERTY(QString body MEMBER mBody)
	Q_PROPERTY(QString address MEMBER mAddress)

public:
	static Reaction createMessageReactionVariant(const QString &body, const QString &address);
	bool operator==(const Reaction &other) const;
	bool operator!=(const Reaction &other) const;

	QString mBody;
	QString mAddress;
};

Q_DECLARE_METATYPE(Reaction)
