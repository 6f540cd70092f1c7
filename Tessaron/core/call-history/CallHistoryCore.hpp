// One entry of the call history as QML sees it: the peer's name (following the user's contacts), address, date,
// duration, status and direction of one engine call log, or for a meeting its address, subject and conversation,
// and its removal from the engine. Built in the engine thread, lives in the GUI thread.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <memory>

#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/thread/SafeConnection.hpp"

class CallHistoryModel;
class ConferenceInfoCore;
class ConferenceInfoGui;
class CoreModel;
namespace tessaron {
class CallLog;
class Friend;
} // namespace tessaron

class CallHistoryCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/conference/ConferenceInfoGui.hpp")
	Q_PROPERTY(QString displayName READ getDisplayName WRITE setDisplayName NOTIFY displayNameChanged)
	Q_PROPERTY(QString remoteAddress MEMBER mRemoteAddress CONSTANT)
	// The peer's address belongs to a contact: views ask the engine for the contact's picture and trust only then.
	Q_PROPERTY(bool hasContact MEMBER mHasContact NOTIFY friendUpdated)
	Q_PROPERTY(bool isOutgoing MEMBER mIsOutgoing CONSTANT)
	Q_PROPERTY(bool isConference MEMBER mIsConference CONSTANT)
	Q_PROPERTY(bool hasChat MEMBER mHasChat CONSTANT)
	Q_PROPERTY(ConferenceInfoGui *conferenceInfo READ getConferenceInfoGui CONSTANT)
	Q_PROPERTY(QDateTime date MEMBER mDate CONSTANT)
	Q_PROPERTY(TessaronEnums::CallStatus status MEMBER mStatus CONSTANT)
	Q_PROPERTY(int duration READ getDuration CONSTANT)

public:
	// Engine thread: the entry joined to its engine side and to the contacts, moved to the GUI thread.
	static QSharedPointer<CallHistoryCore> create(const std::shared_ptr<tessaron::CallLog> &callLog);
	explicit CallHistoryCore(const std::shared_ptr<tessaron::CallLog> &callLog);
	~CallHistoryCore() override;
	void setSelf(QSharedPointer<CallHistoryCore> me);

	std::shared_ptr<CallHistoryModel> getModel() const;
	QString getDisplayName() const;
	void setDisplayName(const QString &name);
	QString getRemoteAddress() const;
	QString getCallId() const;
	int getDuration() const;
	// The meeting of the entry, a new handle on each read; null for a plain call.
	ConferenceInfoGui *getConferenceInfoGui() const;
	// Deletes the call log from the engine's history; removed() follows.
	Q_INVOKABLE void remove();

	DECLARE_ABSTRACT_OBJECT(CallHistoryCore)

signals:
	void durationChanged(int duration);
	void durationStringChanged(QString duration);
	void displayNameChanged();
	// The entry took a contact (and its name) or lost it.
	void friendUpdated();
	// The engine has deleted the call log; emitted in the engine thread.
	void removed();

private:
	// Engine thread: a contact created or saved whose addresses hold the peer's names the entry.
	void onFriendChanged(const std::shared_ptr<tessaron::Friend> &contact);
	// Engine thread: the entry's contact, or a contact of the peer's address, was removed.
	void onRemoved(const std::shared_ptr<tessaron::Friend> &contact);

	QString mRemoteAddress;
	QString mDisplayName;
	QDateTime mDate;
	bool mIsOutgoing = false;
	bool mIsConference = false;
	TessaronEnums::CallStatus mStatus = TessaronEnums::CallStatus::Success;
	QString mCallId;
	int mDuration = 0;
	QSharedPointer<ConferenceInfoCore> mConferenceInfo;
	bool mHasChat = false;
	bool mHasContact = false;
	std::shared_ptr<CallHistoryModel> mCallHistoryModel;
	QSharedPointer<SafeConnection<CallHistoryCore, CallHistoryModel>> mHistoryModelConnection;
	QSharedPointer<SafeConnection<CallHistoryCore, CoreModel>> mCoreModelConnection;
};
