// Engine-thread helpers shared by every engine-side object: reading typed addresses, the configuration section
// of an account, the conversion of presences, the user agent the engine sends, the installation of the codec
// libraries downloaded into the codecs folder, and the audio devices as the interface names them. Stateless:
// every operation is static and runs in the engine thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <list>
#include <memory>
#include <optional>

#include <tessaron/audio-device.hh>
#include <tessaron/call.hh>
#include <tessaron/chat.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/conference.hh>
#include <tessaron/content.hh>
#include <tessaron/friend-list.hh>
#include <tessaron/friend.hh>

#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"

namespace tessaron {
class Account;
class Address;
class Config;
class PresenceModel;
} // namespace tessaron

class CallModel;

class ToolModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	// The engine address of a typed or stored address text, or null; "sip:alice" is retried as "alice".
	static std::shared_ptr<tessaron::Address> interpretUrl(const QString &address);

	// The engine's own configuration section of the account: "proxy_<position in the core's account list>", or
	// "account" for an account the core does not list.
	static std::string configAccountSection(const std::shared_ptr<tessaron::Account> &account);

	// A new engine presence model showing the presence (basic status open, the presence as activity) with the
	// note in the default locale's language when it is not empty; null for Undefined.
	static std::shared_ptr<tessaron::PresenceModel> appPresenceToCorePresenceModel(TessaronEnums::Presence presence,
	                                                                               const QString &presenceNote);
	// The presence an engine presence model shows; Undefined for none, a closed status or another activity.
	static TessaronEnums::Presence
	corePresenceModelToAppPresence(const std::shared_ptr<const tessaron::PresenceModel> &presenceModel);

	// "<application> (<device name>) <system> Qt/<version> TessaronSDK", without any "'".
	static QString computeUserAgent(const std::shared_ptr<tessaron::Config> &config);

	// Puts in place a downloaded codec library that waits under its name followed by ".in".
	static void updateCodecs();
	// Loads into the process the codec libraries of the codecs folder whose content is the one recorded at
	// download.
	static void loadDownloadedCodecs();
	// Loads one codec library (never unloaded) when its content is the one recorded at its download and no other
	// user can write to it or to its folder.
	static bool loadCodecLibrary(const QString &path);
	// The file beside a codec library that records the SHA-256 digest (hexadecimal) of the library downloaded.
	static QString getCodecDigestFilePath(const QString &libraryPath);

	// The first audio device of the core, in the engine's order, that has the capability and carries exactly
	// this identifier; null when there is none (or no core).
	static std::shared_ptr<tessaron::AudioDevice> findAudioDevice(const QString &id,
	                                                              tessaron::AudioDevice::Capabilities capability);
	// The device map of the interface: {"id": identifier, "display_name": "<driver>: <name>"}; without a
	// device the identifier is empty and the name says the device is unknown.
	static QVariantMap createVariant(const std::shared_ptr<const tessaron::AudioDevice> &device);

	// ---- names, contacts and local accounts of addresses (ToolModelAddress.cpp)
	// The name to show for a peer: the saved-messages name, its contact's name, the address's own display name,
	// the display name of the local account with that identity or contact address, the user name of the address
	// of record, the URI; empty for none.
	static QString getDisplayName(const std::shared_ptr<const tessaron::Address> &address);
	// The same for a text, every word starting with a capital; the text itself when it is no address.
	static QString getDisplayName(const QString &address);
	// The contact of an address, remembered for the rest of the run (found or not). An address no contact list
	// knows is looked up once in the remote directories; their answer serves the look-ups that follow.
	static std::shared_ptr<tessaron::Friend>
	findFriendByAddress(const std::shared_ptr<const tessaron::Address> &address);
	static std::shared_ptr<tessaron::Friend> findFriendByAddress(const QString &address);
	// The core has at least one LDAP or CardDAV directory searched remotely.
	static bool hasRemoteContactDirectories();
	// The first local account whose identity weakly equals the address.
	static std::shared_ptr<tessaron::Account> findAccount(const std::shared_ptr<const tessaron::Address> &address);
	static std::shared_ptr<tessaron::Account> findAccount(const QString &address);
	// The contact address of the default account (of any account without a default one) weakly equals it.
	static bool isMe(const std::shared_ptr<const tessaron::Address> &address);
	static bool isMe(const QString &address);
	// The contact address of the default account weakly equals it; false without a default account.
	static bool isLocal(const QString &address);
	static std::shared_ptr<tessaron::Call> getCallByRemoteAddress(const QString &remoteAddress);
	// The core's contact list of that name, created (and added to the core) when missing.
	static std::shared_ptr<tessaron::FriendList> getFriendList(const std::string &listName);
	static std::shared_ptr<tessaron::FriendList> getAppFriendList();
	static std::shared_ptr<tessaron::FriendList> getLdapFriendList();
	// The very contact object is one of the list's.
	static bool friendIsInFriendList(const std::shared_ptr<tessaron::FriendList> &friendList,
	                                 const std::shared_ptr<const tessaron::Friend> &contact);
	static std::shared_ptr<tessaron::FriendPhoneNumber> makeTessaronNumber(const QString &label, const QString &number);

	// ---- calls (ToolModelCall.cpp)
	// Calls the address from the default account. With that account missing or not registered the call waits,
	// in place of any call already waiting, and is placed at the first registration change that finds the
	// account registered; *waiting then tells so. A call that waits longer than the registration wait is given
	// up with an error toast. False, with the reason in *errorMessage, for an address that cannot be called;
	// false when the engine made no call. The call starts from the engine's default parameters (the account's
	// and the configuration's: encryption, mandatory encryption), with the options on top; `mediaEncryption`
	// replaces the configured encryption only when given (a device verification asks for ZRTP).
	static bool createCall(const QString &sipAddress,
	                       const QVariantMap &options,
	                       const QString &prepareTransfertAddress,
	                       const QHash<QString, QString> &headers,
	                       std::optional<tessaron::MediaEncryption> mediaEncryption = std::nullopt,
	                       QString *errorMessage = nullptr,
	                       bool *waiting = nullptr);
	// How long a call waits for its account's registration (milliseconds).
	static void setRegistrationWait(int milliseconds);
	// A new file for a recording of a call with that peer, whoever made the call (placed, answered, or by a
	// transfer): in the recordings folder (the setting, else the captures folder), named after the time and the
	// peer's user, and free (a number after the time tells apart recordings started within the same second).
	static std::string recordFileFor(const std::shared_ptr<const tessaron::Address> &peer);

	// ---- conferences (ToolModelConference.cpp)
	// A conference on the default account with the subject (video and chat asked for, end-to-end or
	// point-to-point security by the settings); null with the reason in *message when there is no default
	// account or the engine made none.
	static std::shared_ptr<tessaron::Conference> createConference(const QString &subject, QString *message);
	// createConference, then invites the addresses (interpreted in order). True whenever the conference exists,
	// *message then telling when the invitation failed; false with the reason in *message otherwise.
	static bool createGroupCall(const QString &subject, const QStringList &participantAddresses, QString *message);

	// ---- conversations (ToolModelChat.cpp)
	// The parameters of a one-to-one conversation with the peer (or the call's peer): end-to-end encrypted or
	// basic by the account's encryption mode, the peer's domain and the availability of end-to-end encryption;
	// null when the account may not talk to that peer or there is no account.
	static std::shared_ptr<tessaron::ConferenceParams>
	getChatRoomParams(const std::shared_ptr<tessaron::Call> &call,
	                  const std::shared_ptr<const tessaron::Address> &remoteAddress);
	static bool isEndToEndEncryptedChatAvailable();
	// The default account's existing one-to-one conversation with the peer.
	static std::shared_ptr<tessaron::ChatRoom>
	lookupChatForAddress(const std::shared_ptr<const tessaron::Address> &remoteAddress);
	static std::shared_ptr<tessaron::ChatRoom>
	createChatForAddress(const std::shared_ptr<const tessaron::Address> &remoteAddress);
	// The existing one-to-one conversation with the call's peer; none for a conference call (the engine's
	// conferences carry no conversation).
	static std::shared_ptr<tessaron::ChatRoom> lookupCurrentCallChat(const std::shared_ptr<CallModel> &callModel);
	// A new one-to-one conversation with the call's peer, on the call's account.
	static std::shared_ptr<tessaron::ChatRoom> createCurrentCallChat(const std::shared_ptr<CallModel> &callModel);
	static std::shared_ptr<tessaron::ChatRoom>
	createGroupChatRoom(const QString &subject, const std::list<std::shared_ptr<tessaron::Address>> &participants);

	// ---- message previews (ToolModelChat.cpp)
	// The text of a message as a whole: the deleted-message text for a retracted message, else the text of its
	// contents.
	static QString getMessageFromMessage(const std::shared_ptr<tessaron::ChatMessage> &message);
	// The first text of the contents, or the duration of a voice recording, or the text of a multipart
	// content; otherwise the names of the files, joined with ", ".
	static QString getMessageFromContent(const std::list<std::shared_ptr<tessaron::Content>> &contents);
	// What a meeting invitation says: an invitation, its change or its cancellation.
	static QString getInvitationSummary(TessaronEnums::ConferenceInfoState state);
	// The meeting of the first calendar content (also inside a multipart one) that reads; null without one.
	static std::shared_ptr<tessaron::ConferenceInfo>
	findConferenceInvitation(const std::list<std::shared_ptr<tessaron::Content>> &contents);
	// The stored meeting an invitation stands for: the record of its UID, unless that record is older than the
	// invitation (a lower sequence); an invitation without UID, by its address. Null when none is stored.
	static std::shared_ptr<tessaron::ConferenceInfo>
	findStoredMeeting(const std::shared_ptr<const tessaron::ConferenceInfo> &invitation);

	// ---- message text (ToolModelText.cpp)
	// Message text as Qt rich text: every character of the text escaped, line breaks as "<br>", web, SIP, tel
	// and mail links as anchors (unless options["noLink"]), mentions of the room's participants as "mention:"
	// anchors, and every occurrence of textPartToBold in bold; markup is only ever added around escaped text.
	static QString encodeTextToQmlRichFormat(const QString &text,
	                                         const QString &textPartToBold = QString(),
	                                         const QVariantMap &options = QVariantMap(),
	                                         const std::shared_ptr<tessaron::ChatRoom> &chatRoom = nullptr);

	DECLARE_ABSTRACT_OBJECT(ToolModel)

private:
	// "[ToolModel]: %1": the prefix of the lines these static operations log.
	static QString sLog();
	// The engine core, null before it exists.
	static std::shared_ptr<tessaron::Core> getCore();
	// createCall without its wait limit: places the call, or leaves it waiting for the registration.
	static bool placeOrWait(const QString &sipAddress,
	                        const QVariantMap &options,
	                        const QString &prepareTransfertAddress,
	                        const QHash<QString, QString> &headers,
	                        std::optional<tessaron::MediaEncryption> mediaEncryption,
	                        QString *errorMessage,
	                        bool *waiting);
};
