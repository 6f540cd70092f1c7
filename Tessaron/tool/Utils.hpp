// Stateless helpers of the whole application; QML reaches the invokable ones through the singleton UtilsCpp.
// The functions are spread over several sources by area; keep this header in the same areas. Those that need
// nothing above the tools are defined here in tool/ (Utils.cpp, UtilsMaps.cpp, UtilsText.cpp, UtilsDate.cpp,
// UtilsFile.cpp, UtilsDesktop.cpp); those that go through the application object, the cores or the engine-side
// models in core/utils/ (UtilsCall.cpp, UtilsLookup.cpp, UtilsChat.cpp, UtilsDate.cpp, UtilsWindows.cpp,
// UtilsIcon.cpp). The meta-object names the cores' handles, so it is built with core/ as well.
#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <QObject>
#include <QQuickWindow>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <string>
#include <utility>

#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"

class CallGui;
class CallHistoryGui;
class ChatGui;
class ChatMessageGui;
class ConferenceInfoGui;
class DownloadablePayloadTypeCore;
class RecorderGui;
class VariantObject;

namespace tessaron {
class Address;
}

class Utils : public QObject, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/call/CallGui.hpp")
	Q_MOC_INCLUDE("core/call-history/CallHistoryGui.hpp")
	Q_MOC_INCLUDE("core/chat/ChatGui.hpp")
	Q_MOC_INCLUDE("core/chat/message/ChatMessageGui.hpp")
	Q_MOC_INCLUDE("core/conference/ConferenceInfoGui.hpp")
	Q_MOC_INCLUDE("core/recorder/RecorderGui.hpp")
	Q_MOC_INCLUDE("core/variant/VariantObject.hpp")
