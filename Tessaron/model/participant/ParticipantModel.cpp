/*
 * Wraps one participant and asks it anew on each call, keeping no copy of any value. An empty
 * holder is allowed, but only getAddress() can be called on it; the other getters use the
 * participant without a test.
 */
#include "ParticipantModel.hpp"

#include <tessaron/address.hh>

#include "tool/Utils.hpp"

ParticipantModel::ParticipantModel(std::shared_ptr<tessaron::Participant> participant, QObject *parent) :
    QObject(parent), mParticipant(std::move(participant)) {
	// An empty holder touches no engine object, so it may be created in any thread.
	if (mParticipant) mustBeInTessaronThread(getClassName());
}

ParticipantModel::~ParticipantModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
}

std::shared_ptr<const tessaron::Address> ParticipantModel::getAddress() const {
	return mParticipant ? mParticipant->getAddress() : nullptr;
}

QString ParticipantModel::getSipAddress() const {
	const auto address = mParticipant->getAddress();
	// asString() gives the full address, where ParticipantDeviceModel::getAddress() gives the bare
	// URI, so the two strings should not be compared directly.
	return address ? Utils::coreStringToAppString(address->asString()) : QString();
}

QDateTime ParticipantModel::getCreationTime() const {
	return QDateTime::fromSecsSinceEpoch(mParticipant->getCreationTime());
}

bool ParticipantModel::getAdminStatus() const {
	return mParticipant->isAdmin();
}

bool ParticipantModel::isFocus() const {
	return mParticipant->isFocus();
}

int ParticipantModel::getSecurityLevel() const {
	return static_cast<int>(mParticipant->getSecurityLevel());
}

std::list<std::shared_ptr<tessaron::ParticipantDevice>> ParticipantModel::getDevices() const {
	return mParticipant->getDevices();
}

int ParticipantModel::getDeviceCount() const {
	// Fetches the whole device list just to count it.
	return int(mParticipant->getDevices().size());
}
