/*
 * Keeps a chat room's settings in plain fields, except for encryption, which is derived on each
 * call: it needs a server-based backend and end-to-end security together.
 */
#include <tessaron/conference.hh>

namespace tessaron {

ChatParams::ChatParams() = default;

ChatRoom::Backend ChatParams::getBackend() const {
	return mBackend;
}

void ChatParams::setBackend(ChatRoom::Backend backend) {
	mBackend = backend;
}

bool ChatParams::ephemeralEnabled() const {
	return mEphemeral;
}

void ChatParams::deactivateEphemeral() {
	mEphemeral = false;
}

// A zero or negative lifetime turns the mode on and keeps the lifetime already set.
void ChatParams::activateEphemeral(int lifetime) {
	mEphemeral = true;
	if (lifetime > 0) mEphemeralLifetime = lifetime;
}

int ChatParams::getEphemeralLifetime() const {
	return mEphemeralLifetime;
}

bool ChatParams::isEncrypted() const {
	return mBackend == ChatRoom::Backend::ServerBased && mSecurityLevel == Conference::SecurityLevel::EndToEnd;
}

} // namespace tessaron
