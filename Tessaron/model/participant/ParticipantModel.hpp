// The engine-side holder of one participant of a conference or chat room, read by its ParticipantCore.
// Engine thread only.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <list>
#include <memory>

#include <tessaron/conference.hh>

#include "tool/AbstractObject.hpp"

class ParticipantModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	ParticipantModel(std::shared_ptr<tessaron::Participant> participant, QObject *parent = nullptr);
	~ParticipantModel() override;

	// Null without a participant.
	std::shared_ptr<const tessaron::Address> getAddress() const;
	// The rest needs a participant.
	QString getSipAddress() const;
	QDateTime getCreationTime() const;
	bool getAdminStatus() const;
	bool isFocus() const;
	int getSecurityLevel() const;
	std::list<std::shared_ptr<tessaron::ParticipantDevice>> getDevices() const;
	int getDeviceCount() const;

	DECLARE_ABSTRACT_OBJECT(ParticipantModel)

private:
	std::shared_ptr<tessaron::Participant> mParticipant;
};
