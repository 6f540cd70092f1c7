/*
 * Holds the settings of a conference as plain values, together with a ChatParams object for its
 * chat that the constructor creates and that lives as long as they do. Most setters touch one
 * field; the security level is also written through to the chat params. clone() gives an
 * independent set.
 */
#include <tessaron/conference.hh>

#include <tessaron/address.hh>

namespace tessaron {

ConferenceParams::ConferenceParams() : mChatParams(std::make_shared<ChatParams>()) {}

// The chat params are copied value by value into the object the copy's constructor made; sharing
// the pointer would let a change on one side show on the other. The account stays shared. A field
// added to either class must be added here too, or clones get its default.
std::shared_ptr<ConferenceParams> ConferenceParams::clone() const {
	auto copy = std::make_shared<ConferenceParams>();
	copy->mAudio = mAudio;
	copy->mVideo = mVideo;
	copy->mChat = mChat;
	copy->mGroup = mGroup;
	copy->mLocalParticipant = mLocalParticipant;
	copy->mAccount = mAccount;
	copy->mSubject = mSubject;
	copy->mDescription = mDescription;
	copy->mSecurityLevel = mSecurityLevel;
	copy->mFactoryAddress = mFactoryAddress;
	copy->mChatParams->mBackend = mChatParams->mBackend;
	copy->mChatParams->mEphemeral = mChatParams->mEphemeral;
	copy->mChatParams->mEphemeralLifetime = mChatParams->mEphemeralLifetime;
	copy->mChatParams->mSecurityLevel = mChatParams->mSecurityLevel;
	return copy;
}

bool ConferenceParams::audioEnabled() const {
	return mAudio;
}
void ConferenceParams::enableAudio(bool enable) {
	mAudio = enable;
}
bool ConferenceParams::videoEnabled() const {
	return mVideo;
}
void ConferenceParams::enableVideo(bool enable) {
	mVideo = enable;
}
bool ConferenceParams::chatEnabled() const {
	return mChat;
}
void ConferenceParams::enableChat(bool enable) {
	mChat = enable;
}
bool ConferenceParams::groupEnabled() const {
	return mGroup;
}
void ConferenceParams::enableGroup(bool enable) {
	mGroup = enable;
}
bool ConferenceParams::localParticipantEnabled() const {
	return mLocalParticipant;
}
void ConferenceParams::enableLocalParticipant(bool enable) {
	mLocalParticipant = enable;
}
std::shared_ptr<Account> ConferenceParams::getAccount() const {
	return mAccount;
}
void ConferenceParams::setAccount(const std::shared_ptr<Account> &account) {
	mAccount = account;
}
std::string ConferenceParams::getSubject() const {
	return mSubject;
}
void ConferenceParams::setSubject(const std::string &subject) {
	mSubject = subject;
}
std::string ConferenceParams::getDescription() const {
	return mDescription;
}
void ConferenceParams::setDescription(const std::string &description) {
	mDescription = description;
}
Conference::SecurityLevel ConferenceParams::getSecurityLevel() const {
	return mSecurityLevel;
}
// ChatParams::isEncrypted() reads its own level, so both must change together.
void ConferenceParams::setSecurityLevel(Conference::SecurityLevel level) {
	mSecurityLevel = level;
	mChatParams->mSecurityLevel = level;
}
// Hands out the live object: changes made through it apply to these params.
std::shared_ptr<ChatParams> ConferenceParams::getChatParams() const {
	return mChatParams;
}
std::shared_ptr<const Address> ConferenceParams::getConferenceFactoryAddress() const {
	return mFactoryAddress;
}
// Cloned, so later changes to the caller's address have no effect here; null clears it.
void ConferenceParams::setConferenceFactoryAddress(const std::shared_ptr<const Address> &address) {
	mFactoryAddress = address ? address->clone() : nullptr;
}

} // namespace tessaron
