// What a call asks for, negotiated or was offered: a value object. The application edits a copy from
// Core::createCallParams and hands it to inviteAddressWithParams or Call::acceptWithParams. A call's current
// parameters also say what it negotiated and what its video measures (sizes and frame rates, set by the engine).
#pragma once

#include <list>
#include <memory>
#include <string>
#include <utility>

#include "conference.hh"
#include "enums.hh"
#include "object.hh"

namespace tessaron {

class Account;
class PayloadType;

class VideoDefinition : public Object {
public:
	VideoDefinition(unsigned int width, unsigned int height, const std::string &name);
	unsigned int getWidth() const;
	unsigned int getHeight() const;
	std::string getName() const;

private:
	unsigned int mWidth;
	unsigned int mHeight;
	std::string mName;
};

class CallParams : public Object {
public:
	CallParams();
	std::shared_ptr<CallParams> copy() const;
	// False with audio and video both off.
	bool isValid() const;
	// Asked for: without audio, the SDP's audio line has a port of 0 (nothing flows); in a call's current
	// parameters, whether the call agreed on audio.
	bool audioEnabled() const;
	void enableAudio(bool enable);
	// Asked for: what the SDP's audio line states and the stream does (SendOnly sends and takes nothing in, RecvOnly
	// the reverse, Inactive neither); in current parameters, what both sides agreed.
	MediaDirection getAudioDirection() const;
	void setAudioDirection(MediaDirection direction);
	// The microphone starts muted when false.
	bool micEnabled() const;
	void enableMic(bool enable);
	// Asked for; in a call's current parameters, whether the call agreed on a video line.
	bool videoEnabled() const;
	void enableVideo(bool enable);
	// Asked for, as the audio's: pictures leave only when the camera is on or a screen is shared as well.
	MediaDirection getVideoDirection() const;
	void setVideoDirection(MediaDirection direction);
	bool cameraEnabled() const;
	void enableCamera(bool enable);
	bool screenSharingEnabled() const;
	void enableScreenSharing(bool enable);
	Conference::Layout getConferenceVideoLayout() const;
	void setConferenceVideoLayout(Conference::Layout layout);
	// UTF-8 path the call records into.
	std::string getRecordFile() const;
	void setRecordFile(const std::string &path);
	// The call's recorder runs (current parameters; set by the engine): a state of the call, not a request.
	bool isRecording() const;
	void setRecording(bool recording);
	// The account that places or accepts the call; null = the default account.
	std::shared_ptr<Account> getAccount() const;
	void setAccount(const std::shared_ptr<Account> &account);
	MediaEncryption getMediaEncryption() const;
	void setMediaEncryption(MediaEncryption encryption);
	// The codec the call agreed on (negotiated parameters only), null before; a copy with the peer's payload
	// number and format parameters. Set by the engine.
	std::shared_ptr<const PayloadType> getUsedAudioPayloadType() const;
	void setUsedAudioPayloadType(const std::shared_ptr<const PayloadType> &type);
	// Likewise the video codec; null without a video line.
	std::shared_ptr<const PayloadType> getUsedVideoPayloadType() const;
	void setUsedVideoPayloadType(const std::shared_ptr<const PayloadType> &type);
	// The size of the pictures sent and received (current parameters); null until a picture is known.
	std::shared_ptr<const VideoDefinition> getSentVideoDefinition() const;
	void setSentVideoDefinition(const std::shared_ptr<const VideoDefinition> &definition);
	std::shared_ptr<const VideoDefinition> getReceivedVideoDefinition() const;
	void setReceivedVideoDefinition(const std::shared_ptr<const VideoDefinition> &definition);
	// Pictures a second over the last second (current parameters); 0 without video.
	float getSentFramerate() const;
	void setSentFramerate(float framerate);
	float getReceivedFramerate() const;
	void setReceivedFramerate(float framerate);
	// Added to the INVITE; the parameters of an incoming call hold the headers of the INVITE received.
	void addCustomHeader(const std::string &name, const std::string &value);
	// The first header of that name (case-insensitive); "" when absent.
	std::string getCustomHeader(const std::string &name) const;
	const std::list<std::pair<std::string, std::string>> &customHeaders() const;
	// Before the call is answered (a 183 with SDP either way), our media leaves only when enabled; what the peer
	// sends is played all the same.
	bool earlyMediaSendingEnabled() const;
	void enableEarlyMediaSending(bool enable);

private:
	bool mAudio = true;
	MediaDirection mAudioDirection = MediaDirection::SendRecv;
	bool mMic = true;
	bool mVideo = false;
	MediaDirection mVideoDirection = MediaDirection::SendRecv;
	bool mCamera = true;
	bool mScreenSharing = false;
	Conference::Layout mLayout = Conference::Layout::Grid;
	std::string mRecordFile;
	bool mRecording = false;
	std::shared_ptr<Account> mAccount;
	MediaEncryption mEncryption = MediaEncryption::None;
	std::list<std::pair<std::string, std::string>> mHeaders;
	bool mEarlyMediaSending = false;
	std::shared_ptr<const PayloadType> mUsedAudio;
	std::shared_ptr<const PayloadType> mUsedVideo;
	std::shared_ptr<const VideoDefinition> mSentDefinition;
	std::shared_ptr<const VideoDefinition> mReceivedDefinition;
	float mSentFramerate = 0;
	float mReceivedFramerate = 0;
};

} // namespace tessaron
