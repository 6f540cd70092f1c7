#include <tessaron/friend.hh>

namespace tessaron {

FriendDevice::FriendDevice(const std::shared_ptr<const Address> &address, const std::string &displayName) :
    mAddress(address), mDisplayName(displayName) {}

std::shared_ptr<const Address> FriendDevice::getAddress() const {
	return mAddress;
}

std::string FriendDevice::getDisplayName() const {
	return mDisplayName;
}

SecurityLevel FriendDevice::getSecurityLevel() const {
	return SecurityLevel::None;
}

} // namespace tessaron
