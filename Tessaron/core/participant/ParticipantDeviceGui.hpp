// The QML handle of one participant device: shows its ParticipantDeviceCore as `core`. QML never creates one;
// the device lists and the conference hand them out.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "ParticipantDeviceCore.hpp"
#include "tool/AbstractObject.hpp"

class ParticipantDeviceGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(ParticipantDeviceCore *core READ getCore CONSTANT)

public:
	explicit ParticipantDeviceGui(QSharedPointer<ParticipantDeviceCore> core);
	~ParticipantDeviceGui() override;

	ParticipantDeviceCore *getCore() const;
	QSharedPointer<ParticipantDeviceCore> getSharedCore() const;

	DECLARE_ABSTRACT_OBJECT(ParticipantDeviceGui)

private:
	QSharedPointer<ParticipantDeviceCore> mCore;
};
