// The engine core: life cycle, configuration, listeners and every service the application drives.
// Every call is made from the engine thread (the thread that created the core); listener callbacks are
// delivered only from inside iterate(), in that thread.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>

#include "auth-info.hh"
#include "call.hh"
#include "chat.hh"
#include "conference.hh"
#include "enums.hh"
#include "object.hh"

typedef struct TessaronCore TessaronCore;

namespace tessaron {

class Account;
class AccountManagerServices;
class AccountParams;
class Address;
class AudioDevice;
class AuthInfo;
class CallLog;
class CallParams;
class CallStats;
class ChatMessageReaction;
class Config;
class ConferenceInfo;
class Content;
class ConferenceParams;
class Core;
class CoreListener;
class Friend;
class FriendList;
class LdapParams;
class MagicSearch;
class NatPolicy;
class PayloadType;
class Player;
class PresenceModel;
class PresenceNote;
class Recorder;
class RecorderParams;
class RemoteContactDirectory;
class Vcard;

class Core : public Object, public Listenable<CoreListener> {
public:
	enum class LogCollectionUploadState { InProgress = 0, Delivered = 1, NotDelivered = 2 };

	~Core() override;

	// ---- life cycle
	// Startup -> (Configuring when a provisioning URI is set) -> On; 0, or -1 with state Off and the reason in
	// the Off notification message. With a provisioning URI, returns in Configuring: the configuration is
	// fetched without blocking, and the stores and services start from iterate() (On or Off follows).
	int start();
	// Shutdown -> Off; idempotent.
	void stop();
	// Runs the queued events and due timers; the only place where callbacks are delivered.
	void iterate();
	// A descriptor that becomes readable when iterate() has events to run: watch it for reading (a
	// QSocketNotifier, poll()) and call iterate() when it fires; iterate() makes it unreadable again. The same
	// descriptor for the life of the core; never read or close it.
	int getWakeUpFd() const;
	// Milliseconds until iterate() has a timer to run: 0 when one is due, -1 when none is armed. Read it after
	// each iterate() to arm one single-shot timer; with the descriptor above, nothing else needs iterate().
	int getNextTimerDelayMs() const;
	GlobalState getGlobalState() const;
	std::shared_ptr<Config> getConfig() const;
	TessaronCore *cPtr() const;
	static std::string getVersion();

	// ---- set-up accepted at any time
	void usePreviewWindow(bool yes);
	void setVideoDisplayFilter(const std::string &name);
	std::string getVideoDisplayFilter() const;
	void enableVideoPreview(bool enable);
	bool videoPreviewEnabled() const;
	// The preview's window id is a VideoSink* (<tessaron/video-frame.hh>) that receives the camera's pictures
	// while the preview is enabled; the engine makes no renderer, so create returns the id set last.
	void *createNativePreviewWindowId(void *context = nullptr);
	void setNativePreviewWindowId(void *windowId);
	void *getNativePreviewWindowId() const;
	// User-Agent = name, or name + "/" + version when version is not empty and name holds no "/".
	void setUserAgent(const std::string &name, const std::string &version);
	std::string getUserAgent() const;
	void enableFriendListSubscription(bool enable);
	bool isFriendListSubscriptionEnabled() const;
	void setVideoCodecPriorityPolicy(CodecPriorityPolicy policy);
	CodecPriorityPolicy getVideoCodecPriorityPolicy() const;
	// No headset-key support: logged once, no effect.
	void startHidDevicesDetection();
	void stopHidDevicesDetection();

	// ---- paths
	// The ZRTP cache (SQLite): the path set, else "storage"/"zrtp_secrets_file", else "zidcache" in the data
	// folder.
	// Setting it makes the calls to come use that file.
	std::string getZrtpSecretsFile() const;
	void setZrtpSecretsFile(const std::string &path);
	std::string getUserCertificatesPath() const;
	void setUserCertificatesPath(const std::string &path);
	// PEM bundle used for TLS; empty = the system store.
	std::string getRootCa() const;
	void setRootCa(const std::string &path);

