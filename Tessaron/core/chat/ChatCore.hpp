// One conversation as every view shows it: title, kind, members, last message, unread count, who is typing,
// read-only, muted, pinned and ephemeral states, and the draft being written. Built from the engine chat room
// in the engine thread, then lives in the GUI thread; its requests (the signals starting with "l") run on its
// ChatModel in the engine thread, and the engine's events come back as property changes and as new history
// entries (eventsInserted).
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QVariantList>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/thread/SafeConnection.hpp"

class ChatMessageContentCore;
class ChatMessageCore;
class ChatMessageGui;
class ChatModel;
class CoreModel;
class EventLogCore;
class ParticipantCore;
namespace tessaron {
class ChatRoom;
class Friend;
} // namespace tessaron

class ChatCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/chat/message/ChatMessageGui.hpp")
	Q_MOC_INCLUDE("core/chat/message/EventLogCore.hpp")
	Q_MOC_INCLUDE("core/chat/message/content/ChatMessageContentCore.hpp")
	Q_PROPERTY(QString title READ getTitle WRITE setTitle NOTIFY titleChanged)
	Q_PROPERTY(QString identifier READ getIdentifier CONSTANT)
	Q_PROPERTY(QString peerAddress READ getParticipantAddress CONSTANT)
	Q_PROPERTY(QString chatRoomAddress READ getChatRoomAddress CONSTANT)
	Q_PROPERTY(QString avatarUri READ getAvatarUri WRITE setAvatarUri NOTIFY avatarUriChanged)
	Q_PROPERTY(QDateTime lastUpdatedTime READ getLastUpdatedTime WRITE setLastUpdatedTime NOTIFY lastUpdatedTimeChanged)
	Q_PROPERTY(QString lastMessageText READ getLastMessageText NOTIFY lastMessageChanged)
	Q_PROPERTY(ChatMessageGui *lastMessage READ getLastMessage NOTIFY lastMessageChanged)
	Q_PROPERTY(TessaronEnums::ChatMessageState lastMessageState READ getLastMessageState NOTIFY lastMessageChanged)
	Q_PROPERTY(TessaronEnums::ChatRoomState state READ getChatRoomState NOTIFY chatRoomStateChanged)
	Q_PROPERTY(int unreadMessagesCount READ getUnreadMessagesCount WRITE setUnreadMessagesCount NOTIFY
	               unreadMessagesCountChanged)
	Q_PROPERTY(QString composingName READ getComposingName WRITE setComposingName NOTIFY composingUserChanged)
	Q_PROPERTY(QString composingAddress READ getComposingAddress WRITE setComposingAddress NOTIFY composingUserChanged)
	Q_PROPERTY(bool isGroupChat READ isGroupChat CONSTANT)
	Q_PROPERTY(bool isSavedMessages READ isSavedMessages CONSTANT)
	Q_PROPERTY(bool isEncrypted READ isEncrypted CONSTANT)
	Q_PROPERTY(bool isReadOnly READ getIsReadOnly WRITE setIsReadOnly NOTIFY readOnlyChanged)
	Q_PROPERTY(bool isSecured READ isSecured WRITE setIsSecured NOTIFY isSecuredChanged)
	Q_PROPERTY(bool isBasic MEMBER mIsBasic CONSTANT)
	Q_PROPERTY(QString sendingText READ getSendingText WRITE setSendingText NOTIFY sendingTextChanged)
	Q_PROPERTY(bool ephemeralEnabled READ isEphemeralEnabled NOTIFY ephemeralEnabledChanged)
	Q_PROPERTY(
	    int ephemeralLifetime READ getEphemeralLifetime WRITE lSetEphemeralLifetime NOTIFY ephemeralLifetimeChanged)
	Q_PROPERTY(bool muted READ isMuted WRITE lSetMuted NOTIFY mutedChanged)
	Q_PROPERTY(bool pinned READ isPinned WRITE lSetPinned NOTIFY pinnedChanged)
	Q_PROPERTY(bool meAdmin READ getMeAdmin WRITE setMeAdmin NOTIFY meAdminChanged)
	Q_PROPERTY(QVariantList participants READ getParticipantsGui NOTIFY participantsChanged)
	Q_PROPERTY(QStringList participantsAddresses READ getParticipantsAddresses WRITE lSetParticipantsAddresses NOTIFY
	               participantsChanged)
	Q_PROPERTY(QList<QSharedPointer<ChatMessageContentCore>> fileList READ getFileList NOTIFY fileListChanged)