public:
	explicit Utils(QObject *parent = nullptr);

	// ---- objects and strings at the border with the engine
	// An engine-side object in a shared pointer whose deleter defers the deletion to the object's own thread.
	template <class T, class... Args> static std::shared_ptr<T> makeQObject_ptr(Args &&...args) {
		return std::shared_ptr<T>(new T(std::forward<Args>(args)...), [](T *object) { object->deleteLater(); });
	}
	static std::string appStringToCoreString(const QString &text);
	static QString coreStringToAppString(const std::string &text);
	// The URI of an engine address without its parameters; empty for none.
	static QString uriOnly(const std::shared_ptr<const tessaron::Address> &address);

	// ---- media
	// A level in dB mapped to 0..1 for the volume meters.
	static float computeVu(float volume);

	// ---- calls (core/utils/UtilsCall.cpp) and value maps (UtilsMaps.cpp)
	// Places a call in the engine thread with the account's and the configuration's call parameters; an encryption
	// other than None replaces the configured one. A refused call shows the error toast; a call that waits for its
	// account's registration says so.
	Q_INVOKABLE static void
	createCall(const QString &sipAddress,
	           const QVariantMap &options = QVariantMap(),
	           TessaronEnums::MediaEncryption mediaEncryption = TessaronEnums::MediaEncryption::None,
	           const QString &prepareTransfertAddress = QString(),
	           const QHash<QString, QString> &headers = QHash<QString, QString>());
	// Creates a conference with the subject in the engine thread and invites the addresses into it; a conference
	// that cannot be created, or an invitation refused, shows the error toast.
	Q_INVOKABLE static void createGroupCall(const QString &subject, const QStringList &participantAddresses);
	// The dial-pad tone of the first character (Latin-1; 0 for none or another character) for 200 ms; returns
	// once the engine was asked to play it.
	Q_INVOKABLE void playDtmf(const QString &dtmf);
	// {"flag", "text"}: one dial plan of an account (country flag and calling code).
	static QVariantMap createDialPlanVariant(const QString &flag, const QString &text);
	// {"label", "address"}: one address or phone number of a contact.
	static QVariantMap createFriendAddressVariant(const QString &label, const QString &address);
	// The address of one such entry.
	static QString friendAddressOf(const QVariant &entry);
	// {"name", "address", "securityLevel"}: one device of a contact.
	static QVariantMap
	createFriendDeviceVariant(const QString &name, const QString &address, TessaronEnums::SecurityLevel level);
	// The codecs the user may download and install (H.264), new objects at each call.
	static QList<QSharedPointer<DownloadablePayloadTypeCore>> getDownloadableVideoPayloadTypes();
	// Engine thread, at start: a codec installed from an address other than today's is downloaded again, to
	// replace the one in use at the next start.
	static void checkDownloadedCodecsUpdates();

	// ---- engine look-ups as asynchronous values (core/utils/UtilsLookup.cpp)
	// Each returns at once an object owned by QML that holds a default and takes the engine thread's answer.
	// The user part at once, then the name to show; null for the text "sip".
	Q_INVOKABLE static VariantObject *getDisplayName(const QString &address);
	// The URI of a typed address; an address with "@" is taken as written (with "sip:" in front when it has no
	// SIP scheme).
	Q_INVOKABLE static VariantObject *interpretUrl(const QString &uri);
	Q_INVOKABLE static VariantObject *isMe(const QString &address);
	Q_INVOKABLE static VariantObject *isLocal(const QString &address);
	// A new handle (AccountGui) on the local account of the address; none when no account of the user's has it.
	Q_INVOKABLE static VariantObject *findLocalAccountByAddress(const QString &address);
	// The picture of the contact of the address, again when a contact of that address changes.
	Q_INVOKABLE static VariantObject *findAvatarByAddress(const QString &address);
	// The contact of the address (a new FriendGui) while the core runs, again when a contact of that address
	// changes.
	Q_INVOKABLE static VariantObject *findFriendByAddress(const QString &address);
	Q_INVOKABLE static VariantObject *getFriendSecurityLevel(const QString &address);
	Q_INVOKABLE static VariantObject *getFriendAddressSecurityLevel(const QString &address);
	// Whether the engine has an account, again at each account added or removed.
	Q_INVOKABLE static VariantObject *haveAccount();
	// Message text as rich text (ToolModel::encodeTextToQmlRichFormat), its mentions read among the participants
	// of the conversation when one is given.
	Q_INVOKABLE static VariantObject *encodeTextToQmlRichFormat(const QString &text,
	                                                            const QString &textPartToBold = QString(),
	                                                            const QVariantMap &options = QVariantMap(),
	                                                            ChatGui *chat = nullptr);
	// The main window shows the contact of the address, or the form creating one for it.
	Q_INVOKABLE static void openContactAtAddress(const QString &address);
	// The main window comes forward showing the conversation (a ChatGui, as the notification hands it); a
	// conversation of another account is shown once that account has been made the default one.
	Q_INVOKABLE static void openChat(const QVariant &chat);

	// ---- conversations (core/utils/UtilsLookup.cpp, core/utils/UtilsChat.cpp)
	// The look-ups answer a new handle (ChatGui) on the conversation, or nothing.
	// The conversation of the call, made when a call between two has none; null without a call.
	Q_INVOKABLE static VariantObject *getCurrentCallChat(CallGui *call);
	// The default account's one-to-one conversation with the address, made when there is none (an error toast on
	// the call window when it cannot be).
	Q_INVOKABLE static VariantObject *getChatForAddress(const QString &address);
	// The conversation of a call-history entry; null without an entry.
	Q_INVOKABLE static VariantObject *getChatForCallLog(CallHistoryGui *callLog);
	// A group of the default account; addresses that cannot be read are left out.
	Q_INVOKABLE static VariantObject *createGroupChat(const QString &subject, const QStringList &participantAddresses);
	// A reply to, an edit of or a forward of the message, sent in the conversation; an error toast on the main
	// window when the message or the conversation is missing or the engine cannot make the new message. A reply
	// or an edit carries the files (ChatMessageContentGui handles of the composer) before its text; with a blank
	// text and no file nothing is sent.
	Q_INVOKABLE static void
	sendReplyMessage(ChatMessageGui *message, ChatGui *chat, const QString &text, const QVariantList &files = {});
	Q_INVOKABLE static void
	sendReplaceMessage(ChatMessageGui *message, ChatGui *chat, const QString &text, const QVariantList &files = {});
	Q_INVOKABLE static void forwardMessageTo(ChatMessageGui *message, ChatGui *chat);
	// The voice message of a closed recorder, made (not sent) in the conversation: a new handle (ChatMessageGui)
	// on it once the engine thread has made it; nothing without a recorder, a conversation or an engine message.
	Q_INVOKABLE static VariantObject *createVoiceRecordingMessage(RecorderGui *recorder, ChatGui *chat);
	// The voice message of a closed recorder, made and sent in the conversation; an error toast on the main window
	// when the recorder or the conversation is missing or the engine cannot make the message.
	Q_INVOKABLE static void sendVoiceRecordingMessage(RecorderGui *recorder, ChatGui *chat);

	// ---- names and addresses
	Q_INVOKABLE static QString getInitials(const QString &username, int letterCount = 2);
	Q_INVOKABLE static QString getGivenNameFromFullName(const QString &fullName);
	Q_INVOKABLE static QString getFamilyNameFromFullName(const QString &fullName);
	Q_INVOKABLE static QString getUsername(const QString &address);
	Q_INVOKABLE static bool isUsername(const QString &txt);
	Q_INVOKABLE static QString
	getAddressToDisplay(const QVariantList &addressList, const QString &filter, const QString &defaultAddress);
	Q_INVOKABLE static QString getCountryName(QLocale::Country country);

	// ---- text
	// Rich text: `text` with every case-insensitive occurrence of `part` in bold, both escaped as HTML.
	Q_INVOKABLE static QString boldTextPart(const QString &text, const QString &part);
	// The same with another escape of the text and the part.
	static QString boldTextPart(const QString &text, const QString &part, QString (*escape)(const QString &));
	static bool codepointIsEmoji(uint code);
	Q_INVOKABLE static bool isOnlyEmojis(const QString &text);
	Q_INVOKABLE static QString encodeEmojiToQmlRichFormat(const QString &body);
	Q_INVOKABLE static bool isEmptyMessage(const QString &message);
	Q_INVOKABLE bool isInteger(const QString &text) const;
	Q_INVOKABLE static bool stringMatchFormat(const QString &toMatch, const QRegularExpression &regExp);
	Q_INVOKABLE static QList<QVariant> append(const QList<QVariant> &a, const QList<QVariant> &b);
	// `text` with the user-info and the query of every address in it, and any encoded configuration address,
	// replaced by "***": what a log line may show of an order or a provisioning address.
	static QString redactAddresses(const QString &text);
	// The last occurrence of `b` in `a`; null when there is none.
	static const char *rstrstr(const char *a, const char *b);
	// Codes for the call-security check: `correctCode` at `correctIndex`, distinct random decoys elsewhere.
	Q_INVOKABLE static QStringList
	generateSecurityLettersArray(int arraySize, int correctIndex, const QString &correctCode);

	// ---- dates, times and durations
	Q_INVOKABLE static QDateTime getCurrentDateTime();
	Q_INVOKABLE static QDateTime getCurrentDateTimeUtc();
	Q_INVOKABLE static QDateTime createDateTime(const QDate &date, int hour, int min);
	Q_INVOKABLE static QDateTime addSecs(const QDateTime &date, int secs);
	Q_INVOKABLE static QDateTime addYears(const QDateTime &date, int years);
	Q_INVOKABLE static int getYear(const QDate &date);
	Q_INVOKABLE static bool isCurrentDay(const QDateTime &date);
	Q_INVOKABLE static bool isCurrentDay(const QDate &date);
	Q_INVOKABLE static bool isCurrentMonth(const QDate &date);
	Q_INVOKABLE static bool isCurrentYear(const QDate &date);
	Q_INVOKABLE static bool datesAreEqual(const QDate &a, const QDate &b);
	Q_INVOKABLE static bool dateisInMonth(const QDate &a, int month, int year);
	Q_INVOKABLE static int timeOffset(const QTime &start, const QTime &end);
	Q_INVOKABLE static int daysOffset(const QDateTime &start, const QDateTime &end);
	// Seconds between two "hh:mm" texts; 0 when one does not read as such a time.
	Q_INVOKABLE static int secsTo(const QString &start, const QString &end);
	Q_INVOKABLE static QString toDateString(const QDateTime &date, const QString &format = QString());
	Q_INVOKABLE static QString toDateString(const QDate &date, const QString &format = QString());
	Q_INVOKABLE static QString toDateDayString(const QDateTime &date);
	Q_INVOKABLE static QString toDateHourString(const QDateTime &date);
	Q_INVOKABLE static QString toDateDayNameString(const QDateTime &date);
	Q_INVOKABLE static QString toDateMonthString(const QDateTime &date);
	Q_INVOKABLE static QString toDateMonthAndYearString(const QDateTime &date);
	Q_INVOKABLE static QString formatTime(const QDateTime &date);
	Q_INVOKABLE static QString toTimeString(const QDateTime &date, const QString &format = "hh:mm:ss");
	Q_INVOKABLE static QString toDateTimeString(const QDateTime &date, const QString &format = "yyyy/MM/dd hh:mm:ss");
	// The same moment at a fixed offset from UTC: the local clock reading, without daylight-saving rules.
	static QDateTime getOffsettedUTC(const QDateTime &date);
	// "Today | 14:05", "12 March | 09:30", "12 March 2023 | 09:30" ...
	Q_INVOKABLE static QString formatDate(const QDateTime &date,
	                                      bool includeTime = true,
	                                      bool includeDateIfToday = true,
	                                      const QString &format = QString());
	Q_INVOKABLE static QString formatDateElapsedTime(const QDateTime &date);
	Q_INVOKABLE static QString formatElapsedTime(int seconds, bool dotsSeparator = true);
	Q_INVOKABLE static QString formatDuration(int durationMs);
	Q_INVOKABLE static QString getEphemeralFormatedTime(int selectedTime);

	// ---- files and saved file names
	// "<yyyy-MM-dd_hh-mm-ss>_<from>_<to>", both names stripped of the characters file names must not hold.
	static QString generateSavedFilename(const QString &from, const QString &to);
	// `filePath` when free, else the first free "<base> (<n>).<suffix>" for n = 1..99, else empty and
	// *soFarSoGood false.
	static QString getSafeFilePath(const QString &filePath, bool *soFarSoGood = nullptr);
	// The path of a file named from outside data (a contact name, a peer's file name) inside `folder`:
	// separators and forbidden characters are stripped; empty when nothing usable is left.
	static QString getFilePathInFolder(const QString &folder, const QString &fileName);
	Q_INVOKABLE static QString getCaptureDirpaths();
	Q_INVOKABLE static QString getFilename(const QUrl &url);
	Q_INVOKABLE static bool fileExists(const QString &path);
	Q_INVOKABLE static bool isImage(const QString &path);
	Q_INVOKABLE static bool isAnimatedImage(const QString &path);
	Q_INVOKABLE static bool isVideo(const QString &path);
	Q_INVOKABLE static bool isPdf(const QString &path);
	Q_INVOKABLE static bool isText(const QString &path);
	Q_INVOKABLE static bool canHaveThumbnail(const QString &path);
	// Copies a picture into the avatars folder; its "image://avatar/<name>" address, or empty.
	Q_INVOKABLE static QString createAvatar(const QUrl &fileUrl);
	// Where a file dialog starts: the user's folder of that kind (a QStandardPaths location) when it exists, else
	// their home, never the folder the program was started from.
	Q_INVOKABLE static QUrl userFolder(int location);
	// The name patterns of the pictures the program reads ("*.png", "*.jpg"...).
	Q_INVOKABLE static QStringList pictureGlobs();
	Q_INVOKABLE static QString getFileChecksum(const QString &filePath);
	Q_INVOKABLE static QString createVCardFile(const QString &username, const QString &vcardAsString);
	Q_INVOKABLE static QString saveClipboardImageToFile();
	Q_INVOKABLE static QImage getImage(const QString &pUri);
	// The size of the picture in the file, read from its header without decoding it; invalid when unreadable.
	Q_INVOKABLE static QSize getImageSize(const QString &path);

	// ---- windows, popups and desktop actions
	Q_INVOKABLE static QQuickWindow *getMainWindow();
	// The available area (without panels) of the main window's screen, of the primary screen before the main
	// window exists: where the program's windows open.
	Q_INVOKABLE static QRect getMainWindowScreenArea();
	Q_INVOKABLE static QQuickWindow *getLastActiveWindow();
	Q_INVOKABLE static void setLastActiveWindow(QQuickWindow *data);
	// Shows, raises and activates the window, keeping it maximised or full screen when it was.
	Q_INVOKABLE static void smartShowWindow(QQuickWindow *window);
	// The call window, created when there is none; a call handle becomes its "call". Null when it cannot be
	// created.
	Q_INVOKABLE static QQuickWindow *getOrCreateCallsWindow(CallGui *callGui = nullptr);
	// The call window on this call, shown and raised; nothing for a null call.
	Q_INVOKABLE static void openCallsWindow(CallGui *call);
	// Closes the call window when no call is left.
	Q_INVOKABLE static void closeCallsWindow();
	// The call window, shown on the waiting room of the meeting; nothing for a null meeting.
	Q_INVOKABLE static void setupConference(ConferenceInfoGui *confGui);
	// The success or error toast of `window` (the main window when null); callable from any thread. The
	// description is rich text: text from outside (a server, a file name, what the user typed) is escaped first.
	Q_INVOKABLE static void showInformationPopup(const QString &title,
	                                             const QString &description,
	                                             bool isSuccess = true,
	                                             QQuickWindow *window = nullptr);
	// The plain text that names the QML modules that cannot be loaded: the part of the program that needs them is
	// unavailable.
	static QString modulesMissingMessage(const QStringList &modules);
	// Tells the user so, once for them all, in the error toast of `window` (the main window when null).
	static void showModulesMissing(const QStringList &modules, QQuickWindow *window = nullptr);
	// A page or dialog file that could not be loaded, with Qt's errors: logged, and the module they name shown.
	Q_INVOKABLE static void reportUnloadable(const QString &url, const QString &errors);
	// Whether QtQuick.Dialogs' own dialogs can open: when a module they are drawn with was found missing at start,
	// the user is told which and the answer is false (opening one would crash inside Qt).
	Q_INVOKABLE static bool dialogsLoadable();
	Q_INVOKABLE static bool copyToClipboard(const QString &text);
	Q_INVOKABLE static QString getClipboardText();
	// Opens the desktop's mail composer; `attachment` is not part of the address.
	Q_INVOKABLE static void shareByEmail(const QString &subject,
	                                     const QString &body = QString(),
	                                     const QString &attachment = QString(),
	                                     const QString &receiver = QString());
	// Each call pushes one override cursor, which one restoreGlobalCursor() takes back: callers pair them.
	Q_INVOKABLE static void setGlobalCursor(Qt::CursorShape cursor);
	Q_INVOKABLE static void restoreGlobalCursor();
	// Opens the folder (the home folder when empty) in the desktop's file manager.
	Q_INVOKABLE static void openNativeDialog(const QString &currentFolder = QString());
	// Remote provisioning from an address the user typed in the interface.
	Q_INVOKABLE static void useFetchConfig(const QString &configUrl);
	Q_INVOKABLE static bool isValidURL(const QString &url);
	// Uniform in [0, size).
	Q_INVOKABLE static int getRandomIndex(int size);
	// "Orvane-Desktop/<version>" and "<system>/<version>": the application and system parts of the user agent.
	static QString getApplicationProduct();
	static QString getOsProduct();
	// Starts "/bin/sh -c <command>" detached; `arguments` reach the command as its positional parameters $1, $2
	// ..., never as shell syntax.
	static void runCommandLine(const QString &command, const QStringList &arguments = {});

	// ---- icons, colours and presence texts (of the QML style, following the theme)
	// The colour of a token of DefaultStyle; invalid when the style has no such token.
	static QColor getDefaultStyleColor(const QString &colorName);
	// The address of an icon of AppIcons; empty when the style has no such icon.
	static QUrl getAppIcon(const QString &iconName);
	Q_INVOKABLE static QColor getPresenceColor(TessaronEnums::Presence presence);
	Q_INVOKABLE static QUrl getPresenceIcon(TessaronEnums::Presence presence);
	Q_INVOKABLE static QString getPresenceStatus(TessaronEnums::Presence presence);
	static QUrl getRegistrationStateIcon(TessaronEnums::RegistrationState state);
	// A PNG rendering of an SVG icon (an "image://internal/" address or a path) at `size`, in the user's cache
	// folder; a null text when the icon cannot be read.
	static QString getIconAsPng(const QString &imagePath, const QSize &size);

	DECLARE_ABSTRACT_OBJECT(Utils)
};
