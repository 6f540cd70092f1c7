/*
 * Holds one search match as values fixed at construction and read back through plain accessors.
 */
#include <tessaron/magic-search.hh>

namespace tessaron {

SearchResult::SearchResult(const std::shared_ptr<Friend> &contact,
                           const std::shared_ptr<const Address> &address,
                           const std::string &phoneNumber,
                           int sourceFlags,
                           unsigned int weight) :
    mFriend(contact),
    mAddress(address), mPhoneNumber(phoneNumber), mSourceFlags(sourceFlags), mWeight(weight) {}

std::shared_ptr<Friend> SearchResult::getFriend() const {
	return mFriend;
}

std::shared_ptr<const Address> SearchResult::getAddress() const {
	return mAddress;
}

std::string SearchResult::getPhoneNumber() const {
	return mPhoneNumber;
}

int SearchResult::getSourceFlags() const {
	return mSourceFlags;
}

// Sources are bits of one integer: flags of 5 match a source of value 1 or 4, but not 2.
bool SearchResult::hasSourceFlag(MagicSearch::Source source) const {
	return (mSourceFlags & static_cast<int>(source)) != 0;
}

unsigned int SearchResult::getWeight() const {
	return mWeight;
}

// A match may carry no friend; the null test comes first, so such a match reports no capability.
bool SearchResult::hasCapability(Friend::Capability capability) const {
	return mFriend && mFriend->hasCapability(capability);
}

} // namespace tessaron