	// ---- log collection (one per process; usable before any core exists, from any thread)
	static void setLogCollectionPath(const std::string &path);
	static std::string getLogCollectionPath();
	static void setLogCollectionPrefix(const std::string &prefix);
	static std::string getLogCollectionPrefix();
	static void setLogCollectionMaxFileSize(size_t size);
	static size_t getLogCollectionMaxFileSize();
	static void enableLogCollection(LogCollectionState state);
	static LogCollectionState logCollectionEnabled();
	static void resetLogCollection();
	std::string getLogCollectionUploadServerUrl() const;
	void setLogCollectionUploadServerUrl(const std::string &url);
	// Returns at once; notifies onLogCollectionUploadStateChanged(InProgress, ""), progress indications (at
	// most 5 per second), then (Delivered, URL of the archive) or (NotDelivered, error text).
	void uploadLogCollection();

	// ---- provisioning and version check
	// 0 when the URI is http(s)://, file:// or an absolute path, -1 otherwise; stored in "misc"/"config-uri"
	// and applied at the next start(). An empty string clears it.
	int setProvisioningUri(const std::string &uri);
	std::string getProvisioningUri() const;
	// Asynchronous; notifies onVersionUpdateCheckResultReceived(result, version, url) once.
	void checkForUpdate(const std::string &currentVersion);

	// ---- account-manager service
	// Base URL of the account-manager service ("account_creator"/"url").
	void setAccountCreatorUrl(const std::string &url);
	std::string getAccountCreatorUrl() const;
	std::shared_ptr<AccountManagerServices> createAccountManagerServices();

	// ---- accounts and credentials
	// In "proxy_<n>" order.
	std::list<std::shared_ptr<Account>> getAccountList() const;
	// May be null.
	std::shared_ptr<Account> getDefaultAccount() const;
	// Notifies onDefaultAccountChanged when it changes; writes "sip"/"default_proxy"; null clears.
	void setDefaultAccount(const std::shared_ptr<Account> &account);
	std::shared_ptr<Account> getAccountByIdkey(const std::string &idkey) const;
	// Pre-filled from "proxy_default_values" and the NAT policy it names.
	std::shared_ptr<AccountParams> createAccountParams();
	// The account is not added yet; null when params is null.
	std::shared_ptr<Account> createAccount(const std::shared_ptr<AccountParams> &params);
	// 0: stored as the next "proxy_<n>" section, onAccountAdded notified, made default when there is none,
	// registered when enabled and the core is On. -1: null, already added, no identity, or another account has
	// the same identity.
	int addAccount(const std::shared_ptr<Account> &account);
	// A registered account unregisters first (Progress -> Cleared), then its section goes, the later sections
	// are renumbered with every key they hold, onAccountRemoved is notified and, when it was the default,
	// onDefaultAccountChanged(null).
	void removeAccount(const std::shared_ptr<Account> &account);
	// removeAccount, and the account's auth info goes too.
	void removeAccountWithData(const std::shared_ptr<Account> &account);
	void clearAccounts();
	// First SIP auth info whose username matches and whose realm (when both are set) and domain (when both are
	// set) match; null when none.
	std::shared_ptr<const AuthInfo>
	findAuthInfo(const std::string &realm, const std::string &username, const std::string &domain = "") const;
	// The auth info of that kind (Turn, CardDav) for the server and username; null when none.
	std::shared_ptr<const AuthInfo>
	findAuthInfo(AuthInfo::Kind kind, const std::string &server, const std::string &username) const;
	// Stores a copy in "auth_info_<n>", replacing the one of its kind it would be confused with (SIP: the same
	// username, realm and domain, an empty one standing for any; the others: the same server and username). A SIP
	// password is never written: its hash is, as soon as the realm is known. The clear password of a relay or an
	// address book goes to the desktop's keyring, from where a started core takes it again; until the keyring holds
	// it, or without a keyring, it is in the configuration file.
	void addAuthInfo(const std::shared_ptr<const AuthInfo> &info);
	void removeAuthInfo(const std::shared_ptr<const AuthInfo> &info);
	std::list<std::shared_ptr<const AuthInfo>> getAuthInfoList() const;
	void clearAllAuthInfo();
	// Gives up a pending authentication request: the registrations waiting for it end Failed (Unauthorized).
	void abortAuthentication(const std::shared_ptr<const AuthInfo> &info);
	// Why the desktop's keyring, where the clear passwords are kept, cannot keep them ("" while it can, or before
	// the started core has asked it): the bus's own text, for the log. Without it they stay in the configuration
	// file.
	std::string getKeyringError() const;
	// With an error: the keyring is there but did not open (its prompt to unlock it dismissed, or no answer in
	// time), so that a password it holds is not known until it is unlocked or typed again; false when none answers.
	bool isKeyringLocked() const;
	// Every enabled account registers again now; a failed one restarts.
	void refreshRegisters();
	// Initialised from "default_nat_policy_values", with a new ref.
	std::shared_ptr<NatPolicy> createNatPolicy();

