// The engine-thread side of one meeting record: reads and writes its values (each write told as a signal),
// joins it to a scheduler model that creates, updates or cancels it on the server, sends the invitations by
// chat when the scheduler is ready, and deletes the record. Owned by the meeting's ConferenceInfoCore. Engine
// thread only.
#pragma once

#include <QDateTime>
#include <QObject>
#include <list>
#include <memory>

#include <tessaron/conference-info.hh>

#include "tool/AbstractObject.hpp"

class AccountModel;
class ConferenceSchedulerModel;

class ConferenceInfoModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	ConferenceInfoModel(const std::shared_ptr<tessaron::ConferenceInfo> &conferenceInfo, QObject *parent = nullptr);
	~ConferenceInfoModel() override;

	std::shared_ptr<tessaron::ConferenceInfo> getConferenceInfo() const;
	std::shared_ptr<ConferenceSchedulerModel> getConferenceScheduler() const;
	// Joins a scheduler model; null abandons the scheduling and deletes the record.
	void setConferenceScheduler(const std::shared_ptr<ConferenceSchedulerModel> &model);

	QDateTime getDateTime() const;
	// An invalid date and time writes "no start".
	void setDateTime(const QDateTime &date);
	int getDuration() const;
	void setDuration(int duration);
	QString getSubject() const;
	void setSubject(const QString &subject);
	QString getDescription() const;
	void setDescription(const QString &description);
	QString getOrganizerName() const;
	QString getOrganizerAddress() const;
	// Written only when the text is an address.
	void setOrganizer(const QString &organizerAddress);
	std::list<std::shared_ptr<tessaron::ParticipantInfo>> getParticipantInfos() const;
	void setParticipantInfos(const std::list<std::shared_ptr<tessaron::ParticipantInfo>> &participantInfos);
	tessaron::ConferenceInfo::State getState() const;
	void enableInvite(bool enable);

	// Follows the meeting of this record's address as the account keeps it: each change of the account's
	// meetings (an update or a cancellation received, or made here from another object) tells its state by
	// storedStateChanged.
	void followStoredMeeting(const std::shared_ptr<tessaron::Account> &account);

	void updateConferenceInfo();
	void cancelConference();
	void deleteConferenceInfo();

	DECLARE_ABSTRACT_OBJECT(ConferenceInfoModel)

signals:
	void dateTimeChanged(QDateTime date);
	void durationChanged(int duration);
	void organizerChanged(QString organizer);
	void subjectChanged(QString subject);
	void descriptionChanged(QString description);
	void participantsChanged();
	void conferenceInfoDeleted();
	void conferenceInfoCanceled();
	void schedulerStateChanged(tessaron::ConferenceScheduler::State state);
	void invitationsSent(std::list<std::shared_ptr<tessaron::Address>> failedInvitations);
	void inviteEnabledChanged(bool enable);
	void storedStateChanged(tessaron::ConferenceInfo::State state);

private:
	void onSchedulerStateChanged(tessaron::ConferenceScheduler::State state);

	std::shared_ptr<tessaron::ConferenceInfo> mConferenceInfo;
	std::shared_ptr<ConferenceSchedulerModel> mConferenceSchedulerModel;
	std::shared_ptr<AccountModel> mAccountModel;
	bool mInviteEnabled = true;
};
