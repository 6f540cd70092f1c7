/*
 * Builds and compares reaction values; the address counts as well, so the same emoji from two
 * participants makes two different reactions.
 */
#include "Reaction.hpp"

Reaction Reaction::createMessageReactionVariant(const QString &body, const QString &address) {
	Reaction reaction;
	reaction.mBody = body;
	reaction.mAddress = address;
	return reaction;
}

bool Reaction::operator==(const Reaction &other) const {
	return mBody == other.mBody && mAddress == other.mAddress;
}

bool Reaction::operator!=(const Reaction &other) const {
	return !(*this == other);
}
