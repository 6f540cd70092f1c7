// Top-level enumerations of the engine interface. Values are part of the interface (stored data and the
// application's own mirror use them).
#pragma once

namespace tessaron {

// Gives the engine's states, modes and result codes fixed integer values. Each enumerator spells
// out its number because stored data and the application's mirror hold the integers, so existing
// values must not be renumbered or reused. The enumerations are scoped and need a cast to become
// an integer; only LogLevel gets bit operators here.
enum class GlobalState { Off = 0, Startup = 1, On = 2, Shutdown = 3, Configuring = 4, Ready = 5 };
enum class ConfiguringState { Successful = 0, Failed = 1, Skipped = 2 };
enum class VersionUpdateCheckResult { UpToDate = 0, NewVersionAvailable = 1, Error = 2 };
enum class RegistrationState { None = 0, Progress = 1, Ok = 2, Cleared = 3, Failed = 4, Refreshing = 5 };
enum class MediaEncryption { None = 0, SRTP = 1, ZRTP = 2, DTLS = 3 };
// SendRecv (3) is SendOnly (1) with RecvOnly (2) added, so the non-negative values can be tested
// by bit after a cast. Rule out Invalid first: -1 has every bit set.
enum class MediaDirection { Invalid = -1, Inactive = 0, SendOnly = 1, RecvOnly = 2, SendRecv = 3 };
// The numbers are not a ranking: PointToPointEncrypted (4) compares greater than
// EndToEndEncryptedAndVerified (3), so compare against named levels.
enum class SecurityLevel {
	Unsafe = 0,
	None = 1,
	EndToEndEncrypted = 2,
	EndToEndEncryptedAndVerified = 3,
	PointToPointEncrypted = 4
};
enum class StreamType { Audio = 0, Video = 1, Text = 2, Unknown = 3 };
enum class TransportType { Udp = 0, Tcp = 1, Tls = 2, Dtls = 3 };
enum class AVPFMode { Default = -1, Disabled = 0, Enabled = 1 };
enum class AuthMethod { HttpDigest = 0, Tls = 1, Bearer = 2, Basic = 3 };
enum class LogLevel { Debug = 1, Trace = 2, Message = 4, Warning = 8, Error = 16, Fatal = 32 };
enum class LogCollectionState { Disabled = 0, Enabled = 1 };
// DoneNoEcho is a separate value from Done, so a check for Done alone misses it.
enum class EcCalibratorStatus { InProgress = 0, Done = 1, Failed = 2, DoneNoEcho = 3 };
enum class CodecPriorityPolicy { Basic = 0, Auto = 1 };
enum class MediaFileFormat { Unknown = 0, Wav = 1, Mkv = 2, Smff = 3 };
enum class PresenceBasicStatus { Open = 0, Closed = 1 };
enum class SearchDirection { Up = 0, Down = 1 };
enum class VideoSourceType { Unknown = 0, Call = 1, Camera = 2, Image = 3, ScreenSharing = 4 };
enum class VideoSourceScreenSharingType { Display = 0, Window = 1, Area = 2 };
enum class BaudotStandard { Us = 0, Europe = 1 };
// Unknown (22) is not the end of the range; later reasons follow it.
enum class Reason {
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
namespace Tunnel {
enum class Mode { Disable = 0, Enable = 1, Auto = 2 };
}

// Bit operators for the flag enumerations (LogLevel here; nested flag enumerations opt in the same way).
#define TESSARON_FLAG_OPERATORS(E)                                                                                    \
	inline constexpr E operator|(E a, E b) {                                                                       \
		return static_cast<E>(static_cast<int>(a) | static_cast<int>(b));                                          \
	}                                                                                                              \
	inline constexpr E operator&(E a, E b) {                                                                       \
		return static_cast<E>(static_cast<int>(a) & static_cast<int>(b));                                          \
	}                                                                                                              \
	inline constexpr E operator~(E a) {                                                                            \
		return static_cast<E>(~static_cast<int>(a));                                                               \
	}

// Warning | Error gives 24, and 24 & Error gives 16. The result of & is still a LogLevel, which
// does not convert to bool, so compare it with static_cast<LogLevel>(0). Expand the macro at
// namespace scope, since inside a class the binary operators would become members with too many
// parameters.
TESSARON_FLAG_OPERATORS(LogLevel)

} // namespace tessaron