	// ---- addresses
	// "bob" -> sip:bob@<default account domain>; phone-like text -> dial plan of the default account;
	// "sip:alice" (no host) -> null; garbage -> null.
	std::shared_ptr<Address> interpretUrl(const std::string &url, bool applyInternationalPrefix = true) const;

	// ---- presence
	std::shared_ptr<PresenceModel> createPresenceModel() const;
	std::shared_ptr<PresenceNote> createPresenceNote(const std::string &content, const std::string &lang) const;
	// The presence the default account publishes; an online model when it set none or there is no default.
	std::shared_ptr<const PresenceModel> getPresenceModel() const;

	// ---- calls
	int getCallsNb() const;
	// Creation order; a call leaves the list at Released.
	std::list<std::shared_ptr<Call>> getCalls() const;
	// The call whose session runs (StreamsRunning, Updating, UpdatedByRemote, or early media), else null.
	std::shared_ptr<Call> getCurrentCall() const;
	// The first call whose remote address weakEquals this one.
	std::shared_ptr<Call> getCallByRemoteAddress2(const std::shared_ptr<const Address> &remoteAddress) const;
	// call null: the defaults (audio on, microphone on, no video, encryption = getMediaEncryption(), default
	// account, no record file); call given: a copy of its current parameters, with the audio and the directions the
	// call asks for (those agreed may differ: a peer that holds the call).
	std::shared_ptr<CallParams> createCallParams(const std::shared_ptr<Call> &call);
	// A new outgoing call, in OutgoingInit at once; notifies onCallCreated, onFirstCallStarted (first call),
	// then the outgoing states. From = the identity of the params' account, else of the default account. Null
	// (the refusal logged) when the address is not a SIP address, no account can send it, or "sip"/"max_calls"
	// calls exist already.
	std::shared_ptr<Call> inviteAddressWithParams(const std::shared_ptr<const Address> &address,
	                                              const std::shared_ptr<const CallParams> &params);
	// interpretUrl, then inviteAddressWithParams with the default parameters.
	std::shared_ptr<Call> invite(const std::string &url);
	void terminateAllCalls();
	// Missed incoming calls since the last reset, summed over the accounts (kept across restarts).
	int getMissedCallsCount() const;
	void resetMissedCallsCount();
	// Newest first.
	std::list<std::shared_ptr<CallLog>> getCallLogs() const;
	// The logs between the two addresses (weakEqual), newest first.
	std::list<std::shared_ptr<CallLog>> getCallHistory(const std::shared_ptr<const Address> &peerAddress,
	                                                   const std::shared_ptr<const Address> &localAddress) const;
	void removeCallLog(const std::shared_ptr<CallLog> &callLog);
	void clearCallLogs();
	std::shared_ptr<CallLog> findCallLogFromCallId(const std::string &callId) const;

	// ---- conference parameters
	// Null conference: defaults (audio on, chat off, one-to-one, Basic chat backend); else a copy of its
	// parameters.
	std::shared_ptr<ConferenceParams> createConferenceParams(const std::shared_ptr<Conference> &conference);

	// ---- conferences
	// Without an audio-video conference factory (in the params or the account): a local conference, Created, that
	// mixes the calls added to it here. Null (logged) while a local conference exists, or with a factory (remote
	// conferences are not made here).
	std::shared_ptr<Conference> createConferenceWithParams(const std::shared_ptr<ConferenceParams> &params);
	// The local conference, or null.
	std::shared_ptr<Conference> getConference() const;

