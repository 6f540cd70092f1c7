// One chat message as the interface shows it: text, sender, peer and time, whether it is outgoing, a reply, a
// forward, retracted, edited or ephemeral, the kinds of content it carries, its delivery state overall and per
// participant, and its reactions with the summaries the delivery and reaction panels show. Built from the
// engine message in the engine thread, then lives in the GUI thread; its ChatMessageModel carries its requests
// and brings the engine's changes.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QVariant>
#include <memory>

#include "ImdnStatus.hpp"
#include "Reaction.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/thread/SafeConnection.hpp"

class ChatMessageContentCore;
class ChatMessageContentGui;
class ChatMessageModel;
namespace tessaron {
class ChatMessage;
class Content;
} // namespace tessaron

class ChatMessageCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/chat/message/content/ChatMessageContentGui.hpp")
	Q_PROPERTY(QDateTime timestamp READ getTimestamp CONSTANT)
	Q_PROPERTY(QString text READ getText WRITE setText NOTIFY textChanged)
	Q_PROPERTY(QString utf8Text MEMBER mUtf8Text CONSTANT)
	Q_PROPERTY(bool hasTextContent MEMBER mHasTextContent CONSTANT)
	Q_PROPERTY(QString peerAddress READ getPeerAddress CONSTANT)
	Q_PROPERTY(QString fromAddress READ getFromAddress CONSTANT)
	Q_PROPERTY(QString toAddress READ getToAddress CONSTANT)
	Q_PROPERTY(QString peerName READ getPeerName CONSTANT)
	Q_PROPERTY(QString fromName READ getFromName CONSTANT)
	Q_PROPERTY(QString totalReactionsLabel READ getTotalReactionsLabel CONSTANT)
	Q_PROPERTY(TessaronEnums::ChatMessageState messageState READ getMessageState WRITE setMessageState NOTIFY
	               messageStateChanged)
	Q_PROPERTY(bool isRemoteMessage READ isRemoteMessage CONSTANT)
	Q_PROPERTY(bool isFromChatGroup READ isFromChatGroup CONSTANT)
	Q_PROPERTY(bool isEphemeral READ isEphemeral CONSTANT)
	Q_PROPERTY(
	    int ephemeralDuration READ getEphemeralDuration WRITE setEphemeralDuration NOTIFY ephemeralDurationChanged)
	Q_PROPERTY(bool isRead READ isRead WRITE setIsRead NOTIFY isReadChanged)
	Q_PROPERTY(QString ownReaction READ getOwnReaction WRITE setOwnReaction NOTIFY messageReactionChanged)
	Q_PROPERTY(QStringList imdnStatusListAsString READ getImdnStatusListLabels NOTIFY imdnStatusListChanged)
	Q_PROPERTY(QList<ImdnStatus> imdnStatusList READ getImdnStatusList NOTIFY imdnStatusListChanged)
	Q_PROPERTY(QVariantList imdnStatusAsSingletons READ getImdnStatusAsSingletons NOTIFY imdnStatusListChanged)
	Q_PROPERTY(QList<Reaction> reactions READ getReactions WRITE setReactions NOTIFY messageReactionChanged)
	Q_PROPERTY(QList<QVariant> reactionsSingleton READ getReactionsSingleton NOTIFY singletonReactionMapChanged)
	Q_PROPERTY(
	    QStringList reactionsSingletonAsStrings READ getReactionsSingletonAsStrings NOTIFY singletonReactionMapChanged)
	Q_PROPERTY(bool isForward MEMBER mIsForward CONSTANT)
	Q_PROPERTY(bool isReply MEMBER mIsReply CONSTANT)
	Q_PROPERTY(QString replyText MEMBER mReplyText CONSTANT)
	Q_PROPERTY(QString replyMessageId MEMBER mReplyMessageId CONSTANT)
	Q_PROPERTY(QString repliedToName MEMBER mRepliedToName CONSTANT)
	Q_PROPERTY(bool hasFileContent READ hasFileContent CONSTANT)
	Q_PROPERTY(bool isVoiceRecording MEMBER mIsVoiceRecording CONSTANT)
	Q_PROPERTY(bool isCalendarInvite MEMBER mIsCalendarInvite CONSTANT)
	Q_PROPERTY(bool isOutgoing MEMBER mIsOutgoing CONSTANT)
	Q_PROPERTY(bool isRetractable READ isRetractable NOTIFY changeableChanged)
	Q_PROPERTY(bool isRetracted READ isRetracted NOTIFY isRetractedChanged)
	Q_PROPERTY(bool isEditable READ isEditable NOTIFY changeableChanged)
	Q_PROPERTY(bool isEdited READ isEdited NOTIFY edited)

