/*
 * Holds what is known of one conference participant and finds one of its devices by address.
 */
#include <tessaron/conference.hh>

#include <tessaron/address.hh>

namespace tessaron {

Participant::Participant(const std::shared_ptr<const Address> &address, bool admin, time_t creationTime) :
    mAddress(address), mAdmin(admin), mCreationTime(creationTime) {}

std::shared_ptr<const Address> Participant::getAddress() const {
	return mAddress;
}

bool Participant::isAdmin() const {
	return mAdmin;
}

bool Participant::isFocus() const {
	return false;
}

time_t Participant::getCreationTime() const {
	return mCreationTime;
}

Participant::Role Participant::getRole() const {
	return Role::Unknown;
}

SecurityLevel Participant::getSecurityLevel() const {
	return mSecurityLevel;
}

std::list<std::shared_ptr<ParticipantDevice>> Participant::getDevices() const {
	// The caller gets a copy of the list, whose pointers still lead to the same device objects.
	return mDevices;
}

// The first match in list order wins. Devices without an address are skipped, and a null address
// finds nothing.
std::shared_ptr<ParticipantDevice> Participant::findDevice(const std::shared_ptr<const Address> &address) const {
	if (!address) return nullptr;
	for (const auto &device : mDevices)
		if (device->getAddress() && device->getAddress()->weakEqual(address)) return device;
	return nullptr;
}

} // namespace tessaron
