/*
 * Wraps one engine scheduler, held as mMonitor by the listener base, and ties it to an account
 * when constructed. Requests go straight to the scheduler and do nothing when there is none; their
 * outcome comes back later through the two callbacks, which re-emit it as signals. Construction,
 * destruction and the requests that change a meeting check that they run in the engine thread.
 */
#include "ConferenceSchedulerModel.hpp"

#include <tessaron/core.hh>

#include "model/core/CoreModel.hpp"

ConferenceSchedulerModel::ConferenceSchedulerModel(
    const std::shared_ptr<tessaron::ConferenceScheduler> &conferenceScheduler, QObject *parent) :
    ::Listener<tessaron::ConferenceScheduler, tessaron::ConferenceSchedulerListener>(conferenceScheduler, parent) {
	mustBeInTessaronThread(getClassName());
	auto core = CoreModel::getInstance()->getCore();
	// The default account is read once, here, so a later change of default does not move this
	// scheduler to another account. Before CoreModel::start() has created the core there is no
	// account to set.
	if (mMonitor && core) mMonitor->setAccount(core->getDefaultAccount());
}

ConferenceSchedulerModel::~ConferenceSchedulerModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
}

std::shared_ptr<const tessaron::ConferenceInfo> ConferenceSchedulerModel::getConferenceInfo() const {
	return mMonitor ? mMonitor->getInfo() : nullptr;
}

void ConferenceSchedulerModel::setInfo(const std::shared_ptr<tessaron::ConferenceInfo> &confInfo) {
	mustBeInTessaronThread(log().arg(QStringLiteral("void ConferenceSchedulerModel::setInfo()")));
	if (mMonitor) mMonitor->setInfo(confInfo);
}

void ConferenceSchedulerModel::cancelConference(const std::shared_ptr<tessaron::ConferenceInfo> &confInfo) {
	mustBeInTessaronThread(log().arg(QStringLiteral("void ConferenceSchedulerModel::cancelConference()")));
	if (mMonitor) mMonitor->cancelConference(confInfo);
}

void ConferenceSchedulerModel::sendInvitations(const std::shared_ptr<tessaron::ConferenceParams> &params) {
	if (mMonitor) mMonitor->sendInvitations(params);
}

void ConferenceSchedulerModel::onStateChanged(const std::shared_ptr<tessaron::ConferenceScheduler> &,
                                              tessaron::ConferenceScheduler::State state) {
	emit stateChanged(state);
}

void ConferenceSchedulerModel::onInvitationsSent(const std::shared_ptr<tessaron::ConferenceScheduler> &,
                                                 const std::list<std::shared_ptr<tessaron::Address>> &failed) {
	emit invitationsSent(failed);
}