public:
	// Engine thread: the core of the message, joined to its model, moved to the GUI thread.
	static QSharedPointer<ChatMessageCore> create(const std::shared_ptr<tessaron::ChatMessage> &chatmessage);
	explicit ChatMessageCore(const std::shared_ptr<tessaron::ChatMessage> &chatmessage);
	~ChatMessageCore() override;
	void setSelf(QSharedPointer<ChatMessageCore> me);

	// Engine thread: the delivery states per participant, displayed first, then received, sent, in error.
	static QList<ImdnStatus> computeDeliveryStatus(const std::shared_ptr<tessaron::ChatMessage> &message);

	QDateTime getTimestamp() const;
	QString getText() const;
	void setText(QString text);
	QString getPeerAddress() const;
	QString getFromAddress() const;
	QString getToAddress() const;
	QString getPeerName() const;
	QString getFromName() const;
	QString getTotalReactionsLabel() const;
	QString getMessageId() const;
	TessaronEnums::ChatMessageState getMessageState() const;
	void setMessageState(TessaronEnums::ChatMessageState state);
	bool isRemoteMessage() const;
	bool isFromChatGroup() const;
	bool isEphemeral() const;
	int getEphemeralDuration() const;
	void setEphemeralDuration(int duration);
	bool isRead() const;
	void setIsRead(bool read);
	QString getOwnReaction() const;
	void setOwnReaction(const QString &reaction);
	QList<Reaction> getReactions() const;
	void setReactions(const QList<Reaction> &reactions);
	// Every reaction of that address goes.
	void removeReaction(const QString &address);
	QList<QVariant> getReactionsSingleton() const;
	// "Reactions <total>", then "<emoji> <count>" for each emoji.
	QStringList getReactionsSingletonAsStrings() const;
	QList<ImdnStatus> getImdnStatusList() const;
	void setImdnStatusList(QList<ImdnStatus> status);
	// The counts per state, read, received, sent and error always first.
	QVariantList getImdnStatusAsSingletons() const;
	QStringList getImdnStatusListLabels() const;
	bool hasFileContent() const;
	bool isRetracted() const;
	void setRetracted();
	// Whether the user may still take the message back and edit it: the engine allows neither before the message
	// is sent, nor after it is taken back.
	bool isRetractable() const;
	bool isEditable() const;
	void setChangeable(bool retractable, bool editable);
	bool isEdited() const;
	std::shared_ptr<ChatMessageModel> getModel() const;
	// One object per content, in the engine's order.
	QList<QSharedPointer<ChatMessageContentCore>> getChatMessageContentList() const;
	// A new handle on the voice recording (on no content when the message has none).
	Q_INVOKABLE ChatMessageContentGui *getVoiceRecordingContent() const;

	DECLARE_ABSTRACT_OBJECT(ChatMessageCore)

public slots:
	// The reaction summary built again from the reactions.
	void resetReactionsSingleton();

signals:
	void textChanged(QString text);
	void utf8TextChanged(QString text);
	void isReadChanged(bool read);
	void isRemoteMessageChanged(bool isRemote);
	void messageStateChanged();
	void imdnStatusListChanged();
	void messageReactionChanged();
	void singletonReactionMapChanged();
	void ephemeralDurationChanged(int duration);
	void isRetractedChanged();
	void changeableChanged();
	void edited();
	void lDelete();
	void deleted();
	void lRetract();
	void lMarkAsRead();
	void readChanged();
	void lSendReaction(QString reaction);
	void lRemoveReaction();
	void lSend();

private:
	// Engine thread: the position of the content object of this engine content; -1 when none.
	int indexOfContent(const std::shared_ptr<tessaron::Content> &content) const;
	void addToReactionSummary(const QString &body);
	void removeOneReactionFromSingletonMap(const QString &body);

	QString mText;
	QString mUtf8Text;
	bool mHasTextContent = false;
	QString mPeerAddress;
	QString mFromAddress;
	QString mToAddress;
	QString mFromName;
	QString mPeerName;
	QString mMessageId;
	QString mOwnReaction;
	QList<Reaction> mReactions;
	QList<ImdnStatus> mImdnStatusList;
	QList<QVariant> mReactionsSingletonMap;
	QDateTime mTimestamp;
	bool mIsRemoteMessage = false;
	bool mIsFromChatGroup = false;
	bool mIsRead = false;
	bool mIsForward = false;
	bool mIsReply = false;
	QString mReplyText;
	QString mReplyMessageId;
	QString mRepliedToName;
	bool mHasFileContent = false;
	bool mIsCalendarInvite = false;
	bool mIsVoiceRecording = false;
	bool mIsEphemeral = false;
	int mEphemeralDuration = 0;
	bool mIsRetractable = false;
	bool mIsRetracted = false;
	bool mIsEditable = false;
	bool mIsEdited = false;
	bool mIsOutgoing = false;
	QString mTotalReactionsLabel;
	TessaronEnums::ChatMessageState mMessageState = TessaronEnums::ChatMessageState::StateIdle;
	// Filled once by the constructor: read from both threads.
	QList<QSharedPointer<ChatMessageContentCore>> mChatMessageContentList;
	QSharedPointer<ChatMessageContentCore> mVoiceRecordingContent;
	std::shared_ptr<ChatMessageModel> mChatMessageModel;
	QSharedPointer<SafeConnection<ChatMessageCore, ChatMessageModel>> mChatMessageModelConnection;
};
