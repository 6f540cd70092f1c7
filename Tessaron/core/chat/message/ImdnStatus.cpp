/*
 * Builds and compares delivery state values; the factory simply forwards to the constructor, and
 * inequality is the negation of equality so that the two cannot disagree.
 */
#include "ImdnStatus.hpp"

ImdnStatus::ImdnStatus(const QString &address,
                       TessaronEnums::ChatMessageState state,
                       const QDateTime &lastUpdatedTime) :
    mAddress(address),
    mState(state), mLastUpdatedTime(lastUpdatedTime) {}

ImdnStatus ImdnStatus::createMessageImdnStatusVariant(const QString &address,
                                                      TessaronEnums::ChatMessageState state,
                                                      QDateTime lastUpdatedTime) {
	return ImdnStatus(address, state, lastUpdatedTime);
}

// The time counts too: the same participant in the same state at a later time is a different
// value.
bool ImdnStatus::operator==(const ImdnStatus &other) const {
	return mState == other.mState && mAddress == other.mAddress && mLastUpdatedTime == other.mLastUpdatedTime;
}

bool ImdnStatus::operator!=(const ImdnStatus &other) const {
	return !(*this == other);
}
