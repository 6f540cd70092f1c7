// The enumeration mirror: the engine's numbers, conversions, display texts, parsing and choice lists, and the
// one string conversion at the border with the engine.
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>

#include "TestApplication.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/Utils.hpp"

using namespace TessaronEnums;

namespace {
// Every key of a mirror enumeration with its number, in declaration order.
template <class E> QList<QPair<QByteArray, int>> keys() {
	// The keys come from Qt's meta-object data, so a key added to the mirror is covered without a
	// change here. Two keys sharing one number give two entries.
	const QMetaEnum meta = QMetaEnum::fromType<E>();
	QList<QPair<QByteArray, int>> result;
	for (int i = 0; i < meta.keyCount(); ++i)
		result.append({meta.key(i), meta.value(i)});
	return result;
}

// Every value of the mirror converts to the engine's value of the same number, and back.
template <class E, class Engine> void checkRoundTrip() {
	for (const auto &[key, value] : keys<E>()) {
		const E mirror = static_cast<E>(value);
		// A failed QCOMPARE returns from this helper only: the pair is given up at its first wrong
		// number, and the calling test goes on with the next pair.
		QCOMPARE(static_cast<int>(toTessaron(mirror)), value);
		QVERIFY(fromTessaron(static_cast<Engine>(value)) == mirror);
	}
}
} // namespace

// The mirror's own toString() overloads hide QTest's for its enumerations: compare their numbers.
#define COMPARE_MIRROR(actual, expected) QCOMPARE(static_cast<int>(actual), static_cast<int>(expected))

// The slots share no members and build their own input, so each can run alone. Values are mostly
// compared as plain numbers, because the mirror has to agree with the engine in number and not
// just in name.
class TessaronEnumsTest : public QObject {
	Q_OBJECT
private slots:
	void numbersAndDeclarationOrder() {
		// The round trips walk the keys that exist and would not fail on a dropped one; these two
		// counts do.
		QCOMPARE(QMetaEnum::fromType<CallState>().keyCount(), 22);
		QCOMPARE(QMetaEnum::fromType<Reason>().keyCount(), 26);
		// QMetaEnum lists keys as declared, so position and number are different things: position
		// 0 of CallStatus has number 3, and position 12 of EventLogType below has number 23.
		QCOMPARE(keys<CallStatus>().first(), qMakePair(QByteArray("Declined"), 3));
		QCOMPARE(keys<SecurityLevel>().first(), qMakePair(QByteArray("None"), 1));
		QCOMPARE(keys<EventLogType>().at(12),
		         qMakePair(QByteArray("ConferenceParticipantDeviceMediaAvailabilityChanged"), 23));
		QCOMPARE(int(MagicSearchSource::All), -1);
		QCOMPARE(int(MagicSearchSource::RemoteCardDAV), 128);
		QCOMPARE(int(AccountManagerServicesRequestType::DeleteAccountAsAdmin), 102);
		QCOMPARE(int(VideoSourceScreenSharingType::VideoSourceScreenSharingTypeArea), 2);
		QCOMPARE(int(ParticipantDeviceState::MutedByFocus), 8);
		QCOMPARE(int(FriendCapability::EphemeralMessages), 4);
		QCOMPARE(int(ConferenceSchedulerState::Updating), 4);
		QCOMPARE(int(RecorderState::Running), 2);
		// With this entry set to "false", QML reaches a key through its enumeration, as in
		// TessaronEnums.CallState.Released, and equal key names in two enumerations cannot
		// collide. If the entry were absent, the index would be -1 and the value empty, so the
		// comparison would fail.
		const QMetaObject &meta = TessaronEnums::staticMetaObject;
		QCOMPARE(QByteArray(meta.classInfo(meta.indexOfClassInfo("RegisterEnumClassesUnscoped")).value()),
		         QByteArray("false"));
	}

