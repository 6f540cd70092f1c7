// One scheduled meeting as the views see and edit it: subject, description, organizer, address, start, end and
// duration, time zone, participants, and the states of the meeting and of its scheduler. Built empty (a meeting
// being planned) or from the engine's record, whose ConferenceInfoModel it then owns; saving creates or updates
// the meeting through the engine's scheduler, which sends the invitations. GUI thread, except the construction
// from a record (engine thread) and the copies that carry values to the engine thread.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QSharedPointer>
#include <QVariantList>
#include <functional>
#include <memory>

#include "core/timezone/TimeZoneModel.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"
#include "tool/thread/SafeConnection.hpp"

class ConferenceInfoModel;
class CoreModel;
namespace tessaron {
class Address;
class ConferenceInfo;
} // namespace tessaron

class ConferenceInfoCore : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(TimeZoneModel *timeZoneModel READ getTimeZoneModel WRITE setTimeZoneModel NOTIFY timeZoneModelChanged)
	Q_PROPERTY(QDateTime dateTime READ getDateTimeSystem WRITE setDateTime NOTIFY dateTimeChanged)
	Q_PROPERTY(QDateTime endDateTime READ getEndDateTime WRITE setEndDateTime NOTIFY endDateTimeChanged)
	Q_PROPERTY(QDateTime dateTimeUtc READ getDateTimeUtc NOTIFY dateTimeChanged)
	Q_PROPERTY(QString startEndDateString READ getStartEndDateString NOTIFY dateTimeChanged)
	Q_PROPERTY(int duration READ getDuration WRITE setDuration NOTIFY durationChanged)
	Q_PROPERTY(
	    QString organizerAddress READ getOrganizerAddress WRITE setOrganizerAddress NOTIFY organizerAddressChanged)
	Q_PROPERTY(QString organizerName READ getOrganizerName WRITE setOrganizerName NOTIFY organizerNameChanged)
	Q_PROPERTY(QString subject READ getSubject WRITE setSubject NOTIFY subjectChanged)
	Q_PROPERTY(QString description READ getDescription WRITE setDescription NOTIFY descriptionChanged)
	Q_PROPERTY(QString uri READ getUri NOTIFY uriChanged)
	Q_PROPERTY(bool haveModel READ getHaveModel NOTIFY haveModelChanged)
	Q_PROPERTY(bool isScheduled READ isScheduled WRITE setIsScheduled NOTIFY isScheduledChanged)
	Q_PROPERTY(bool isEnded READ isEnded WRITE setIsEnded NOTIFY isEndedChanged)
	Q_PROPERTY(bool inviteEnabled READ inviteEnabled WRITE enableInvite NOTIFY inviteEnabledChanged)
	Q_PROPERTY(int participantCount READ getParticipantCount NOTIFY participantsChanged)
	Q_PROPERTY(QVariantList participants READ getParticipants NOTIFY participantsChanged)
	Q_PROPERTY(TessaronEnums::ConferenceInfoState state READ getConferenceInfoState NOTIFY conferenceInfoStateChanged)
	Q_PROPERTY(TessaronEnums::ConferenceSchedulerState schedulerState READ getConferenceSchedulerState NOTIFY
	               conferenceSchedulerStateChanged)
