// The helpers that go through the application object, the cores or the engine-side models, beside the tools' own
// (Utils, which it extends): QML reaches the invokable ones of both through this class's singleton UtilsCpp. The
// functions are spread over the sources of this folder by area; keep this header in the same areas.
#pragma once

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QQuickWindow>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include "tool/TessaronEnums.hpp"
#include "tool/Utils.hpp"

class CallGui;
class CallHistoryGui;
class ChatGui;
class ChatMessageGui;
class ConferenceInfoGui;
class DownloadablePayloadTypeCore;
class RecorderGui;
class VariantObject;

class AppUtils : public Utils {
	Q_OBJECT
	Q_MOC_INCLUDE("core/call/CallGui.hpp")
	Q_MOC_INCLUDE("core/call-history/CallHistoryGui.hpp")
	Q_MOC_INCLUDE("core/chat/ChatGui.hpp")
	Q_MOC_INCLUDE("core/chat/message/ChatMessageGui.hpp")
	Q_MOC_INCLUDE("core/conference/ConferenceInfoGui.hpp")
	Q_MOC_INCLUDE("core/recorder/RecorderGui.hpp")
	Q_MOC_INCLUDE("core/variant/VariantObject.hpp")
public:
	explicit AppUtils(QObject *parent = nullptr);

	// ---- calls (UtilsCall.cpp)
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
	// The codecs the user may download and install (H.264), new objects at each call.
	static QList<QSharedPointer<DownloadablePayloadTypeCore>> getDownloadableVideoPayloadTypes();
	// Engine thread, at start: a codec installed from an address other than today's is downloaded again, to
	// replace the one in use at the next start.
	static void checkDownloadedCodecsUpdates();

	// ---- engine look-ups as asynchronous values (UtilsLookup.cpp)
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

	// ---- conversations (UtilsLookup.cpp, UtilsChat.cpp)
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

	// ---- dates (UtilsDate.cpp)
	// Utils::formatDate in the application's language.
	Q_INVOKABLE static QString formatDate(const QDateTime &date,
	                                      bool includeTime = true,
	                                      bool includeDateIfToday = true,
	                                      const QString &format = QString());

	// ---- windows and popups (UtilsWindows.cpp)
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
	// Remote provisioning from an address the user typed in the interface.
	Q_INVOKABLE static void useFetchConfig(const QString &configUrl);

	// ---- icons, colours and presence texts of the QML style, following the theme (UtilsIcon.cpp)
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

	DECLARE_ABSTRACT_OBJECT(AppUtils)
};
