/*
 * Keeps the settings of a call as plain values that are written and read one at a time, with no
 * check of a value and no effect on a running call. What is asked for (audio, video, directions,
 * account, encryption, headers) sits next to what a stream reports back, such as the payload types
 * used and the definitions and frame rates sent and received. A setter touches its own field only,
 * so combinations are for the caller to keep consistent. copy() gives an independent set to
 * change, and the custom headers form a list that keeps its order and its duplicates.
 */
#include <tessaron/call-params.hh>

#include "util/strings.hh"

namespace tessaron {

// Width and height are taken as they come, zero included, and the name is not checked against
// them.
VideoDefinition::VideoDefinition(unsigned int width, unsigned int height, const std::string &name) :
    mWidth(width), mHeight(height), mName(name) {}

unsigned int VideoDefinition::getWidth() const {
	return mWidth;
}

unsigned int VideoDefinition::getHeight() const {
	return mHeight;
}

std::string VideoDefinition::getName() const {
	return mName;
}

CallParams::CallParams() = default;

// Fields are copied by hand, so a new field must be added here too or its copies silently fall
// back to the default. The header list is duplicated, while the account, payload types and
// definitions are shared pointers: both sets then point to the same objects.
std::shared_ptr<CallParams> CallParams::copy() const {
	auto copy = std::make_shared<CallParams>();
	copy->mAudio = mAudio;
	copy->mAudioDirection = mAudioDirection;
	copy->mMic = mMic;
	copy->mVideo = mVideo;
	copy->mVideoDirection = mVideoDirection;
	copy->mCamera = mCamera;
	copy->mScreenSharing = mScreenSharing;
	copy->mLayout = mLayout;
	copy->mRecordFile = mRecordFile;
	copy->mRecording = mRecording;
	copy->mAccount = mAccount;
	copy->mEncryption = mEncryption;
	copy->mHeaders = mHeaders;
	copy->mEarlyMediaSending = mEarlyMediaSending;
	copy->mUsedAudio = mUsedAudio;
	copy->mUsedVideo = mUsedVideo;
	copy->mSentDefinition = mSentDefinition;
	copy->mReceivedDefinition = mReceivedDefinition;
	copy->mSentFramerate = mSentFramerate;
	copy->mReceivedFramerate = mReceivedFramerate;
	return copy;
}

// One medium is enough: audio off with video on is valid, both off is not. Directions are not
// looked at, so a medium that is enabled but inactive still counts.
bool CallParams::isValid() const {
	return mAudio || mVideo;
}

bool CallParams::audioEnabled() const {
	return mAudio;
}

void CallParams::enableAudio(bool enable) {
	mAudio = enable;
}

MediaDirection CallParams::getAudioDirection() const {
	return mAudioDirection;
}

void CallParams::setAudioDirection(MediaDirection direction) {
	mAudioDirection = direction;
}

bool CallParams::micEnabled() const {
	return mMic;
}

void CallParams::enableMic(bool enable) {
	mMic = enable;
}

bool CallParams::videoEnabled() const {
	return mVideo;
}

void CallParams::enableVideo(bool enable) {
	mVideo = enable;
}

MediaDirection CallParams::getVideoDirection() const {
	return mVideoDirection;
}

void CallParams::setVideoDirection(MediaDirection direction) {
	mVideoDirection = direction;
}

bool CallParams::cameraEnabled() const {
	return mCamera;
}

// Independent of enableVideo(): turning the camera on here does not enable video, and turning
// video off leaves this flag as it was.
void CallParams::enableCamera(bool enable) {
	mCamera = enable;
}

bool CallParams::screenSharingEnabled() const {
	return mScreenSharing;
}

void CallParams::enableScreenSharing(bool enable) {
	mScreenSharing = enable;
}

Conference::Layout CallParams::getConferenceVideoLayout() const {
	return mLayout;
}

void CallParams::setConferenceVideoLayout(Conference::Layout layout) {
	mLayout = layout;
}

std::string CallParams::getRecordFile() const {
	return mRecordFile;
}

void CallParams::setRecordFile(const std::string &path) {
	mRecordFile = path;
}

std::shared_ptr<Account> CallParams::getAccount() const {
	return mAccount;
}

void CallParams::setAccount(const std::shared_ptr<Account> &account) {
	mAccount = account;
}

MediaEncryption CallParams::getMediaEncryption() const {
	return mEncryption;
}

void CallParams::setMediaEncryption(MediaEncryption encryption) {
	mEncryption = encryption;
}

std::shared_ptr<const VideoDefinition> CallParams::getSentVideoDefinition() const {
	return mSentDefinition;
}

void CallParams::setSentVideoDefinition(const std::shared_ptr<const VideoDefinition> &definition) {
	mSentDefinition = definition;
}

std::shared_ptr<const VideoDefinition> CallParams::getReceivedVideoDefinition() const {
	return mReceivedDefinition;
}

void CallParams::setReceivedVideoDefinition(const std::shared_ptr<const VideoDefinition> &definition) {
	mReceivedDefinition = definition;
}

float CallParams::getSentFramerate() const {
	return mSentFramerate;
}

void CallParams::setSentFramerate(float framerate) {
	mSentFramerate = framerate;
}

float CallParams::getReceivedFramerate() const {
	return mReceivedFramerate;
}

void CallParams::setReceivedFramerate(float framerate) {
	mReceivedFramerate = framerate;
}

// Appends without looking for the name, so adding it twice keeps both entries; getCustomHeader()
// then finds the first, and customHeaders() shows both.
void CallParams::addCustomHeader(const std::string &name, const std::string &value) {
	mHeaders.emplace_back(name, value);
}

// Names compare without regard to case: after adding "X-Id" with "7", asking for "x-id" gives "7".
std::string CallParams::getCustomHeader(const std::string &name) const {
	for (const auto &header : mHeaders)
		if (strings::equalsNoCase(header.first, name)) return header.second;
	// An absent header reads the same as one added with an empty value; customHeaders() tells them
	// apart.
	return "";
}

// A reference to the list itself, not a copy: it shows headers added later and must not be used
// after these parameters are gone.
const std::list<std::pair<std::string, std::string>> &CallParams::customHeaders() const {
	return mHeaders;
}

bool CallParams::earlyMediaSendingEnabled() const {
	return mEarlyMediaSending;
}

void CallParams::enableEarlyMediaSending(bool enable) {
	mEarlyMediaSending = enable;
}

} // namespace tessaron

namespace tessaron {

bool CallParams::isRecording() const {
	return mRecording;
}

// Sets the flag only; no recorder is started or stopped from here.
void CallParams::setRecording(bool recording) {
	mRecording = recording;
}

std::shared_ptr<const PayloadType> CallParams::getUsedAudioPayloadType() const {
	return mUsedAudio;
}

void CallParams::setUsedAudioPayloadType(const std::shared_ptr<const PayloadType> &type) {
	mUsedAudio = type;
}

std::shared_ptr<const PayloadType> CallParams::getUsedVideoPayloadType() const {
	return mUsedVideo;
}

void CallParams::setUsedVideoPayloadType(const std::shared_ptr<const PayloadType> &type) {
	mUsedVideo = type;
}

} // namespace tessaron
