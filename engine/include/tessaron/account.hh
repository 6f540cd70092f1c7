// SIP accounts: an Account registers one identity with its registrar; AccountParams is the editable value
// of its settings (stored in the configuration section "proxy_<n>"); NatPolicy the account's NAT settings;
// MessageWaitingIndication the voicemail summary the account's server reports.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "enums.hh"
#include "object.hh"

namespace tessaron {

class Account;
class AccountParams;
class Address;
class AuthInfo;
class CallLog;
class ChatRoom;
class ConferenceInfo;
class Core;
class ErrorInfo;
class MessageWaitingIndication;
class PresenceModel;

class AccountListener : public Listener {
public:
	// message: "Registration successful", the server's reason phrase ("Forbidden", ...), or "io error".
	virtual void onRegistrationStateChanged(const std::shared_ptr<Account> &account,
	                                        RegistrationState state,
	                                        const std::string &message) {}
	virtual void onMessageWaitingIndicationChanged(const std::shared_ptr<Account> &account,
	                                               const std::shared_ptr<const MessageWaitingIndication> &mwi) {}
	virtual void onConferenceInformationUpdated(const std::shared_ptr<Account> &account,
	                                            const std::list<std::shared_ptr<ConferenceInfo>> &infos) {}
};

class Account : public Object, public Listenable<AccountListener> {
public:
	~Account() override;

	// A copy: edit it, then setParams. Never null.
	std::shared_ptr<const AccountParams> getParams() const;
	// 0: applied and written to the account section; a change of identity, server, routes, transport, expires,
	// contact parameters or register flag restarts the registration (old binding removed first). -1: null
	// params or no valid identity (nothing changes).
	int setParams(const std::shared_ptr<const AccountParams> &params);
	// Null once the account is removed (or before it is added).
	std::shared_ptr<Core> getCore() const;
	RegistrationState getState() const;
	// Reason of the last failure, None otherwise.
	Reason getError() const;
	std::shared_ptr<const ErrorInfo> getErrorInfo() const;
	// The Contact registered; null before the first successful registration.
	std::shared_ptr<const Address> getContactAddress() const;
	// AVPF mode Enabled, or Default and "rtp"/"avpf" = 1.
	bool avpfEnabled() const;
	// REGISTER now (Refreshing -> Ok); restarts a failed registration.
	void refreshRegister();
	// The credentials used for this identity, or null.
	std::shared_ptr<const AuthInfo> findAuthInfo() const;
	// The last message waiting indication received, or null.
	std::shared_ptr<const MessageWaitingIndication> getMessageWaitingIndication() const;
	// Missed incoming calls to this identity since the last reset (kept across restarts).
	int getMissedCallsCount() const;
	void resetMissedCallsCount();
	// The logs of the calls this identity made or received, newest first.
	std::list<std::shared_ptr<CallLog>> getCallLogs() const;
	// One page of those logs, newest first: at most `count` logs older than `after` (from the newest when null),
	// read through the history's indexes. Kept: every log when there is neither filter nor peer, else those whose
	// remote address holds `filter` (case and accents aside) and those whose remote address is weakly equal to one
	// of `peers` (at most 500 of them are used).
	std::list<std::shared_ptr<CallLog>>
	getCallLogsPage(const std::shared_ptr<const CallLog> &after,
	                int count,
	                const std::string &filter = "",
	                const std::list<std::shared_ptr<const Address>> &peers = {}) const;
	void clearCallLogs();
	// The presence the account publishes while registered (when its parameters publish) and from its next
	// registration on; a copy is kept. Null goes back to plain online.
	void setPresenceModel(const std::shared_ptr<PresenceModel> &presence);
	// The presence set last, or null.
	std::shared_ptr<const PresenceModel> getPresenceModel() const;
	// The core's chat rooms whose local address is this identity, newest activity first. Each becomes an object:
	// findChatRooms asks for fewer.
	std::list<std::shared_ptr<ChatRoom>> getChatRooms() const;
	// Those rooms whose subject, or a participant's address, display name or contact name, holds the text
	// (case and accents ignored); all of them for an empty text.
	std::list<std::shared_ptr<ChatRoom>> filterChatRooms(const std::string &filter) const;
	// Which of those rooms findChatRooms gives.
	struct ChatRoomSearch {
		// As for filterChatRooms (the names of at most 200 contacts are looked for).
		std::string filter;
		// Only rooms with incoming messages not read yet.
		bool unreadOnly = false;
		// First the rooms whose peer has this user part (ASCII case aside), then the rooms with these identifiers,
		// then the others, newest activity first.
		std::string firstPeerUser;
		std::list<std::string> firstIdentifiers;
		// At most this many; negative: every one.
		int count = -1;
	};
	// The rooms the search asks for, read from the store through its indexes: only those become objects. `more`
	// tells whether others match beyond `count`.
	std::list<std::shared_ptr<ChatRoom>> findChatRooms(const ChatRoomSearch &search, bool *more = nullptr) const;
	// Incoming messages of those rooms not read yet.
	int getUnreadChatMessageCount() const;

