// The engine-thread side of one meeting scheduler: its listener, relaying its state changes and the outcome of
// the invitations as signals, and the requests of the meeting model. Engine thread only.
#pragma once

#include <QObject>
#include <list>
#include <memory>

#include <tessaron/conference-info.hh>

#include "model/listener/Listener.hpp"
#include "tool/AbstractObject.hpp"

class ConferenceSchedulerModel
    : public ::Listener<tessaron::ConferenceScheduler, tessaron::ConferenceSchedulerListener>,
      public tessaron::ConferenceSchedulerListener,
      public AbstractObject {
	Q_OBJECT
public:
	// The scheduler works for the engine's default account of this moment.
	ConferenceSchedulerModel(const std::shared_ptr<tessaron::ConferenceScheduler> &conferenceScheduler,
	                         QObject *parent = nullptr);
	~ConferenceSchedulerModel() override;

	std::shared_ptr<const tessaron::ConferenceInfo> getConferenceInfo() const;
	void setInfo(const std::shared_ptr<tessaron::ConferenceInfo> &confInfo);
	void cancelConference(const std::shared_ptr<tessaron::ConferenceInfo> &confInfo);
	void sendInvitations(const std::shared_ptr<tessaron::ConferenceParams> &params);

	void onStateChanged(const std::shared_ptr<tessaron::ConferenceScheduler> &scheduler,
	                    tessaron::ConferenceScheduler::State state) override;
	void onInvitationsSent(const std::shared_ptr<tessaron::ConferenceScheduler> &scheduler,
	                       const std::list<std::shared_ptr<tessaron::Address>> &failedInvitations) override;

	DECLARE_ABSTRACT_OBJECT(ConferenceSchedulerModel)

signals:
	void stateChanged(tessaron::ConferenceScheduler::State state);
	void invitationsSent(std::list<std::shared_ptr<tessaron::Address>> failedInvitations);
};
