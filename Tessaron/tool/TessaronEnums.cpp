/*
 * Carries enumeration values across the border between engine and application and gives them a
 * textual form. Most conversions keep the number and change only the type, so they depend on the
 * header repeating the engine's values; conference layouts and log levels need a mapping of their
 * own. The toString() overloads feed the id and name maps that the settings lists are made of, and
 * the fromString() overloads read transports and presences back. Nothing here keeps state, but
 * registerMetaTypes() has to run before QML that imports the module is loaded.
 */
#include "TessaronEnums.hpp"

#include <QMetaEnum>
#include <QtQml>

namespace TessaronEnums {

namespace {
// Both sides carry the same numbers, so a conversion is a change of type.
template <class To, class From> To sameValue(const From &value) {
	// There is no table and no range check: 8 becomes CallState::StreamsRunning, and a number
	// without a name on the target side is kept as it is. A value renumbered on one side only
	// would therefore turn silently into another one.
	return static_cast<To>(static_cast<int>(value));
}
} // namespace

// Registration by type makes the enumerations known to the meta-type system at run time, for
// example for queued signal arguments and for values held in a QVariant.
void registerMetaTypes() {
	qRegisterMetaType<CallState>();
	qRegisterMetaType<CallStatus>();
	qRegisterMetaType<SecurityLevel>();
	qRegisterMetaType<ConferenceSecurityLevel>();
	qRegisterMetaType<ChatMessageState>();
	qRegisterMetaType<ChatRoomState>();
	qRegisterMetaType<ConferenceLayout>();
	qRegisterMetaType<ConferenceInfoState>();
	qRegisterMetaType<ConferenceSchedulerState>();
	qRegisterMetaType<EventLogType>();
	qRegisterMetaType<FriendCapability>();
	qRegisterMetaType<MediaEncryption>();
	qRegisterMetaType<ParticipantDeviceState>();
	qRegisterMetaType<PlaybackState>();
	qRegisterMetaType<RecorderState>();
	qRegisterMetaType<RegistrationState>();
	qRegisterMetaType<TunnelMode>();
	qRegisterMetaType<TransportType>();
	qRegisterMetaType<VideoSourceScreenSharingType>();
	qRegisterMetaType<Presence>();
	// staticMetaObject is the namespace's own, produced by Q_NAMESPACE in the header. QML can read
	// the enumerators through it, and an attempt to create an object of this type reports the last
	// argument.
	qmlRegisterUncreatableMetaObject(staticMetaObject, "Tessaron", 1, 0, "TessaronEnums", "Only enums");
}

// The overloads of toTessaron() and fromTessaron() are chosen by the argument's type alone, so
// each pair needs an application type distinct from the engine's.
tessaron::MediaEncryption toTessaron(const MediaEncryption &encryption) {
	return sameValue<tessaron::MediaEncryption>(encryption);
}
MediaEncryption fromTessaron(const tessaron::MediaEncryption &encryption) {
	return sameValue<MediaEncryption>(encryption);
}
// The number passes whole, so a combined value such as 3 would keep both GroupChat (1) and
// VeskX3Dh (2).
tessaron::Friend::Capability toTessaron(const FriendCapability &capability) {
	return sameValue<tessaron::Friend::Capability>(capability);
}
FriendCapability fromTessaron(const tessaron::Friend::Capability &capability) {
	return sameValue<FriendCapability>(capability);
}
tessaron::EventLog::Type toTessaron(const EventLogType &type) {
	return sameValue<tessaron::EventLog::Type>(type);
}
// An engine event numbered 17, for which the header has no name, arrives as 17 and equals none of
// the enumerators.
EventLogType fromTessaron(const tessaron::EventLog::Type &type) {
	return sameValue<EventLogType>(type);
}
tessaron::ChatMessage::State toTessaron(const ChatMessageState &state) {
	return sameValue<tessaron::ChatMessage::State>(state);
}
ChatMessageState fromTessaron(const tessaron::ChatMessage::State &state) {
	return sameValue<ChatMessageState>(state);
}
tessaron::ChatRoom::State toTessaron(const ChatRoomState &state) {
	return sameValue<tessaron::ChatRoom::State>(state);
}
ChatRoomState fromTessaron(const tessaron::ChatRoom::State &state) {
	return sameValue<ChatRoomState>(state);
}
tessaron::Call::State toTessaron(const CallState &state) {
	return sameValue<tessaron::Call::State>(state);
}
CallState fromTessaron(const tessaron::Call::State &state) {
	return sameValue<CallState>(state);
}
tessaron::Call::Status toTessaron(const CallStatus &status) {
	return sameValue<tessaron::Call::Status>(status);
}
CallStatus fromTessaron(const tessaron::Call::Status &status) {
	return sameValue<CallStatus>(status);
}
tessaron::SecurityLevel toTessaron(const SecurityLevel &level) {
	return sameValue<tessaron::SecurityLevel>(level);
}
SecurityLevel fromTessaron(const tessaron::SecurityLevel &level) {
	return sameValue<SecurityLevel>(level);
}
// This type is converted in one direction only; no toTessaron() overload takes it.
ConferenceSecurityLevel fromTessaron(const tessaron::Conference::SecurityLevel &level) {
	return sameValue<ConferenceSecurityLevel>(level);
}
tessaron::Call::Dir toTessaron(const CallDir &dir) {
	return sameValue<tessaron::Call::Dir>(dir);
}
CallDir fromTessaron(const tessaron::Call::Dir &dir) {
	return sameValue<CallDir>(dir);
}
tessaron::Reason toTessaron(const Reason &reason) {
	return sameValue<tessaron::Reason>(reason);
}
Reason fromTessaron(const tessaron::Reason &reason) {
	return sameValue<Reason>(reason);
}
tessaron::Conference::Layout toTessaron(const ConferenceLayout &layout) {
	// A plain cast would hand the engine the number 2, which the application uses for AudioOnly
	// alone. Grid (0) and ActiveSpeaker (1) keep their numbers.
	return layout == ConferenceLayout::AudioOnly ? tessaron::Conference::Layout::Grid
	                                             : sameValue<tessaron::Conference::Layout>(layout);
}
// Not a full inverse: AudioOnly goes out as Grid and comes back as Grid, so the audio-only choice
// cannot be read from the engine's layout.
ConferenceLayout fromTessaron(const tessaron::Conference::Layout &layout) {
	return sameValue<ConferenceLayout>(layout);
}
tessaron::ConferenceInfo::State toTessaron(const ConferenceInfoState &state) {
	return sameValue<tessaron::ConferenceInfo::State>(state);
}
ConferenceInfoState fromTessaron(const tessaron::ConferenceInfo::State &state) {
	return sameValue<ConferenceInfoState>(state);
}
tessaron::ConferenceScheduler::State toTessaron(const ConferenceSchedulerState &state) {
	return sameValue<tessaron::ConferenceScheduler::State>(state);
}
ConferenceSchedulerState fromTessaron(const tessaron::ConferenceScheduler::State &state) {
	return sameValue<ConferenceSchedulerState>(state);
}
tessaron::MagicSearch::Aggregation toTessaron(const MagicSearchAggregation &aggregation) {
	return sameValue<tessaron::MagicSearch::Aggregation>(aggregation);
}
MagicSearchAggregation fromTessaron(const tessaron::MagicSearch::Aggregation &aggregation) {
	return sameValue<MagicSearchAggregation>(aggregation);
}
// Flags survive because the number is untouched: Friends with CallLogs is 1 + 2 = 3 on both sides,
// and All stays -1.
tessaron::MagicSearch::Source toTessaron(const MagicSearchSource &source) {
	return sameValue<tessaron::MagicSearch::Source>(source);
}
MagicSearchSource fromTessaron(const tessaron::MagicSearch::Source &source) {
	return sameValue<MagicSearchSource>(source);
}
tessaron::ParticipantDevice::State toTessaron(const ParticipantDeviceState &state) {
	return sameValue<tessaron::ParticipantDevice::State>(state);
}
ParticipantDeviceState fromTessaron(const tessaron::ParticipantDevice::State &state) {
	return sameValue<ParticipantDeviceState>(state);
}
tessaron::Participant::Role toTessaron(const ParticipantRole &role) {
	return sameValue<tessaron::Participant::Role>(role);
}
ParticipantRole fromTessaron(const tessaron::Participant::Role &role) {
	return sameValue<ParticipantRole>(role);
}
tessaron::RegistrationState toTessaron(const RegistrationState &state) {
	return sameValue<tessaron::RegistrationState>(state);
}
RegistrationState fromTessaron(const tessaron::RegistrationState &state) {
	return sameValue<RegistrationState>(state);
}
tessaron::Tunnel::Mode toTessaron(const TunnelMode &mode) {
	return sameValue<tessaron::Tunnel::Mode>(mode);
}
TunnelMode fromTessaron(const tessaron::Tunnel::Mode &mode) {
	return sameValue<TunnelMode>(mode);
}
tessaron::Recorder::State toTessaron(const RecorderState &state) {
	return sameValue<tessaron::Recorder::State>(state);
}
RecorderState fromTessaron(const tessaron::Recorder::State &state) {
	return sameValue<RecorderState>(state);
}
tessaron::TransportType toTessaron(const TransportType &type) {
	return sameValue<tessaron::TransportType>(type);
}
TransportType fromTessaron(const tessaron::TransportType &type) {
	return sameValue<TransportType>(type);
}
tessaron::VideoSourceScreenSharingType toTessaron(const VideoSourceScreenSharingType &type) {
	return sameValue<tessaron::VideoSourceScreenSharingType>(type);
}
VideoSourceScreenSharingType fromTessaron(const tessaron::VideoSourceScreenSharingType &type) {
	return sameValue<VideoSourceScreenSharingType>(type);
}

// Mapped case by case because Qt's numbers do not follow severity: QtInfoMsg is 4, above
// QtFatalMsg at 3.
tessaron::LogLevel toTessaron(const QtMsgType &type) {
	switch (type) {
		case QtDebugMsg:
			return tessaron::LogLevel::Debug;
		case QtInfoMsg:
			return tessaron::LogLevel::Message;
		case QtWarningMsg:
			return tessaron::LogLevel::Warning;
		case QtCriticalMsg:
			return tessaron::LogLevel::Error;
		case QtFatalMsg:
			return tessaron::LogLevel::Fatal;
	}
	// Reached only by a number outside the five message types. With no default label above, a
	// compiler can warn when a type is left unhandled.
	return tessaron::LogLevel::Trace;
}

QtMsgType fromTessaron(const tessaron::LogLevel &level) {
	switch (level) {
		case tessaron::LogLevel::Debug:
			return QtDebugMsg;
		case tessaron::LogLevel::Warning:
			return QtWarningMsg;
		case tessaron::LogLevel::Error:
			return QtCriticalMsg;
		case tessaron::LogLevel::Fatal:
			return QtFatalMsg;
		// Takes in Message, Trace and any unknown level. Trace is thus not kept on a round trip:
		// it becomes QtInfoMsg, which maps back to Message.
		default:
			return QtInfoMsg;
	}
}

// The texts are looked up at each call in the "QObject" translation context, so they follow the
// language loaded then. Without a translation, tr() returns the key itself, such as
// "media_encryption_srtp".
QString toString(const MediaEncryption &encryption) {
	switch (encryption) {
		case MediaEncryption::None:
			return QObject::tr("media_encryption_none");
		case MediaEncryption::Srtp:
			return QObject::tr("media_encryption_srtp");
		case MediaEncryption::Zrtp:
			// No key agreement the engine offers is post-quantum.
			return QObject::tr("media_encryption_zrtp");
		case MediaEncryption::Dtls:
			return QObject::tr("media_encryption_dtls");
	}
	// A number without a name, let through by the conversions, ends here with a null text.
	return QString();
}

QString toString(const ChatMessageState &state) {
	switch (state) {
		case ChatMessageState::StateIdle:
			return QObject::tr("message_state_idle");
		case ChatMessageState::StateInProgress:
			return QObject::tr("message_state_in_progress");
		case ChatMessageState::StateDelivered:
			return QObject::tr("message_state_delivered");
		case ChatMessageState::StateNotDelivered:
			return QObject::tr("message_state_not_delivered");
		case ChatMessageState::StateFileTransferError:
			return QObject::tr("message_state_file_transfer_error");
		case ChatMessageState::StateFileTransferDone:
			return QObject::tr("message_state_file_transfer_done");
		case ChatMessageState::StateDeliveredToUser:
			return QObject::tr("message_state_delivered_to_user");
		case ChatMessageState::StateDisplayed:
			return QObject::tr("message_state_displayed");
		case ChatMessageState::StateFileTransferInProgress:
			// Translations are found by the exact key, so the double underscore has to be the same
			// in the language files.
			return QObject::tr("message_state_file_transfer__in_progress");
		case ChatMessageState::StatePendingDelivery:
			return QObject::tr("message_state_pending_delivery");
		case ChatMessageState::StateFileTransferCancelling:
			return QObject::tr("message_state_file_transfer_cancelling");
	}
	return QString();
}

// Gives the enumerator's own name, untranslated, so the result stays the same in every language.
QString toString(const CallStatus &status) {
	switch (status) {
		case CallStatus::Success:
			return QStringLiteral("Success");
		case CallStatus::Aborted:
			return QStringLiteral("Aborted");
		case CallStatus::Missed:
			return QStringLiteral("Missed");
		case CallStatus::Declined:
			return QStringLiteral("Declined");
		case CallStatus::EarlyAborted:
			return QStringLiteral("EarlyAborted");
		case CallStatus::AcceptedElsewhere:
			return QStringLiteral("AcceptedElsewhere");
		case CallStatus::DeclinedElsewhere:
			return QStringLiteral("DeclinedElsewhere");
	}
	return QString();
}

// Takes the engine's type directly. ConferenceSecurityLevel has no overload, and as a scoped
// enumeration it does not convert to this one.
QString toString(const tessaron::Conference::SecurityLevel &level) {
	switch (level) {
		case tessaron::Conference::SecurityLevel::None:
			return QStringLiteral("None");
		case tessaron::Conference::SecurityLevel::PointToPoint:
			return QStringLiteral("Point to point");
		case tessaron::Conference::SecurityLevel::EndToEnd:
			return QStringLiteral("End to end");
	}
	return QString();
}

QString toString(const CallDir &dir) {
	switch (dir) {
		case CallDir::Outgoing:
			return QObject::tr("outgoing");
		case CallDir::Incoming:
			return QObject::tr("incoming");
	}
	return QString();
}

QString toString(const ConferenceLayout &layout) {
	switch (layout) {
		case ConferenceLayout::ActiveSpeaker:
			return QObject::tr("conference_layout_active_speaker");
		case ConferenceLayout::Grid:
			return QObject::tr("conference_layout_grid");
		// Covers AudioOnly and every unnamed number, so unlike its neighbours this overload has a
		// text for any value.
		default:
			return QObject::tr("conference_layout_audio_only");
	}
}

QString toString(const Presence &presence) {
	// The text is the enumerator's name from the meta-object, so 3 gives "DoNotDisturb".
	// valueToKey() returns null for a number without a name, hence the test before the conversion.
	const char *key = QMetaEnum::fromType<Presence>().valueToKey(static_cast<int>(presence));
	return key ? QString::fromUtf8(key) : QString();
}

QString toString(const tessaron::TransportType &type) {
	return toString(fromTessaron(type));
}

QString toString(const TransportType &type) {
	switch (type) {
		case TransportType::Udp:
			return QStringLiteral("UDP");
		case TransportType::Tcp:
			return QStringLiteral("TCP");
		case TransportType::Tls:
			return QStringLiteral("TLS");
		case TransportType::Dtls:
			return QStringLiteral("DTLS");
	}
	return QString();
}

// The result goes through a pointer because overloads cannot differ by return type alone, and the
// Presence version takes the same text. The pointer must not be null: every branch writes to it.
void fromString(const QString &text, TransportType *type) {
	// Upper-casing makes "tls" and "Tls" equal to "TLS". Spaces are not trimmed, so " tcp" falls
	// to the last branch and gives Udp.
	const QString name = text.toUpper();
	if (name == QLatin1String("TCP"))
		*type = TransportType::Tcp;
	else if (name == QLatin1String("TLS"))
		*type = TransportType::Tls;
	else if (name == QLatin1String("DTLS"))
		*type = TransportType::Dtls;
	else
		*type = TransportType::Udp;
}

Presence fromString(const QString &text) {
	bool ok = false;
	// The reverse of toString(Presence), case-sensitive: "Busy" gives 2, "busy" fails. Failure is
	// read from ok, as the returned number alone does not say whether the name was found. The
	// temporary UTF-8 buffer lives until the call has returned.
	const int value = QMetaEnum::fromType<Presence>().keyToValue(text.toUtf8().constData(), &ok);
	return ok ? static_cast<Presence>(value) : Presence::Undefined;
}

// A value without a name gives an empty map, with no "id" to choose.
QVariantMap toVariant(const MediaEncryption &encryption) {
	switch (encryption) {
		case MediaEncryption::None:
		case MediaEncryption::Srtp:
		case MediaEncryption::Zrtp:
		case MediaEncryption::Dtls:
			// fromValue() stores the enumeration type itself rather than a plain int.
			return {{"id", QVariant::fromValue(encryption)}, {"display_name", toString(encryption)}};
	}
	return {};
}

QVariantList mediaEncryptionsToVariant(const QList<MediaEncryption> &encryptions) {
	QVariantList list;
	// One entry for each input, in the same order and with duplicates kept; an unnamed value takes
	// its place as an empty map.
	for (const auto &encryption : encryptions)
		list.append(toVariant(encryption));
	return list;
}

// Needs no switch, since toString() has a text for any layout; the id keeps the value given,
// AudioOnly included.
QVariantMap toVariant(const ConferenceLayout &layout) {
	return {{"id", QVariant::fromValue(layout)}, {"display_name", toString(layout)}};
}

QVariantList conferenceLayoutsToVariant(const QList<ConferenceLayout> &layouts) {
	QVariantList list;
	// The caller's order is the order of the choices, and an empty input gives an empty list.
	for (const auto &layout : layouts)
		list.append(toVariant(layout));
	return list;
}

} // namespace TessaronEnums