	struct Impl;
	explicit Account(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

class NatPolicy : public Object {
public:
	explicit NatPolicy(const std::string &ref);

	bool stunEnabled() const;
	void enableStun(bool enable);
	// host[:port]
	std::string getStunServer() const;
	void setStunServer(const std::string &server);
	bool iceEnabled() const;
	void enableIce(bool enable);
	bool turnEnabled() const;
	void enableTurn(bool enable);
	// The server that relays the media when the TURN switch is on, "turn:host[:port]" or "turns:host[:port]"; ""
	// relays on the STUN server.
	std::string getTurnServer() const;
	void setTurnServer(const std::string &server);
	// The server the media are relayed on: the TURN server, else the STUN server.
	std::string getRelayServer() const;
	// The user name the relay is asked with; its password is the auth info of kind Turn for the relay server and
	// that user name, which the engine keeps in the desktop's keyring (without one, in the configuration file).
	std::string getStunServerUsername() const;
	void setStunServerUsername(const std::string &username);
	// The text names a TURN server as the TURN server of a policy takes it: the scheme "turn:" (UDP) or "turns:"
	// (TLS), a host and an optional port, no parameters (a "?transport=" is refused: the scheme chooses).
	static bool isTurnServerUri(const std::string &uri);
	// The "ref" of its "nat_policy_<n>" section.
	std::string getRef() const;

private:
	std::string mRef;
	std::string mStunServer;
	std::string mTurnServer;
	std::string mStunServerUsername;
	bool mStun = false;
	bool mIce = false;
	bool mTurn = false;
};

// Value object: edit a clone, then Account::setParams.
class AccountParams : public Object {
public:
	~AccountParams() override;

	std::shared_ptr<AccountParams> clone() const;
	// May be null.
	std::shared_ptr<const Address> getIdentityAddress() const;
	// -1 when null, not SIP, or without host.
	int setIdentityAddress(const std::shared_ptr<const Address> &identity);
	// Host of the identity.
	std::string getDomain() const;
	// The registrar ("reg_proxy"); may be null.
	std::shared_ptr<const Address> getServerAddress() const;
	// -1 when not a SIP address; null clears.
	int setServerAddress(const std::shared_ptr<const Address> &server);
	// Outbound proxies ("reg_route").
	std::list<std::shared_ptr<Address>> getRoutesAddresses() const;
	// -1 when one of them is not a SIP address.
	int setRoutesAddresses(const std::list<std::shared_ptr<Address>> &routes);
	// Transport of the server address (Udp when unset).
	TransportType getTransport() const;
	// Edits the server address.
	void setTransport(TransportType transport);
	int getExpires() const;
	void setExpires(int seconds);
	bool registerEnabled() const;
	void enableRegister(bool enable);
	bool publishEnabled() const;
	void enablePublish(bool enable);
	int getPublishExpires() const;
	void setPublishExpires(int seconds);
	AVPFMode getAvpfMode() const;
	void setAvpfMode(AVPFMode mode);
	bool rtpBundleEnabled() const;
	void enableRtpBundle(bool enable);
	// May be null (the core's default policy applies).
	std::shared_ptr<NatPolicy> getNatPolicy() const;
	void setNatPolicy(const std::shared_ptr<NatPolicy> &policy);
	// Header parameters of the registered Contact, e.g. "message-expires=2419200".
	std::string getContactParameters() const;
	void setContactParameters(const std::string &params);
	// URI parameters of the registered Contact.
	std::string getContactUriParameters() const;
	void setContactUriParameters(const std::string &params);
	// Where the message waiting subscription goes; null: no subscription.
	std::shared_ptr<const Address> getMwiServerAddress() const;
	void setMwiServerAddress(const std::shared_ptr<const Address> &address);
	std::shared_ptr<const Address> getVoicemailAddress() const;
	void setVoicemailAddress(const std::shared_ptr<const Address> &address);
	std::string getConferenceFactoryUri() const;
	std::shared_ptr<const Address> getConferenceFactoryAddress() const;
	void setConferenceFactoryAddress(const std::shared_ptr<const Address> &address);
	std::shared_ptr<const Address> getAudioVideoConferenceFactoryAddress() const;
	void setAudioVideoConferenceFactoryAddress(const std::shared_ptr<const Address> &address);
	bool cpimInBasicChatRoomEnabled() const;
	void enableCpimInBasicChatRoom(bool enable);
	std::string getVeskServerUrl() const;
	void setVeskServerUrl(const std::string &url);
	std::string getVeskAlgo() const;
	void setVeskAlgo(const std::string &algo);
	std::string getCcmpServerUrl() const;
	void setCcmpServerUrl(const std::string &url);
	bool getInstantMessagingEncryptionMandatory() const;
	void setInstantMessagingEncryptionMandatory(bool mandatory);
	std::string getPictureUri() const;
	void setPictureUri(const std::string &uri);
	// Country calling code, e.g. "33".
	std::string getInternationalPrefix() const;
	void setInternationalPrefix(const std::string &prefix);
	std::string getInternationalPrefixIsoCountryCode() const;
	void setInternationalPrefixIsoCountryCode(const std::string &isoCode);
	// "+" dialled as the international call prefix of the dial plan.
	bool dialEscapePlusEnabled() const;
	void enableDialEscapePlus(bool enable);
	// The realm the registrar is expected to use.
	std::string getRealm() const;
	void setRealm(const std::string &realm);
	std::string getIdkey() const;
	void setIdkey(const std::string &idkey);

	struct Impl;
	explicit AccountParams(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

class MessageWaitingIndicationSummary : public Object {
public:
	enum class ContextClass { Voice = 0, Fax = 1, Pager = 2, Multimedia = 3, Text = 4, None = 5 };
	MessageWaitingIndicationSummary(
	    ContextClass contextClass, uint32_t nbNew, uint32_t nbOld, uint32_t nbNewUrgent, uint32_t nbOldUrgent);

	ContextClass getContextClass() const;
	uint32_t getNbNew() const;
	uint32_t getNbNewUrgent() const;
	uint32_t getNbOld() const;
	uint32_t getNbOldUrgent() const;

private:
	ContextClass mContextClass;
	uint32_t mNbNew, mNbOld, mNbNewUrgent, mNbOldUrgent;
};

class MessageWaitingIndication : public Object {
public:
	MessageWaitingIndication(bool messageWaiting,
	                         std::shared_ptr<const Address> accountAddress,
	                         std::list<std::shared_ptr<const MessageWaitingIndicationSummary>> summaries);

	bool hasMessageWaiting() const;
	// The "Message-Account" the summary is about; may be null.
	std::shared_ptr<const Address> getAccountAddress() const;
	// In the order of the message body.
	std::list<std::shared_ptr<const MessageWaitingIndicationSummary>> getSummaries() const;

private:
	bool mMessageWaiting;
	std::shared_ptr<const Address> mAccountAddress;
	std::list<std::shared_ptr<const MessageWaitingIndicationSummary>> mSummaries;
};

} // namespace tessaron