	void conversionsKeepTheNumbers() {
		// ConferenceLayout has no place among these pairs, because its AudioOnly does not come
		// back as itself.
		checkRoundTrip<MediaEncryption, tessaron::MediaEncryption>();
		checkRoundTrip<FriendCapability, tessaron::Friend::Capability>();
		checkRoundTrip<EventLogType, tessaron::EventLog::Type>();
		checkRoundTrip<MagicSearchAggregation, tessaron::MagicSearch::Aggregation>();
		checkRoundTrip<MagicSearchSource, tessaron::MagicSearch::Source>();
		checkRoundTrip<ParticipantRole, tessaron::Participant::Role>();
		checkRoundTrip<ChatMessageState, tessaron::ChatMessage::State>();
		checkRoundTrip<ChatRoomState, tessaron::ChatRoom::State>();
		checkRoundTrip<CallState, tessaron::Call::State>();
		checkRoundTrip<CallStatus, tessaron::Call::Status>();
		checkRoundTrip<SecurityLevel, tessaron::SecurityLevel>();
		checkRoundTrip<CallDir, tessaron::Call::Dir>();
		checkRoundTrip<Reason, tessaron::Reason>();
		checkRoundTrip<RegistrationState, tessaron::RegistrationState>();
		checkRoundTrip<TunnelMode, tessaron::Tunnel::Mode>();
		checkRoundTrip<TransportType, tessaron::TransportType>();
		checkRoundTrip<VideoSourceScreenSharingType, tessaron::VideoSourceScreenSharingType>();
		checkRoundTrip<ConferenceInfoState, tessaron::ConferenceInfo::State>();
		checkRoundTrip<ConferenceSchedulerState, tessaron::ConferenceScheduler::State>();
		checkRoundTrip<ParticipantDeviceState, tessaron::ParticipantDevice::State>();
		checkRoundTrip<RecorderState, tessaron::Recorder::State>();
		COMPARE_MIRROR(fromTessaron(tessaron::Conference::SecurityLevel::EndToEnd), ConferenceSecurityLevel::EndToEnd);
	}

	void audioOnlyLayoutIsSentAsGrid() {
		// AudioOnly goes out as Grid and Grid comes back as Grid, so the audio-only choice cannot
		// be recovered from the engine's value.
		QCOMPARE(toTessaron(ConferenceLayout::AudioOnly), tessaron::Conference::Layout::Grid);
		QCOMPARE(toTessaron(ConferenceLayout::ActiveSpeaker), tessaron::Conference::Layout::ActiveSpeaker);
		COMPARE_MIRROR(fromTessaron(tessaron::Conference::Layout::Grid), ConferenceLayout::Grid);
	}

	void logLevels() {
		// The mapping has to name each type: Qt numbers QtInfoMsg 4, after QtFatalMsg with 3, so
		// the numbers do not follow severity.
		QCOMPARE(toTessaron(QtDebugMsg), tessaron::LogLevel::Debug);
		QCOMPARE(toTessaron(QtInfoMsg), tessaron::LogLevel::Message);
		QCOMPARE(toTessaron(QtWarningMsg), tessaron::LogLevel::Warning);
		QCOMPARE(toTessaron(QtCriticalMsg), tessaron::LogLevel::Error);
		QCOMPARE(toTessaron(QtFatalMsg), tessaron::LogLevel::Fatal);
		// 7 is the largest value the type can hold that names no message type.
		QCOMPARE(toTessaron(static_cast<QtMsgType>(7)), tessaron::LogLevel::Trace);
		// Trace and Message both become QtInfoMsg, which goes out again as Message, so a Trace
		// level does not survive the way there and back.
		QCOMPARE(fromTessaron(tessaron::LogLevel::Trace), QtInfoMsg);
		QCOMPARE(fromTessaron(tessaron::LogLevel::Message), QtInfoMsg);
		QCOMPARE(fromTessaron(tessaron::LogLevel::Error), QtCriticalMsg);
		QCOMPARE(fromTessaron(static_cast<tessaron::LogLevel>(64)), QtInfoMsg);
	}

