/*
 * Holds an activity's type and free text. The setters check nothing and return 0, so code that
 * uses the type as an index must check its range.
 */
#include <tessaron/presence.hh>

namespace tessaron {

PresenceActivity::PresenceActivity(Type type, const std::string &description) :
    mType(type), mDescription(description) {}

PresenceActivity::Type PresenceActivity::getType() const {
	return mType;
}

int PresenceActivity::setType(Type type) {
	mType = type;
	return 0;
}

std::string PresenceActivity::getDescription() const {
	return mDescription;
}

int PresenceActivity::setDescription(const std::string &description) {
	mDescription = description;
	return 0;
}

} // namespace tessaron
