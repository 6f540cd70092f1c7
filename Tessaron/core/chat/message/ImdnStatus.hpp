// One participant's delivery state of a message (address, state, when it was reached): the value the delivery
// lists show.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include "tool/TessaronEnums.hpp"

// A gadget, not a QObject: it is copied by value, and its properties have no change signal, so a
// new state reaches the view as a new value.
class ImdnStatus {
	Q_GADGET
	Q_PROPERTY(QString address MEMBER mAddress)
	Q_PROPERTY(TessaronEnums::ChatMessageState state MEMBER mState)
	Q_PROPERTY(QDateTime lastUpdatedTime MEMBER mLastUpdatedTime)

public:
	// Gives an empty address, an invalid time and StateIdle.
	ImdnStatus() = default;
	ImdnStatus(const QString &address, TessaronEnums::ChatMessageState state, const QDateTime &lastUpdatedTime);
	static ImdnStatus createMessageImdnStatusVariant(const QString &address,
	                                                 TessaronEnums::ChatMessageState state,
	                                                 QDateTime lastUpdatedTime);
	bool operator==(const ImdnStatus &other) const;
	bool operator!=(const ImdnStatus &other) const;

	QString mAddress;
	// Without this initial value a default-built status would hold an indeterminate state.
	TessaronEnums::ChatMessageState mState = TessaronEnums::ChatMessageState::StateIdle;
	QDateTime mLastUpdatedTime;
};

// Lets a QVariant carry the value, as ImdnStatusList::data does for each row.
Q_DECLARE_METATYPE(ImdnStatus)