	// The application installs the English catalogue: identifiers read as their English texts.
	void displayTextsAndParsing() {
		QCOMPARE(toString(MediaEncryption::Zrtp), QString("ZRTP")); // no post-quantum claim
		// isNull() is stricter than isEmpty(): a number without a text must give a null string,
		// and an empty but non-null one would fail.
		QVERIFY(toString(static_cast<MediaEncryption>(9)).isNull());
		QCOMPARE(toString(ChatMessageState::StateFileTransferInProgress), QString("file transfer in progress"));
		QCOMPARE(toString(CallStatus::DeclinedElsewhere), QString("DeclinedElsewhere"));
		QCOMPARE(toString(tessaron::Conference::SecurityLevel::PointToPoint), QString("Point to point"));
		QCOMPARE(toString(CallDir::Incoming), QString("Incoming"));
		// A layout number without a name does not give a null string as the other enumerations
		// here do; it reads as "Audio only".
		QCOMPARE(toString(static_cast<ConferenceLayout>(7)), QString("Audio only"));
		QCOMPARE(toString(Presence::DoNotDisturb), QString("DoNotDisturb"));
		QVERIFY(toString(static_cast<Presence>(9)).isNull());
		QCOMPARE(toString(TransportType::Dtls), QString("DTLS"));
		QVERIFY(toString(static_cast<TransportType>(7)).isNull());

		// Starting from Tcp, the Tls result proves that the call wrote to the variable; Tls then
		// turning into Udp proves the same for the empty text. Lower-case "tls" is accepted
		// although the display texts are upper case.
		TransportType transport = TransportType::Tcp;
		fromString("tls", &transport);
		COMPARE_MIRROR(transport, TransportType::Tls);
		fromString("", &transport);
		COMPARE_MIRROR(transport, TransportType::Udp);
		fromString("sctp", &transport);
		COMPARE_MIRROR(transport, TransportType::Udp);
		// Presence parsing is case-sensitive, unlike the transport's: "Busy" is found, while
		// "busy" ends as Undefined.
		COMPARE_MIRROR(fromString("Busy"), Presence::Busy);
		COMPARE_MIRROR(fromString("busy"), Presence::Undefined);
	}

	void choiceLists() {
		const QVariantList encryptions =
		    mediaEncryptionsToVariant({MediaEncryption::Srtp, static_cast<MediaEncryption>(8)});
		// An encryption without a text keeps its place as an empty map, so two values in give two
		// entries out and positions still match the input.
		QCOMPARE(encryptions.size(), 2);
		COMPARE_MIRROR(encryptions.at(0).toMap().value("id").value<MediaEncryption>(), MediaEncryption::Srtp);
		QCOMPARE(encryptions.at(0).toMap().value("display_name").toString(), QString("SRTP"));
		QVERIFY(encryptions.at(1).toMap().isEmpty());
		// The choice list keeps AudioOnly as its own entry, although the engine is later sent Grid
		// for it.
		const QVariantList layouts = conferenceLayoutsToVariant({ConferenceLayout::Grid, ConferenceLayout::AudioOnly});
		COMPARE_MIRROR(layouts.at(1).toMap().value("id").value<ConferenceLayout>(), ConferenceLayout::AudioOnly);
	}

	void qmlSeesTheScopedEnumerations() {
		// Registration has to come before the component compiles its text, or the import of
		// Tessaron 1.0 cannot be resolved.
		registerMetaTypes();
		QQmlEngine engine;
		QQmlComponent component(&engine);
		component.setData(
		    "import QtQml\nimport Tessaron 1.0\nQtObject { property int released: TessaronEnums.CallState.Released;"
		    " property int busy: TessaronEnums.Presence.Busy }",
		    QUrl());
		// create() hands the object to the caller. Being declared after the engine and the
		// component, it is destroyed before both.
		std::unique_ptr<QObject> object(component.create());
		QVERIFY2(object, qPrintable(component.errorString()));
		QCOMPARE(object->property("released").toInt(), 19);
		QCOMPARE(object->property("busy").toInt(), 2);
	}

	void stringConversionAtTheBorder() {
		// The text mixes character widths: 6 UTF-16 units become 1 + 1 + 2 + 1 + 3 + 3 = 11 bytes
		// in UTF-8.
		const QString text = QString::fromUtf8("Zoë \u2764\uFE0F");
		QCOMPARE(Utils::coreStringToAppString(Utils::appStringToCoreString(text)), text);
		// The round trip alone would also pass with another lossless encoding; the fixed bytes pin
		// the engine's side to UTF-8.
		QCOMPARE(Utils::appStringToCoreString(text), std::string("Zo\xc3\xab \xe2\x9d\xa4\xef\xb8\x8f"));
		// The whole stored length, embedded zero included; bad bytes become replacement characters.
		QCOMPARE(Utils::coreStringToAppString(std::string("a\0b", 3)).size(), 3);
		// The byte 0xFF never occurs in valid UTF-8, so it becomes one replacement character and
		// the "a" before it is kept.
		QCOMPARE(Utils::coreStringToAppString(std::string("a\xff")), QString("a") + QChar(QChar::ReplacementCharacter));
	}
};

TESSARON_TEST_MAIN(TessaronEnumsTest)
#include "tessaron_enums_test.moc"
