/*
 * Describes one device of an account by four values fixed at construction; the getters hand out
 * copies, so a device can be shared between listeners without changing under them.
 */
#include <tessaron/account-manager-services.hh>

namespace tessaron {

AccountDevice::AccountDevice(const std::string &uuid,
                             const std::string &name,
                             const std::string &userAgent,
                             time_t lastUpdateTimestamp) :
    mUuid(uuid),
    mName(name), mUserAgent(userAgent), mLastUpdate(lastUpdateTimestamp) {}

std::string AccountDevice::getUuid() const {
	return mUuid;
}

std::string AccountDevice::getName() const {
	return mName;
}

std::string AccountDevice::getUserAgent() const {
	return mUserAgent;
}

time_t AccountDevice::getLastUpdateTimestamp() const {
	return mLastUpdate;
}

} // namespace tessaron
