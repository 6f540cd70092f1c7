/*
 * Holds a number and its label as plain texts, stored as given: nothing is checked or normalised
 * here, so differently spelled forms of one number stay different.
 */
#include <tessaron/friend.hh>

namespace tessaron {

FriendPhoneNumber::FriendPhoneNumber(const std::string &phoneNumber, const std::string &label) :
    mPhoneNumber(phoneNumber), mLabel(label) {}

std::string FriendPhoneNumber::getPhoneNumber() const {
	return mPhoneNumber;
}

void FriendPhoneNumber::setPhoneNumber(const std::string &number) {
	mPhoneNumber = number;
}

std::string FriendPhoneNumber::getLabel() const {
	return mLabel;
}

void FriendPhoneNumber::setLabel(const std::string &label) {
	mLabel = label;
}

} // namespace tessaron