	// ---- chat rooms
	// The existing room matching params (null = any backend; else backend, group flag, encryption), the local
	// address (weakEqual; null = any), the peer (null = ignored) and the participants (same set, weakEqual;
	// empty = ignored). Null when none.
	std::shared_ptr<ChatRoom> searchChatRoom(const std::shared_ptr<const ConferenceParams> &params,
	                                         const std::shared_ptr<const Address> &localAddr,
	                                         const std::shared_ptr<const Address> &remoteAddr,
	                                         const std::list<std::shared_ptr<Address>> &participants) const;
	// Basic backend with one participant: the room is made locally and notifies Instantiated then Created in
	// the next iterate(); an identical existing room is returned instead. ServerBased: Instantiated ->
	// CreationPending -> Created or CreationFailed. Null for bad arguments (no params, chat not enabled, Basic
	// with other than one participant, no local identity).
	std::shared_ptr<ChatRoom> createChatRoom(const std::shared_ptr<const ConferenceParams> &params,
	                                         const std::list<std::shared_ptr<Address>> &participants);
	// Newest activity first.
	std::list<std::shared_ptr<ChatRoom>> getChatRooms() const;
	// Incoming messages not read yet in the rooms whose local address is the identity of one of the core's
	// accounts (rooms of removed identities are left out).
	int getUnreadChatMessageCountFromActiveLocals() const;
	// Deletes the room and its history; the room notifies Deleted, then the core listeners.
	void deleteChatRoom(const std::shared_ptr<ChatRoom> &chatRoom);
	// An empty content, for the files and texts of a new message.
	std::shared_ptr<Content> createContent() const;

	// ---- contacts
	// Creation order.
	std::list<std::shared_ptr<FriendList>> getFriendsLists() const;
	// The first list; one is created when there is none.
	std::shared_ptr<FriendList> getDefaultFriendList() const;
	// The first list with this display name, or null.
	std::shared_ptr<FriendList> getFriendListByName(const std::string &name) const;
	// A new list, not yet known to the core.
	std::shared_ptr<FriendList> createFriendList();
	// Registers the list (stored when its storage is enabled); notifies onFriendListCreated.
	void addFriendList(const std::shared_ptr<FriendList> &list);
	// Deletes the list and its friends; notifies onFriendListRemoved.
	void removeFriendList(const std::shared_ptr<FriendList> &list);
	// An empty friend in no list.
	std::shared_ptr<Friend> createFriend();
	// A friend with a copy of the vCard; null for a null vCard.
	std::shared_ptr<Friend> createFriendFromVcard(const std::shared_ptr<Vcard> &vcard);
	// Null when the text holds no vCard.
	std::shared_ptr<Vcard> createVcardFromString(const std::string &text);
	// The first friend of any list with an address that weakEquals this one.
	std::shared_ptr<Friend> findFriend(const std::shared_ptr<const Address> &address) const;
	// The first friend of any list with this phone number (dial-plan normalisation as in FriendList).
	std::shared_ptr<Friend> findFriendByPhoneNumber(const std::string &phoneNumber) const;
	std::shared_ptr<MagicSearch> createMagicSearch();

	// ---- remote contact directories
	// Settings with their defaults.
	std::shared_ptr<LdapParams> createLdapParams();
	// A directory over these settings (shared, not copied), not registered.
	std::shared_ptr<RemoteContactDirectory> createLdapRemoteContactDirectory(const std::shared_ptr<LdapParams> &params);
	// A CardDAV address book searched on the server, not registered.
	std::shared_ptr<RemoteContactDirectory> createCardDavRemoteContactDirectory(const std::string &serverUrl);
	// Registers the directory (kept in the configuration); a registered one is not added twice.
	void addRemoteContactDirectory(const std::shared_ptr<RemoteContactDirectory> &directory);
	// Unregisters the directory; one that was never registered is ignored.
	void removeRemoteContactDirectory(const std::shared_ptr<RemoteContactDirectory> &directory);
	// Registration order.
	std::list<std::shared_ptr<RemoteContactDirectory>> getRemoteContactDirectories() const;

