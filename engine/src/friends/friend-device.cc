/*
 * Keeps an address, a name and a security level exactly as given at construction; there are no
 * setters, and getAddress() shares the one address object instead of copying it.
 */
#include <tessaron/friend.hh>

namespace tessaron {

FriendDevice::FriendDevice(const std::shared_ptr<const Address> &address,
                           const std::string &displayName,
                           SecurityLevel securityLevel) :
    mAddress(address),
    mDisplayName(displayName), mSecurityLevel(securityLevel) {}

std::shared_ptr<const Address> FriendDevice::getAddress() const {
	return mAddress;
}

std::string FriendDevice::getDisplayName() const {
	return mDisplayName;
}

SecurityLevel FriendDevice::getSecurityLevel() const {
	return mSecurityLevel;
}

} // namespace tessaron