public:
	// Engine thread: the conversation of the room, joined to its model, moved to the GUI thread.
	static QSharedPointer<ChatCore> create(const std::shared_ptr<tessaron::ChatRoom> &chatRoom);
	explicit ChatCore(const std::shared_ptr<tessaron::ChatRoom> &chatRoom);
	~ChatCore() override;
	void setSelf(QSharedPointer<ChatCore> me);

	QString getTitle() const;
	void setTitle(QString title);
	QString getIdentifier() const;
	QString getParticipantAddress() const;
	QString getChatRoomAddress() const;
	QString getAvatarUri() const;
	void setAvatarUri(QString avatarUri);
	QDateTime getLastUpdatedTime() const;
	void setLastUpdatedTime(QDateTime time);
	QString getLastMessageText() const;
	// A new handle at each read; null without a last message.
	ChatMessageGui *getLastMessage() const;
	QSharedPointer<ChatMessageCore> getLastMessageCore() const;
	TessaronEnums::ChatMessageState getLastMessageState() const;
	void setLastMessage(QSharedPointer<ChatMessageCore> lastMessage);
	TessaronEnums::ChatRoomState getChatRoomState() const;
	void setChatRoomState(TessaronEnums::ChatRoomState state);
	int getUnreadMessagesCount() const;
	void setUnreadMessagesCount(int count);
	QString getComposingName() const;
	void setComposingName(QString composingName);
	QString getComposingAddress() const;
	void setComposingAddress(QString composingAddress);
	bool isGroupChat() const;
	bool isSavedMessages() const;
	bool isEncrypted() const;
	bool getIsReadOnly() const;
	void setIsReadOnly(bool readOnly);
	bool isSecured() const;
	void setIsSecured(bool secured);
	bool isBasic() const;
	QString getSendingText() const;
	void setSendingText(const QString &text);
	// The files chosen for the conversation's next message, kept in memory as its draft is.
	QList<QSharedPointer<ChatMessageContentCore>> getFileList() const;
	void resetFileList(QList<QSharedPointer<ChatMessageContentCore>> files);
	bool isEphemeralEnabled() const;
	int getEphemeralLifetime() const;
	bool isMuted() const;
	bool isPinned() const;
	bool getMeAdmin() const;
	void setMeAdmin(bool admin);
	QVariantList getParticipantsGui() const;
	QStringList getParticipantsAddresses() const;
	QList<QSharedPointer<ParticipantCore>> getParticipants() const;
	void setParticipants(QList<QSharedPointer<ParticipantCore>> participants);
	QString getLocalAddress() const;
	std::shared_ptr<ChatModel> getModel() const;

	// Engine thread: one core per member of the room, the local user last.
	static QList<QSharedPointer<ParticipantCore>>
	buildParticipants(const std::shared_ptr<tessaron::ChatRoom> &chatRoom);
	// Every member, the local user included, is verified end to end.
	bool computeSecuredStatus() const;
	// Engine thread: a contact of the peer was created, changed or removed: the title follows it.
	void updateInfo(const std::shared_ptr<tessaron::Friend> &updatedFriend, bool isRemoval = false);

	DECLARE_ABSTRACT_OBJECT(ChatCore)

signals:
	void titleChanged(QString title);
	void avatarUriChanged();
	void lastUpdatedTimeChanged(QDateTime time);
	void lastMessageChanged();
	void chatRoomStateChanged();
	void unreadMessagesCountChanged(int count);
	void composingUserChanged();
	void readOnlyChanged();
	void isSecuredChanged();
	void sendingTextChanged(QString text);
	void ephemeralEnabledChanged();
	void ephemeralLifetimeChanged();
	void mutedChanged();
	void pinnedChanged();
	void meAdminChanged();
	void participantsChanged();
	void fileListChanged();
	// The conversation was opened (an open notification of it closes).
	void messageOpen();
	void eventListCleared();
	// New history entries, newest last, built in the engine thread.
	void eventsInserted(QList<QSharedPointer<EventLogCore>> list);
	// The room was deleted; emitted in the engine thread.
	void deleted();
	void conferenceJoined();
	void participantAddressesChanged(bool success);

	// ---- requests
	void lDeleteMessage(ChatMessageGui *message);
	void lDelete();
	void lDeleteHistory();
	void lMarkAsRead();
	void lUpdateLastMessage();
	void lUpdateUnreadCount();
	void lUpdateLastUpdatedTime();
	void lSendTextMessage(QString message);
	// The files (content handles, in order), then the text when there is one.
	void lSendMessage(QString message, QVariantList files);
	void lSendVoiceMessage();
	void lCompose();
	void lLeave();
	void lSetMuted(bool muted);
	void lSetPinned(bool pinned);
	void lSetEphemeralLifetime(int time);
	void lSetSubject(QString subject);
	void lRemoveParticipant(QString sipAddress);
	void lSetParticipantsAddresses(QStringList addresses);
	void lToggleParticipantAdminStatus(QString sipAddress);

private:
	// The title of the room as its kind has it (the peer's, the first member's, or the subject).
	static QString titleOf(const std::shared_ptr<tessaron::ChatRoom> &chatRoom, bool *known);
	void connectRequests();
	void connectEngineEvents();

	QDateTime mLastUpdatedTime;
	QString mParticipantAddress;
	QString mChatRoomAddress;
	QString mTitle;
	QString mIdentifier;
	QString mAvatarUri;
	QString mSendingText;
	int mUnreadMessagesCount = 0;
	QString mComposingName;
	QString mComposingAddress;
	QString mLocalAddress;
	bool mIsGroupChat = false;
	bool mIsEncrypted = false;
	bool mIsReadOnly = false;
	bool mIsSavedMessages = false;
	bool mEphemeralEnabled = false;
	bool mIsSecured = false;
	bool mIsBasic = false;
	int mEphemeralLifetime = 0;
	QList<QSharedPointer<ChatMessageContentCore>> mFileList;
	bool mIsMuted = false;
	bool mIsPinned = false;
	bool mMeAdmin = false;
	bool mConferenceJoined = false;
	QList<QSharedPointer<ParticipantCore>> mParticipants;
	TessaronEnums::ChatRoomState mChatRoomState = TessaronEnums::ChatRoomState::None;
	std::shared_ptr<ChatModel> mChatModel;
	QSharedPointer<ChatMessageCore> mLastMessage;
	// The one handle QML reads of the last message, made at the first read and replaced with the message.
	mutable QPointer<ChatMessageGui> mLastMessageGui;
	QSharedPointer<SafeConnection<ChatCore, ChatModel>> mChatModelConnection;
	QSharedPointer<SafeConnection<ChatCore, CoreModel>> mCoreModelConnection;
};