	// ---- audio devices and media settings
	// Every device, in a stable order: PulseAudio sources, sinks, then the file devices, then the null
	// devices. Empty until the core is started.
	std::list<std::shared_ptr<AudioDevice>> getExtendedAudioDevices() const;
	// One device per physical card (the sources and sinks of one PulseAudio card give one entry).
	std::list<std::shared_ptr<AudioDevice>> getAudioDevices() const;
	// The device used for calls: the one set with setInputAudioDevice, else the default input.
	std::shared_ptr<AudioDevice> getInputAudioDevice() const;
	// Notifies onAudioDeviceChanged; a device that cannot record is refused.
	void setInputAudioDevice(const std::shared_ptr<AudioDevice> &device);
	std::shared_ptr<AudioDevice> getOutputAudioDevice() const;
	void setOutputAudioDevice(const std::shared_ptr<AudioDevice> &device);
	// "sound"/"capture_dev_id" when listed, else the default device of the first backend of "sound"/"backends".
	std::shared_ptr<AudioDevice> getDefaultInputAudioDevice() const;
	// Null clears the choice.
	void setDefaultInputAudioDevice(const std::shared_ptr<AudioDevice> &device);
	// "sound"/"playback_dev_id", as for the input.
	std::shared_ptr<AudioDevice> getDefaultOutputAudioDevice() const;
	void setDefaultOutputAudioDevice(const std::shared_ptr<AudioDevice> &device);
	// Lists the devices again; notifies onAudioDevicesListUpdated.
	void reloadSoundDevices();
	// Ringtone file, "sound"/"local_ring" (default ring.wav of the sound resources).
	std::string getRing() const;
	void setRing(const std::string &path);
	// Ringback file, "sound"/"remote_ring" (default ringback.wav of the sound resources).
	std::string getRingback() const;
	void setRingback(const std::string &path);
	bool echoCancellationEnabled() const;
	void enableEchoCancellation(bool enable);
	bool noiseSuppressionEnabled() const;
	void enableNoiseSuppression(bool enable);
	// Notifies onEcCalibrationResult(InProgress, 0), then (Done, delay), (DoneNoEcho, 0) or (Failed, 0).
	void startEchoCancellerCalibration();
	// Last measured delay in ms, "sound"/"ec_delay"; 0 = none.
	int getEchoCancellationCalibration() const;
	// Gains of the capture and playback devices, "sound"/"mic_gain_db" and "playback_gain_db".
	float getMicGainDb() const;
	void setMicGainDb(float db);
	float getPlaybackGainDb() const;
	void setPlaybackGainDb(float db);
	// "sip"/"use_ipv6".
	bool ipv6Enabled() const;
	void enableIpv6(bool enable);
	// "video" section: capture sends our camera, display shows the peer's video; video is enabled with either.
	// The devices: "Test pattern", then the cameras found; "video"/"device" is the one chosen.
	bool videoEnabled() const;
	void enableVideoCapture(bool enable);
	bool videoCaptureEnabled() const;
	void enableVideoDisplay(bool enable);
	bool videoDisplayEnabled() const;
	bool videoSupported() const;
	std::list<std::string> getVideoDevicesList() const;
	std::string getVideoDevice() const;
	void setVideoDevice(const std::string &id);
	// The camera opened while none is chosen (getVideoDevice() empty): the first camera found, else the test
	// pattern.
	std::string getDefaultVideoDevice() const;
	// "misc"/"conference_layout".
	Conference::Layout getDefaultConferenceLayout() const;
	void setDefaultConferenceLayout(Conference::Layout layout);
	// "sip"/"media_encryption". Setting an encryption this engine does not support (DTLS without a certificate,
	// when none can be read or made in the data folder) returns -1 and keeps the value.
	MediaEncryption getMediaEncryption() const;
	int setMediaEncryption(MediaEncryption encryption);
	bool mediaEncryptionSupported(MediaEncryption encryption) const;
	// "sip"/"media_encryption_mandatory".
	bool isMediaEncryptionMandatory() const;
	void setMediaEncryptionMandatory(bool mandatory);
	// The audio payload types in offer order (the same objects each time): the codecs, then the telephone
	// events. Order and enablement come from the "audio_codec_<n>" sections.
	std::list<std::shared_ptr<PayloadType>> getAudioPayloadTypes() const;
	// The video payload types (VP8, H264), ordered and enabled by the "video_codec_<n>" sections; no text
	// streams in this engine: empty.
	std::list<std::shared_ptr<PayloadType>> getVideoPayloadTypes() const;
	std::list<std::shared_ptr<PayloadType>> getTextPayloadTypes() const;
	// Looks for audio codec plug-ins (<tessaron/audio-codec-plugin.h>) among the "*.so" files of path (empty: the
	// factory's plug-in folder) and the libraries already loaded in the process; the codecs found join
	// getAudioPayloadTypes(), disabled until enabled. A library is looked at once.
	void reloadTsPlugins(const std::string &path);