public:
	// A new meeting (null) or the meeting of the engine's record (engine thread); moved to the GUI thread.
	static QSharedPointer<ConferenceInfoCore> create(std::shared_ptr<tessaron::ConferenceInfo> info);
	explicit ConferenceInfoCore(std::shared_ptr<tessaron::ConferenceInfo> info, QObject *parent = nullptr);
	// The values only: no model, no connection, no scheduler state.
	ConferenceInfoCore(const ConferenceInfoCore &other);
	~ConferenceInfoCore() override;

	void reset(const ConferenceInfoCore &other);
	void setSelf(QSharedPointer<ConferenceInfoCore> me);
	std::shared_ptr<ConferenceInfoModel> getModel() const;

	TimeZoneModel *getTimeZoneModel() const;
	void setTimeZoneModel(TimeZoneModel *model);
	QDateTime getDateTimeSystem() const;
	QDateTime getDateTimeUtc() const;
	void setDateTime(const QDateTime &date);
	// Start plus duration.
	QDateTime getEndDateTime() const;
	QDateTime getEndDateTimeUtc() const;
	void setEndDateTime(const QDateTime &date);
	int getDuration() const;
	void setDuration(int duration);
	QString getOrganizerAddress() const;
	void setOrganizerAddress(const QString &address);
	QString getOrganizerName() const;
	void setOrganizerName(const QString &name);
	QString getSubject() const;
	void setSubject(const QString &subject);
	QString getDescription() const;
	void setDescription(const QString &description);
	QString getUri() const;
	void setUri(const QString &uri);
	bool getHaveModel() const;
	void setHaveModel(bool haveModel);
	bool isScheduled() const;
	void setIsScheduled(bool scheduled);
	bool isEnded() const;
	void setIsEnded(bool ended);
	bool computeIsEnded() const;
	bool inviteEnabled() const;
	void enableInvite(bool enable);
	int getParticipantCount() const;
	QVariantList getParticipants() const;
	// Plain replacement, no signal.
	void resetParticipants(const QVariantList &participants);
	TessaronEnums::ConferenceInfoState getConferenceInfoState() const;
	void setConferenceInfoState(TessaronEnums::ConferenceInfoState state);
	TessaronEnums::ConferenceSchedulerState getConferenceSchedulerState() const;
	void setConferenceSchedulerState(TessaronEnums::ConferenceSchedulerState state);

	Q_INVOKABLE void addParticipant(const QString &address);
	Q_INVOKABLE void addParticipants(const QStringList &addresses);
	Q_INVOKABLE void removeParticipant(const QString &address);
	Q_INVOKABLE void removeParticipant(int index);
	Q_INVOKABLE QString getParticipantAddressAt(int index) const;
	Q_INVOKABLE void clearParticipants();
	Q_INVOKABLE void resetParticipants(const QStringList &addresses);
	Q_INVOKABLE int getParticipantIndex(const QString &address) const;
	Q_INVOKABLE QString getStartEndDateString() const;
	Q_INVOKABLE bool isAllDayConf() const;
	Q_INVOKABLE void save();
	Q_INVOKABLE void undo();
	Q_INVOKABLE void exportConferenceToICS() const;

	// Engine thread, on a copy: the values into the model, and back.
	void writeIntoModel(const std::shared_ptr<ConferenceInfoModel> &model);
	void writeFromModel(const std::shared_ptr<ConferenceInfoModel> &model);

	// The text of the calendar file of the meeting (UTF-8, CR LF line ends); display names of the attendees
	// are looked up with lookUpName. Any thread.
	static QByteArray icsText(const ConferenceInfoCore &meeting,
	                          const std::function<QString(const QString &address)> &lookUpName);

	DECLARE_ABSTRACT_OBJECT(ConferenceInfoCore)

public slots:
	virtual void onInvitationsSent(const std::list<std::shared_ptr<tessaron::Address>> &failedInvitations);

signals:
	void dateTimeChanged();
	void endDateTimeChanged();
	void durationChanged();
	void organizerAddressChanged();
	void organizerNameChanged();
	void subjectChanged();
	void descriptionChanged();
	void participantsChanged();
	void uriChanged();
	void haveModelChanged();
	void isScheduledChanged();
	void isEndedChanged();
	void inviteEnabledChanged();
	void conferenceInfoStateChanged();
	void conferenceSchedulerStateChanged();
	void timeZoneModelChanged();
	void saveFailed();
	void dataSaved();
	void invitationsSent();
	void removed(ConferenceInfoCore *core);
	void lCancelCreation();
	void lCancelConferenceInfo();
	void lDeleteConferenceInfo();

private:
	using ModelConnection = SafeConnection<ConferenceInfoCore, ConferenceInfoModel>;
	using CoreConnection = SafeConnection<ConferenceInfoCore, CoreModel>;

	void connectDateRelays();
	// Engine thread: the model and scheduler of a meeting saved for the first time, handed to this core through
	// `creation`.
	void createModel(QSharedPointer<ConferenceInfoCore> copy, QSharedPointer<CoreConnection> creation);

	QWeakPointer<ConferenceInfoCore> mSelf;
	std::shared_ptr<ConferenceInfoModel> mConferenceInfoModel;
	// Set and read in the GUI thread only; the engine thread gets what it needs with each request.
	QSharedPointer<ModelConnection> mConfInfoModelConnection;
	QSharedPointer<CoreConnection> mCoreModelConnection;
	QDateTime mDateTime;
	QDateTime mEndDateTime;
	int mDuration = 60;
	QString mOrganizerAddress;
	QString mOrganizerName;
	QString mSubject;
	QString mDescription;
	QString mUri;
	QVariantList mParticipants;
	QSharedPointer<TimeZoneModel> mTimeZoneModel;
	TessaronEnums::ConferenceSchedulerState mConferenceSchedulerState = TessaronEnums::ConferenceSchedulerState::Idle;
	TessaronEnums::ConferenceInfoState mConferenceInfoState = TessaronEnums::ConferenceInfoState::New;
	bool mHaveModel = false;
	bool mIsScheduled = true;
	bool mIsEnded = false;
	bool mInviteEnabled = true;
};
