// ToolModel: conferences and group calls.
#include "ToolModel.hpp"

#include <QDebug>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/call-params.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/core.hh>

#include "model/setting/SettingsModel.hpp"
#include "tool/Utils.hpp"

std::shared_ptr<tessaron::Conference> ToolModel::createConference(const QString &subject, QString *message) {
	auto core = getCore();
	if (!core) return nullptr;
	auto params = core->createConferenceParams(nullptr);
	params->enableVideo(true);
	const auto account = core->getDefaultAccount();
	if (!account) {
		qWarning().noquote() << sLog().arg(QStringLiteral("No default account found, can't create group call"));
		if (message) *message = tr("group_call_error_no_account");
		return nullptr;
	}
	params->setAccount(account);
	params->setSubject(Utils::appStringToCoreString(subject));
	const auto settings = SettingsModel::getInstance();
	const bool endToEnd = settings && settings->getCreateEndToEndEncryptedMeetingsAndGroupCalls();
	params->setSecurityLevel(endToEnd ? tessaron::Conference::SecurityLevel::EndToEnd
	                                  : tessaron::Conference::SecurityLevel::PointToPoint);
	params->enableChat(true);
	auto conference = core->createConferenceWithParams(params);
	// The engine mixes group calls on this phone only: it refuses every conference of an account that names a
	// meeting server, which the user is told.
	if (!conference && account->getParams()->getAudioVideoConferenceFactoryAddress() && message)
		*message = tr("group_call_error_meeting_server");
	return conference;
}

bool ToolModel::createGroupCall(const QString &subject, const QStringList &participantAddresses, QString *message) {
	auto conference = createConference(subject, message);
	if (!conference) {
		qWarning().noquote() << sLog().arg(QStringLiteral("Could not create group call"));
		if (message && message->isEmpty()) *message = tr("group_call_error_creation");
		return false;
	}
	auto params = getCore()->createCallParams(nullptr);
	params->enableVideo(true);
	params->setVideoDirection(tessaron::MediaDirection::RecvOnly);
	std::list<std::shared_ptr<tessaron::Address>> addresses;
	for (const auto &text : participantAddresses)
		if (auto address = interpretUrl(text)) addresses.push_back(address);
	if (conference->inviteParticipants(addresses, params) != 0) {
		qWarning().noquote() << sLog().arg(QStringLiteral("Failed to invite participants into group call"));
		if (message) *message = tr("group_call_error_participants_invite");
	}
	return true;
}

std::shared_ptr<tessaron::ConferenceInfo>
ToolModel::findStoredMeeting(const std::shared_ptr<const tessaron::ConferenceInfo> &invitation) {
	auto core = getCore();
	if (!core || !invitation) return nullptr;
	const std::string uid = invitation->getIcsUid();
	if (uid.empty()) return tessaron::meetings::findConferenceInformationFromUri(core, invitation->getUri());
	// Not by address: a server may give every meeting of a person the same one (a personal room), and a new
	// invitation would then read as an earlier, perhaps cancelled, meeting.
	for (const auto &stored : tessaron::meetings::getConferenceInformationList(core))
		if (stored->getIcsUid() == uid && stored->getIcsSequence() >= invitation->getIcsSequence()) return stored;
	return nullptr;
}