	// ---- local sounds and call tones
	// Plays a DTMF tone on the output device for durationMs (negative: until stopDtmf); dtmf 0 plays nothing.
	void playDtmf(char dtmf, int durationMs);
	void stopDtmf();
	// Plays a WAV or Matroska file once on the output device.
	void playLocal(const std::string &path);
	// A player on the playback device whose id or "<driver>: <name>" is soundCardName (empty or unknown: the
	// output device); the video arguments are ignored. Never null.
	std::shared_ptr<Player>
	createLocalPlayer(const std::string &soundCardName, const std::string &videoDisplayName, void *windowId);
	std::shared_ptr<RecorderParams> createRecorderParams() const;
	// Null when the params ask for video or for a format this engine does not write (Smff).
	std::shared_ptr<Recorder> createRecorder(const std::shared_ptr<RecorderParams> &params);
	// Busy, end-of-call and call-waiting tones, "sound"/"tone_indications".
	bool callToneIndicationsEnabled() const;
	void enableCallToneIndications(bool enable);

	// ---- chat settings
	// "app"/"auto_download_incoming_files_max_size": -1 off, 0 always, n = files up to n bytes.
	int getMaxSizeForAutoDownloadIncomingFiles() const;
	void setMaxSizeForAutoDownloadIncomingFiles(int size);
	// No end-to-end encrypted chat in this engine: both false, and enabling it is refused.
	bool veskX3DhEnabled() const;
	bool veskX3DhAvailable() const;
	void enableVeskX3Dh(bool enable);

