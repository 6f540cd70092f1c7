// The engine's enumerations as QML sees them (TessaronEnums.CallState.Released ...), with the engine's numeric
// values, their conversions at the border, display texts and the choice lists of the settings page.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>

#include <tessaron/call.hh>
#include <tessaron/chat.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/conference.hh>
#include <tessaron/enums.hh>
#include <tessaron/friend.hh>
#include <tessaron/magic-search.hh>
#include <tessaron/recorder.hh>

namespace TessaronEnums {
// Gives the namespace a meta-object, which registerMetaTypes() hands to QML. The class info keeps
// enumerators behind their type's name, as in TessaronEnums.CallState.Error; several types share
// names such as None, Error and Declined, which would collide without it.
Q_NAMESPACE
Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")

// Declaration order matters: it is the order of the keys in the meta-object.

enum class MediaEncryption { None = 0, Srtp = 1, Zrtp = 2, Dtls = 3 };
// Q_ENUM_NS places the names in the namespace's meta-object; an enumeration without it stays
// unknown to QML and QMetaEnum. A value added to MediaEncryption also needs a case in toString()
// and in toVariant(), or it gets a null text and an empty map.
Q_ENUM_NS(MediaEncryption)

enum class FriendCapability { None = 0, GroupChat = 1, VeskX3Dh = 2, EphemeralMessages = 4 };
// The values are single bits, so a further one would be 8, not 5.
Q_ENUM_NS(FriendCapability)

enum class EventLogType {
	None = 0,
	ConferenceCreated = 1,
	ConferenceTerminated = 2,
	ConferenceCallStarted = 3,
	ConferenceCallEnded = 4,
	ConferenceChatMessage = 5,
	ConferenceParticipantAdded = 6,
	ConferenceParticipantRemoved = 7,
	ConferenceParticipantSetAdmin = 8,
	ConferenceParticipantUnsetAdmin = 9,
	ConferenceParticipantDeviceAdded = 10,
	ConferenceParticipantDeviceRemoved = 11,
	// Stands beside the other device events but keeps the number 23. The entry after it needs its
	// explicit 12, as it would otherwise count on to 24.
	ConferenceParticipantDeviceMediaAvailabilityChanged = 23,
	ConferenceSubjectChanged = 12,
	ConferenceAvailableMediaChanged = 18,
	ConferenceSecurityEvent = 13,
	ConferenceEphemeralMessageLifetimeChanged = 14,
	ConferenceEphemeralMessageEnabled = 15,
	ConferenceEphemeralMessageDisabled = 16
};
// The numbers 17 and 19 to 22 have no name here; fromTessaron() lets them through as bare numbers.
Q_ENUM_NS(EventLogType)

enum class ChatMessageState {
	// The numbers are not a scale of progress: a test for at least StateDelivered (2) would also
	// accept StateNotDelivered (3) and StateFileTransferError (4).
	StateIdle = 0,
	StateInProgress = 1,
	StateDelivered = 2,
	StateNotDelivered = 3,
	StateFileTransferError = 4,
	StateFileTransferDone = 5,
	StateDeliveredToUser = 6,
	StateDisplayed = 7,
	StateFileTransferInProgress = 8,
	StatePendingDelivery = 9,
	StateFileTransferCancelling = 10
};
Q_ENUM_NS(ChatMessageState)

enum class ChatRoomState {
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
Q_ENUM_NS(ChatRoomState)

enum class CallState {
	// The order is not that of a call's life: IncomingEarlyMedia (17) lies beyond End (14), so
	// states have to be compared by name and not by range.
	Idle = 0,
	IncomingReceived = 1,
	PushIncomingReceived = 2,
	OutgoingInit = 3,
	OutgoingProgress = 4,
	OutgoingRinging = 5,
	OutgoingEarlyMedia = 6,
	Connected = 7,
	StreamsRunning = 8,
	Pausing = 9,
	Paused = 10,
	Resuming = 11,
	Referred = 12,
	Error = 13,
	End = 14,
	PausedByRemote = 15,
	UpdatedByRemote = 16,
	IncomingEarlyMedia = 17,
	Updating = 18,
	Released = 19,
	EarlyUpdatedByRemote = 20,
	EarlyUpdating = 21
};
Q_ENUM_NS(CallState)

enum class CallStatus {
	// Position and number differ: the first key in the meta-object is Declined, while the number 0
	// means Success. Look names up by value, not by index.
	Declined = 3,
	Missed = 2,
	Success = 0,
	Aborted = 1,
	EarlyAborted = 4,
	AcceptedElsewhere = 5,
	DeclinedElsewhere = 6
};
Q_ENUM_NS(CallStatus)

enum class SecurityLevel {
	// The numbers do not rank protection: PointToPointEncrypted (4) is above
	// EndToEndEncryptedAndVerified (3), and a zeroed value reads as Unsafe, not None.
	None = 1,
	Unsafe = 0,
	EndToEndEncrypted = 2,
	EndToEndEncryptedAndVerified = 3,
	PointToPointEncrypted = 4
};
Q_ENUM_NS(SecurityLevel)

enum class ConferenceSecurityLevel { None = 0, PointToPoint = 1, EndToEnd = 2 };
// A different scale from SecurityLevel, so the two must not be cast into each other: PointToPoint
// is 1 here, and 1 there is None.
Q_ENUM_NS(ConferenceSecurityLevel)

enum class CallDir { Outgoing = 0, Incoming = 1 };
Q_ENUM_NS(CallDir)

enum class Reason {
	// These are the engine's own numbers, not SIP response codes: Busy is 6, not 486.
	None = 0,
	NoResponse = 1,
	Forbidden = 2,
	Declined = 3,
	NotFound = 4,
	NotAnswered = 5,
	Busy = 6,
	UnsupportedContent = 7,
	BadEvent = 8,
	IOError = 9,
	DoNotDisturb = 10,
	Unauthorized = 11,
	NotAcceptable = 12,
	NoMatch = 13,
	MovedPermanently = 14,
	Gone = 15,
	TemporarilyUnavailable = 16,
	AddressIncomplete = 17,
	NotImplemented = 18,
	BadGateway = 19,
	SessionIntervalTooSmall = 20,
	ServerTimeout = 21,
	Unknown = 22,
	Transferred = 23,
	ConditionalRequestFailed = 24,
	SasCheckRequired = 25
};
Q_ENUM_NS(Reason)

// AudioOnly has no engine counterpart: it is sent to the engine as Grid.
enum class ConferenceLayout { Grid = 0, ActiveSpeaker = 1, AudioOnly = 2 };
// Convert with toTessaron() rather than a cast, which would let the 2 of AudioOnly through to the
// engine.
Q_ENUM_NS(ConferenceLayout)

enum class ConferenceInfoState { New = 0, Updated = 1, Cancelled = 2 };
Q_ENUM_NS(ConferenceInfoState)

enum class ConferenceSchedulerState { Idle = 0, Error = 1, AllocationPending = 2, Ready = 3, Updating = 4 };
Q_ENUM_NS(ConferenceSchedulerState)

// The application's own: the presence an account shows.
enum class Presence { Undefined = 0, Online = 1, Busy = 2, DoNotDisturb = 3, Offline = 4, Away = 5 };
// The names double as a text format: toString() writes them and fromString() reads them. After a
// renaming, text holding the old name is read as Undefined.
Q_ENUM_NS(Presence)

enum class MagicSearchAggregation { Friend = 1, None = 0 };
Q_ENUM_NS(MagicSearchAggregation)

// Bit flags.
enum class MagicSearchSource {
	// A scoped enumeration has no "|" operator, so flags are combined as integers and cast back:
	// ChatRooms with Request is 8 + 16 = 24.
	None = 0,
	Friends = 1,
	CallLogs = 2,
	LdapServers = 4,
	ChatRooms = 8,
	Request = 16,
	FavoriteFriends = 32,
	ConferencesInfo = 64,
	RemoteCardDAV = 128,
	// As a signed integer, -1 has every bit set, so a mask test against All succeeds for each
	// source, even one added above 128.
	All = -1
};
Q_ENUM_NS(MagicSearchSource)

enum class ParticipantDeviceState {
	// Not ordered by time: ScheduledForJoining (4) comes after Left (3).
	Joining = 0,
	Present = 1,
	Leaving = 2,
	Left = 3,
	ScheduledForJoining = 4,
	ScheduledForLeaving = 5,
	OnHold = 6,
	Alerting = 7,
	MutedByFocus = 8
};
Q_ENUM_NS(ParticipantDeviceState)

enum class ParticipantRole { Speaker = 0, Listener = 1, Unknown = 2 };
// Unknown is 2, so a zeroed value reads as Speaker and a missing role has to be set explicitly.
Q_ENUM_NS(ParticipantRole)

enum class RegistrationState { None = 0, Progress = 1, Ok = 2, Cleared = 3, Failed = 4, Refreshing = 5 };
Q_ENUM_NS(RegistrationState)

enum class TunnelMode { Disable = 0, Enable = 1, Auto = 2 };
Q_ENUM_NS(TunnelMode)

enum class RecorderState { Closed = 0, Paused = 1, Running = 2 };
Q_ENUM_NS(RecorderState)

enum class TransportType { Dtls = 3, Tcp = 1, Tls = 2, Udp = 0 };
// The keys are not in numeric order; a zeroed value is Udp, the same transport fromString() falls
// back to.
Q_ENUM_NS(TransportType)

enum class AccountManagerServicesRequestType {
	SendAccountCreationTokenByPush = 0,
	AccountCreationRequestToken = 1,
	AccountCreationTokenFromAccountCreationRequestToken = 2,
	CreateAccountUsingToken = 3,
	SendPhoneNumberLinkingCodeBySms = 4,
	LinkPhoneNumberUsingCode = 5,
	SendEmailLinkingCodeByEmail = 6,
	LinkEmailUsingCode = 7,
	GetDevicesList = 8,
	DeleteDevice = 9,
	// The administrator requests start at 100, apart from the run of 0 to 9 above.
	GetCreationTokenAsAdmin = 100,
	GetAccountInfoAsAdmin = 101,
	DeleteAccountAsAdmin = 102
};
// No conversion below takes this type.
Q_ENUM_NS(AccountManagerServicesRequestType)

enum class VideoSourceScreenSharingType {
	// Listed first but numbered 2; the number 0 is the display.
	VideoSourceScreenSharingTypeArea = 2,
	VideoSourceScreenSharingTypeDisplay = 0,
	VideoSourceScreenSharingTypeWindow = 1
};
Q_ENUM_NS(VideoSourceScreenSharingType)

// The application's own: the state of the sound player.
enum class PlaybackState { PlayingState = 0, PausedState = 1, StoppedState = 2, ErrorState = 3 };
// Playing is 0 here, so a zeroed value does not mean stopped. Qt's own media player states are
// numbered differently and cannot be cast to these.
Q_ENUM_NS(PlaybackState)

// The application's own: which release channel the update check follows.
enum class VersionCheckType { Release = 0, Nightly = 1, Custom = 2 };
Q_ENUM_NS(VersionCheckType)

// Registers the enumerations with the meta-type system and the namespace with QML ("TessaronEnums" in the
// module "Tessaron" 1.0, uncreatable).
void registerMetaTypes();

// ---- conversions at the border with the engine (same numbers on both sides unless said otherwise)
tessaron::MediaEncryption toTessaron(const MediaEncryption &encryption);
// A number that has no name on the application's side is returned as it came, so a switch over the
// result has to allow for it.
MediaEncryption fromTessaron(const tessaron::MediaEncryption &encryption);
tessaron::Friend::Capability toTessaron(const FriendCapability &capability);
FriendCapability fromTessaron(const tessaron::Friend::Capability &capability);
tessaron::EventLog::Type toTessaron(const EventLogType &type);
EventLogType fromTessaron(const tessaron::EventLog::Type &type);
tessaron::ChatMessage::State toTessaron(const ChatMessageState &state);
ChatMessageState fromTessaron(const tessaron::ChatMessage::State &state);
tessaron::ChatRoom::State toTessaron(const ChatRoomState &state);
ChatRoomState fromTessaron(const tessaron::ChatRoom::State &state);
tessaron::Call::State toTessaron(const CallState &state);
CallState fromTessaron(const tessaron::Call::State &state);
tessaron::Call::Status toTessaron(const CallStatus &status);
CallStatus fromTessaron(const tessaron::Call::Status &status);
tessaron::SecurityLevel toTessaron(const SecurityLevel &level);
SecurityLevel fromTessaron(const tessaron::SecurityLevel &level);
// One way only: the application has no conversion back to the engine for this type.
ConferenceSecurityLevel fromTessaron(const tessaron::Conference::SecurityLevel &level);
tessaron::Call::Dir toTessaron(const CallDir &dir);
CallDir fromTessaron(const tessaron::Call::Dir &dir);
tessaron::Reason toTessaron(const Reason &reason);
Reason fromTessaron(const tessaron::Reason &reason);
// AudioOnly becomes the engine's Grid.
tessaron::Conference::Layout toTessaron(const ConferenceLayout &layout);
// Gives Grid for a layout that was sent as AudioOnly.
ConferenceLayout fromTessaron(const tessaron::Conference::Layout &layout);
tessaron::ConferenceInfo::State toTessaron(const ConferenceInfoState &state);
ConferenceInfoState fromTessaron(const tessaron::ConferenceInfo::State &state);
tessaron::ConferenceScheduler::State toTessaron(const ConferenceSchedulerState &state);
ConferenceSchedulerState fromTessaron(const tessaron::ConferenceScheduler::State &state);
tessaron::MagicSearch::Aggregation toTessaron(const MagicSearchAggregation &aggregation);
MagicSearchAggregation fromTessaron(const tessaron::MagicSearch::Aggregation &aggregation);
tessaron::MagicSearch::Source toTessaron(const MagicSearchSource &source);
MagicSearchSource fromTessaron(const tessaron::MagicSearch::Source &source);
// The engine's RequestingToJoin (9) has no name here and passes on as its number.
tessaron::ParticipantDevice::State toTessaron(const ParticipantDeviceState &state);
ParticipantDeviceState fromTessaron(const tessaron::ParticipantDevice::State &state);
tessaron::Participant::Role toTessaron(const ParticipantRole &role);
ParticipantRole fromTessaron(const tessaron::Participant::Role &role);
tessaron::RegistrationState toTessaron(const RegistrationState &state);
RegistrationState fromTessaron(const tessaron::RegistrationState &state);
tessaron::Tunnel::Mode toTessaron(const TunnelMode &mode);
TunnelMode fromTessaron(const tessaron::Tunnel::Mode &mode);
tessaron::Recorder::State toTessaron(const RecorderState &state);
RecorderState fromTessaron(const tessaron::Recorder::State &state);
tessaron::TransportType toTessaron(const TransportType &type);
TransportType fromTessaron(const tessaron::TransportType &type);
tessaron::VideoSourceScreenSharingType toTessaron(const VideoSourceScreenSharingType &type);
VideoSourceScreenSharingType fromTessaron(const tessaron::VideoSourceScreenSharingType &type);
// Qt message types and engine log levels; an unknown value gives Trace toward the engine, QtInfoMsg from it.
tessaron::LogLevel toTessaron(const QtMsgType &type);
// Both Message and Trace give QtInfoMsg, so the two cannot be told apart afterwards.
QtMsgType fromTessaron(const tessaron::LogLevel &level);

// ---- display texts (a null text for a value without one)
QString toString(const MediaEncryption &encryption);
// Translated at each call, as are the texts for encryptions, directions and layouts; the other
// overloads return fixed text.
QString toString(const ChatMessageState &state);
QString toString(const CallStatus &status);
QString toString(const tessaron::Conference::SecurityLevel &level);
QString toString(const CallDir &dir);
// Has a text for any value: whatever is not ActiveSpeaker or Grid is named as audio only.
QString toString(const ConferenceLayout &layout);
// Returns the enumerator's name, which fromString() accepts back.
QString toString(const Presence &presence);
QString toString(const TransportType &type);
// Converts to the application's type first, so both overloads give the same text.
QString toString(const tessaron::TransportType &type);

// ---- parsing
// Udp for any text that is not one of the four transport names (case-insensitive).
void fromString(const QString &text, TransportType *type);
// Undefined for any text that is not exactly the name of a presence.
Presence fromString(const QString &text);

// ---- choice lists of the settings page: {"id": value, "display_name": text}
QVariantMap toVariant(const MediaEncryption &encryption);
// Keeps the order, number and duplicates of the entries given.
QVariantList mediaEncryptionsToVariant(const QList<MediaEncryption> &encryptions);
QVariantMap toVariant(const ConferenceLayout &layout);
// Builds its entries with toVariant(), so AudioOnly appears as a choice of its own although the
// engine is later given Grid.
QVariantList conferenceLayoutsToVariant(const QList<ConferenceLayout> &layouts);
} // namespace TessaronEnums
