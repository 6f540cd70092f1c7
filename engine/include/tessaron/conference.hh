// Conferences (local mixing or a remote focus), their parameters and the chat part of them, and their
// participants.
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "chat.hh"
#include "enums.hh"
#include "object.hh"

namespace tessaron {

class Account;
class Address;
class ChatParams;

class ConferenceListener : public Listener {};

class Conference : public Object, public Listenable<ConferenceListener> {
public:
	enum class State {
		None = 0,
		Instantiated = 1,
		CreationPending = 2,
		Created = 3,
		CreationFailed = 4,
		TerminationPending = 5,
		Terminated = 6,
		TerminationFailed = 7,
		Deleted = 8
	};
	enum class Layout { Grid = 0, ActiveSpeaker = 1 };
	enum class SecurityLevel { None = 0, PointToPoint = 1, EndToEnd = 2 };
};

// What the application asks of a conference or a chat room before creating it: stored values.
class ConferenceParams : public Object {
public:
	ConferenceParams();
	// A deep copy (the chat part included).
	std::shared_ptr<ConferenceParams> clone() const;
	bool audioEnabled() const;
	void enableAudio(bool enable);
	// Stored only: conference media stays audio.
	bool videoEnabled() const;
	void enableVideo(bool enable);
	bool chatEnabled() const;
	void enableChat(bool enable);
	// Chat: a group (true) or one-to-one.
	bool groupEnabled() const;
	void enableGroup(bool enable);
	// True by default.
	bool localParticipantEnabled() const;
	void enableLocalParticipant(bool enable);
	std::shared_ptr<Account> getAccount() const;
	void setAccount(const std::shared_ptr<Account> &account);
	std::string getSubject() const;
	void setSubject(const std::string &subject);
	std::string getDescription() const;
	void setDescription(const std::string &description);
	Conference::SecurityLevel getSecurityLevel() const;
	void setSecurityLevel(Conference::SecurityLevel level);
	// Never null.
	std::shared_ptr<ChatParams> getChatParams() const;
	std::shared_ptr<const Address> getConferenceFactoryAddress() const;
	void setConferenceFactoryAddress(const std::shared_ptr<const Address> &address);

private:
	bool mAudio = true;
	bool mVideo = false;
	bool mChat = false;
	bool mGroup = false;
	bool mLocalParticipant = true;
	std::shared_ptr<Account> mAccount;
	std::string mSubject;
	std::string mDescription;
	Conference::SecurityLevel mSecurityLevel = Conference::SecurityLevel::None;
	std::shared_ptr<ChatParams> mChatParams;
	std::shared_ptr<const Address> mFactoryAddress;
};

class ChatParams : public Object {
public:
	ChatParams();
	// Basic by default.
	ChatRoom::Backend getBackend() const;
	void setBackend(ChatRoom::Backend backend);
	bool ephemeralEnabled() const;
	void deactivateEphemeral();
	// Enables ephemeral messages with this lifetime in seconds.
	void activateEphemeral(int lifetime);
	int getEphemeralLifetime() const;
	// True for the ServerBased backend with end-to-end security.
	bool isEncrypted() const;

private:
	ChatRoom::Backend mBackend = ChatRoom::Backend::Basic;
	bool mEphemeral = false;
	int mEphemeralLifetime = 86400;
	// Kept equal to the security level of the conference parameters it belongs to.
	Conference::SecurityLevel mSecurityLevel = Conference::SecurityLevel::None;
	friend class ConferenceParams;
};

// A member of a conference or chat room.
class Participant : public Object {
public:
	enum class Role { Speaker = 0, Listener = 1, Unknown = 2 };
	Participant(const std::shared_ptr<const Address> &address, bool admin, time_t creationTime);
	std::shared_ptr<const Address> getAddress() const;
	bool isAdmin() const;
	bool isFocus() const;
	time_t getCreationTime() const;
	Role getRole() const;
	// None: no call of the participant is known here.
	tessaron::SecurityLevel getSecurityLevel() const;

private:
	std::shared_ptr<const Address> mAddress;
	bool mAdmin;
	time_t mCreationTime;
};

} // namespace tessaron