	struct Impl;
	explicit Core(std::unique_ptr<Impl> impl);
	Impl &impl() const;

private:
	std::unique_ptr<Impl> mImpl;
};

class CoreListener : public Listener {
public:
	virtual void
	onGlobalStateChanged(const std::shared_ptr<Core> &core, GlobalState state, const std::string &message) {}
	virtual void
	onConfiguringStatus(const std::shared_ptr<Core> &core, ConfiguringState status, const std::string &message) {}
	// Core::getKeyringError or isKeyringLocked changed (the desktop's keyring answered, or failed to), or the keyring
	// gave a password (ours).
	virtual void onKeyringChanged(const std::shared_ptr<Core> &core) {}
	virtual void onAccountAdded(const std::shared_ptr<Core> &core, const std::shared_ptr<Account> &account) {}
	virtual void onAccountRemoved(const std::shared_ptr<Core> &core, const std::shared_ptr<Account> &account) {}
	virtual void onDefaultAccountChanged(const std::shared_ptr<Core> &core, const std::shared_ptr<Account> &account) {}
	virtual void onAccountRegistrationStateChanged(const std::shared_ptr<Core> &core,
	                                               const std::shared_ptr<Account> &account,
	                                               RegistrationState state,
	                                               const std::string &message) {}
	virtual void onAuthenticationRequested(const std::shared_ptr<Core> &core,
	                                       const std::shared_ptr<AuthInfo> &authInfo,
	                                       AuthMethod method) {}
	virtual void onCallCreated(const std::shared_ptr<Core> &core, const std::shared_ptr<Call> &call) {}
	virtual void onCallStateChanged(const std::shared_ptr<Core> &core,
	                                const std::shared_ptr<Call> &call,
	                                Call::State state,
	                                const std::string &message) {}
	virtual void onCallEncryptionChanged(const std::shared_ptr<Core> &core,
	                                     const std::shared_ptr<Call> &call,
	                                     bool on,
	                                     const std::string &authenticationToken) {}
	virtual void onCallStatsUpdated(const std::shared_ptr<Core> &core,
	                                const std::shared_ptr<Call> &call,
	                                const std::shared_ptr<const CallStats> &stats) {}
	virtual void onCallLogUpdated(const std::shared_ptr<Core> &core, const std::shared_ptr<CallLog> &callLog) {}
	virtual void
	onTransferStateChanged(const std::shared_ptr<Core> &core, const std::shared_ptr<Call> &call, Call::State state) {}
	virtual void onDtmfReceived(const std::shared_ptr<Core> &core, const std::shared_ptr<Call> &call, int dtmf) {}
	virtual void onFirstCallStarted(const std::shared_ptr<Core> &core) {}
	virtual void onLastCallEnded(const std::shared_ptr<Core> &core) {}
	virtual void onChatRoomRead(const std::shared_ptr<Core> &core, const std::shared_ptr<ChatRoom> &chatRoom) {}
	virtual void onChatRoomStateChanged(const std::shared_ptr<Core> &core,
	                                    const std::shared_ptr<ChatRoom> &chatRoom,
	                                    ChatRoom::State state) {}
	virtual void onMessageReceived(const std::shared_ptr<Core> &core,
	                               const std::shared_ptr<ChatRoom> &chatRoom,
	                               const std::shared_ptr<ChatMessage> &message) {}
	virtual void onMessagesReceived(const std::shared_ptr<Core> &core,
	                                const std::shared_ptr<ChatRoom> &chatRoom,
	                                const std::list<std::shared_ptr<ChatMessage>> &messages) {}
	virtual void onIsComposingReceived(const std::shared_ptr<Core> &core, const std::shared_ptr<ChatRoom> &chatRoom) {}
	virtual void onNewMessageReaction(const std::shared_ptr<Core> &core,
	                                  const std::shared_ptr<ChatRoom> &chatRoom,
	                                  const std::shared_ptr<ChatMessage> &message,
	                                  const std::shared_ptr<const ChatMessageReaction> &reaction) {}
	virtual void onReactionRemoved(const std::shared_ptr<Core> &core,
	                               const std::shared_ptr<ChatRoom> &chatRoom,
	                               const std::shared_ptr<ChatMessage> &message,
	                               const std::shared_ptr<const Address> &address) {}
	virtual void onConferenceInfoReceived(const std::shared_ptr<Core> &core,
	                                      const std::shared_ptr<const ConferenceInfo> &conferenceInfo) {}
	virtual void onConferenceStateChanged(const std::shared_ptr<Core> &core,
	                                      const std::shared_ptr<Conference> &conference,
	                                      Conference::State state) {}
	virtual void onNotifyPresenceReceived(const std::shared_ptr<Core> &core, const std::shared_ptr<Friend> &contact) {}
	virtual void onNotifyPresenceReceivedForUriOrTel(const std::shared_ptr<Core> &core,
	                                                 const std::shared_ptr<Friend> &contact,
	                                                 const std::string &uriOrTel,
	                                                 const std::shared_ptr<const PresenceModel> &presenceModel) {}
	virtual void onQrcodeFound(const std::shared_ptr<Core> &core, const std::string &result) {}
	virtual void onVersionUpdateCheckResultReceived(const std::shared_ptr<Core> &core,
	                                                VersionUpdateCheckResult result,
	                                                const std::string &version,
	                                                const std::string &url) {}
	virtual void onLogCollectionUploadStateChanged(const std::shared_ptr<Core> &core,
	                                               Core::LogCollectionUploadState state,
	                                               const std::string &info) {}
	virtual void
	onLogCollectionUploadProgressIndication(const std::shared_ptr<Core> &core, size_t offset, size_t total) {}
	virtual void onEcCalibrationResult(const std::shared_ptr<Core> &core, EcCalibratorStatus status, int delayMs) {}
	virtual void onFriendListRemoved(const std::shared_ptr<Core> &core, const std::shared_ptr<FriendList> &friendList) {
	}
	virtual void onFriendListCreated(const std::shared_ptr<Core> &core, const std::shared_ptr<FriendList> &friendList) {
	}
	virtual void onAudioDevicesListUpdated(const std::shared_ptr<Core> &core) {}
	virtual void onAudioDeviceChanged(const std::shared_ptr<Core> &core,
	                                  const std::shared_ptr<AudioDevice> &audioDevice) {}
	virtual void onNetworkReachable(const std::shared_ptr<Core> &core, bool reachable) {}
};

} // namespace tessaron
