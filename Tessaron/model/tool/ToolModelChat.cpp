// ToolModel: finding and creating conversations.
#include "ToolModel.hpp"

#include <QDebug>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/call-log.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/core.hh>

#include "model/call/CallModel.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "tool/Utils.hpp"

namespace {
// Writes the search and its outcome as two log lines. The pattern in log is filled twice, which
// works because arg() returns a new string and leaves the pattern's placeholder in place. A null
// found is a normal outcome here and gives the "Did not find" line.
void logLookUp(const QString &log,
               const std::shared_ptr<const tessaron::Address> &localAddress,
               const std::shared_ptr<const tessaron::Address> &remoteAddress,
               const std::shared_ptr<tessaron::ChatRoom> &found) {
	qInfo().noquote() << log.arg(QStringLiteral("Looking for chat with local address")) << Utils::uriOnly(localAddress)
	                  << "and participant" << Utils::uriOnly(remoteAddress);
	qInfo().noquote() << log.arg(found ? QStringLiteral("Found existing chat")
	                                   : QStringLiteral("Did not find existing chat"));
}
} // namespace

// Builds the parameters of a one-to-one conversation, for the look-up and creation methods alike,
// so that a search asks for the same kind of room that a creation would make. With a call, the
// core, local address and account come from that call; without one, from the application. The
// result is null without a core, an account or chat parameters, and when the account's mandatory
// encryption rules the remote address out, so callers that create a room test it first.
std::shared_ptr<tessaron::ConferenceParams>
ToolModel::getChatRoomParams(const std::shared_ptr<tessaron::Call> &call,
                             const std::shared_ptr<const tessaron::Address> &remoteAddress) {
	auto core = call ? call->getCore() : getCore();
	if (!core) return nullptr;
	const auto localAddress = call ? call->getCallLog()->getLocalAddress() : nullptr;
	// An address given by the caller wins; the call's remote address only fills in when there is
	// none.
	std::shared_ptr<const tessaron::Address> remote = remoteAddress;
	if (!remote && call) remote = call->getRemoteAddress()->clone();

	auto account = findAccount(localAddress);
	// The default account steps in when no account is found for the local address, which is null
	// outside a call.
	if (!account) account = core->getDefaultAccount();
	if (!account) {
		qWarning().noquote() << sLog().arg(QStringLiteral("failed to get account, return"));
		return nullptr;
	}
	auto params = core->createConferenceParams(nullptr);
	params->enableChat(true);
	params->enableGroup(false);
	params->setSubject("Dummy subject");
	params->setAccount(account);
	params->enableAudio(false);
	params->enableVideo(false);
	// Asked for after enableChat(true) above. The backend chosen further down is written through
	// this object, so the build ends without it.
	const auto chatParams = params->getChatParams();
	if (!chatParams) {
		qWarning().noquote() << sLog().arg(QStringLiteral("failed to get chat params from conference params, return"));
		return nullptr;
	}
	chatParams->deactivateEphemeral();

	const auto accountParams = account->getParams();
	// True only when the remote domain equals both the default domain of the settings and the
	// account's own. With "example.org" in both and a remote at "other.org" it stays false, as it
	// does without a remote address or settings. Only the mandatory encryption branch reads it.
	bool domainMatches = false;
	if (remote) {
		const QString remoteDomain = Utils::coreStringToAppString(remote->getDomain());
		auto settings = SettingsModel::getInstance();
		domainMatches = settings && settings->getDefaultDomain() == remoteDomain &&
		                accountParams->getDomain() == remote->getDomain();
	}
	bool endToEnd = false;
	// Three outcomes: mandatory encryption with a matching domain gives an encrypted room, and
	// with another domain no room at all; without the obligation, encryption is used when
	// available and the room is otherwise a plain one. The domain plays no part in the last two
	// cases.
	if (accountParams->getInstantMessagingEncryptionMandatory()) {
		if (!domainMatches) {
			qDebug().noquote() << sLog().arg(
			    QStringLiteral("Account is in secure mode, can't chat with SIP address of different domain"));
			return nullptr;
		}
		qDebug().noquote() << sLog().arg(
		    QStringLiteral("Account is in secure mode & domain matches, requesting E2E encryption"));
		endToEnd = true;
	} else if (isEndToEndEncryptedChatAvailable()) {
		qDebug().noquote() << sLog().arg(
		    QStringLiteral("Account is in interop mode but VESK is available, requesting E2E encryption"));
		endToEnd = true;
	} else {
		qDebug().noquote() << sLog().arg(
		    QStringLiteral("Account is in interop mode and VESK is not available, disabling E2E encryption"));
	}
	// Backend and security level are set from the same flag and must stay paired: ServerBased with
	// EndToEnd, Basic with None.
	chatParams->setBackend(endToEnd ? tessaron::ChatRoom::Backend::ServerBased : tessaron::ChatRoom::Backend::Basic);
	params->setSecurityLevel(endToEnd ? tessaron::Conference::SecurityLevel::EndToEnd
	                                  : tessaron::Conference::SecurityLevel::None);
	return params;
}

// Needs all three at once: the core's switch, and on the default account both a server URL and a
// conference factory URI. One empty string is enough for false.
bool ToolModel::isEndToEndEncryptedChatAvailable() {
	auto core = getCore();
	if (!core || !core->veskX3DhEnabled()) return false;
	const auto defaultAccount = core->getDefaultAccount();
	if (!defaultAccount) return false;
	const auto params = defaultAccount->getParams();
	return !params->getVeskServerUrl().empty() && !params->getConferenceFactoryUri().empty();
}

std::shared_ptr<tessaron::ChatRoom>
ToolModel::lookupChatForAddress(const std::shared_ptr<const tessaron::Address> &remoteAddress) {
	auto core = getCore();
	// A missing core ends up as a missing account, so the next test covers both.
	const auto defaultAccount = core ? core->getDefaultAccount() : nullptr;
	if (!defaultAccount || !remoteAddress) return nullptr;
	// clean() alters the address it is called on, so it runs on a clone and the account's identity
	// address keeps its parts.
	auto localAddress = defaultAccount->getParams()->getIdentityAddress()->clone();
	localAddress->clean();
	const auto params = getChatRoomParams(nullptr, remoteAddress);
	// The caller's address may be a contact's: the search cleans a copy.
	auto participant = remoteAddress->clone();
	participant->clean();
	auto chatRoom = core->searchChatRoom(params, localAddress, nullptr, {participant});
	logLookUp(sLog(), localAddress, participant, chatRoom);
	return chatRoom;
}

std::shared_ptr<tessaron::ChatRoom>
ToolModel::createChatForAddress(const std::shared_ptr<const tessaron::Address> &remoteAddress) {
	auto core = getCore();
	if (!core || !remoteAddress) return nullptr;
	const auto params = getChatRoomParams(nullptr, remoteAddress);
	// Null also stands for a refusal, such as a remote domain that mandatory encryption does not
	// allow, so no room is requested then.
	if (!params) {
		qWarning().noquote() << sLog().arg(QStringLiteral("failed to create chatroom params for address"))
		                     << Utils::uriOnly(remoteAddress);
		return nullptr;
	}
	auto chatRoom = core->createChatRoom(params, {remoteAddress->clone()});
	// Stores whatever the core returned, null included, so a failed creation does not leave an
	// earlier room in this member.
	CoreModel::getInstance()->mChatRoomBeingCreated = chatRoom;
	return chatRoom;
}

std::shared_ptr<tessaron::ChatRoom> ToolModel::lookupCurrentCallChat(const std::shared_ptr<CallModel> &callModel) {
	// A conference's conversation would be the conference's own; the engine's conferences carry none.
	if (!callModel || callModel->getConference()) return nullptr;
	const auto call = callModel->getMonitor();
	auto core = call->getCore();
	const auto params = getChatRoomParams(call, nullptr);
	const auto localAddress = call->getCallLog()->getLocalAddress();
	auto participant = call->getRemoteAddress()->clone();
	// Both addresses go into the search as the call gives them, without the clean() that
	// lookupChatForAddress() applies. Without a core the result is null and the log still reports
	// the search as not found.
	auto chatRoom = core ? core->searchChatRoom(params, localAddress, nullptr, {participant}) : nullptr;
	logLookUp(sLog(), localAddress, participant, chatRoom);
	return chatRoom;
}

std::shared_ptr<tessaron::ChatRoom> ToolModel::createCurrentCallChat(const std::shared_ptr<CallModel> &callModel) {
	// A null model, call or core each carries through to the single test of core below.
	const auto call = callModel ? callModel->getMonitor() : nullptr;
	auto core = call ? call->getCore() : nullptr;
	if (!core) return nullptr;
	const auto remoteAddress = call->getRemoteAddress();
	const auto params = getChatRoomParams(call, nullptr);
	if (!params) {
		qWarning().noquote() << sLog().arg(QStringLiteral("failed to create chatroom params for call with"))
		                     << Utils::uriOnly(remoteAddress);
		return nullptr;
	}
	return core->createChatRoom(params, {remoteAddress->clone()});
}

// Group rooms do not go through getChatRoomParams(): they are end-to-end encrypted and
// server-based whatever the account's encryption mode, and the subject is the caller's.
std::shared_ptr<tessaron::ChatRoom>
ToolModel::createGroupChatRoom(const QString &subject,
                               const std::list<std::shared_ptr<tessaron::Address>> &participants) {
	auto core = getCore();
	if (!core) return nullptr;
	auto params = core->createConferenceParams(nullptr);
	params->enableChat(true);
	params->enableGroup(true);
	params->setSubject(Utils::appStringToCoreString(subject));
	params->setAccount(core->getDefaultAccount());
	params->setSecurityLevel(tessaron::Conference::SecurityLevel::EndToEnd);
	const auto chatParams = params->getChatParams();
	if (!chatParams) {
		qWarning().noquote() << sLog().arg(QStringLiteral("failed to get chat params from conference params, return"));
		return nullptr;
	}
	chatParams->deactivateEphemeral();
	chatParams->setBackend(tessaron::ChatRoom::Backend::ServerBased);
	auto chatRoom = core->createChatRoom(params, participants);
	// A failure is logged but not returned early, so the null also reaches mChatRoomBeingCreated
	// and the caller.
	if (!chatRoom) qWarning().noquote() << QStringLiteral("[ToolModel] Failed to create group chat");
	CoreModel::getInstance()->mChatRoomBeingCreated = chatRoom;
	return chatRoom;
}

// ---- message previews

QString ToolModel::getMessageFromMessage(const std::shared_ptr<tessaron::ChatMessage> &message) {
	// Tested before the contents are touched, so a retracted message shows a label that depends on
	// its direction and nothing of what it held.
	if (message->isRetracted())
		return message->isOutgoing() ? tr("conversation_message_content_deleted_by_us_label")
		                             : tr("conversation_message_content_deleted_label");
	return getMessageFromContent(message->getContents());
}

// The first text, voice recording, readable invitation or multipart content decides the preview
// and drops file names gathered before it. Only files accumulate: "a.png" and "b.pdf" give "a.png,
// b.pdf", but a following text "hi" gives just "hi". An empty list gives an empty string.
QString ToolModel::getMessageFromContent(const std::list<std::shared_ptr<tessaron::Content>> &contents) {
	mustBeInTessaronThread(sLog().arg(Q_FUNC_INFO));
	QString text;
	for (const auto &content : contents) {
		if (content->isText()) return Utils::coreStringToAppString(content->getUtf8Text());
		// Stands before the file test, so a recording that also counts as a file shows its
		// duration and not its name.
		if (content->isVoiceRecording())
			return tr("voice_recording_duration").arg(Utils::formatDuration(content->getFileDuration()));
		if (content->isFile() || content->isFileTransfer() || content->isFileEncrypted()) {
			if (!text.isEmpty()) text += QStringLiteral(", ");
			text += Utils::coreStringToAppString(content->getName());
		} else if (content->isIcalendar()) {
			// A calendar content that cannot be read is passed over and the loop goes on.
			if (const auto info = tessaron::ConferenceInfo::createFromIcalendarContent(content))
				return getInvitationSummary(TessaronEnums::fromTessaron(info->getState()));
		} else if (content->isMultipart()) {
			// The nested preview is final even when empty; contents after the multipart one are
			// not read.
			return getMessageFromContent(content->getParts());
		}
	}
	return text;
}

QString ToolModel::getInvitationSummary(TessaronEnums::ConferenceInfoState state) {
	// New, and a value without a case of its own, ends in the general label below the switch.
	switch (state) {
		case TessaronEnums::ConferenceInfoState::Updated:
			return tr("conference_invitation_updated");
		case TessaronEnums::ConferenceInfoState::Cancelled:
			return tr("conference_invitation_cancelled");
		case TessaronEnums::ConferenceInfoState::New:
			break;
	}
	return tr("conference_invitation");
}

// Searches depth first and returns the first invitation that can be read. Unlike the preview, it
// does not stop at a text or at a multipart content: when the parts hold no invitation, the next
// content is tried. Null means none was found at any depth.
std::shared_ptr<tessaron::ConferenceInfo>
ToolModel::findConferenceInvitation(const std::list<std::shared_ptr<tessaron::Content>> &contents) {
	for (const auto &content : contents) {
		if (content->isIcalendar()) {
			if (auto info = tessaron::ConferenceInfo::createFromIcalendarContent(content)) return info;
		} else if (content->isMultipart()) {
			if (auto info = findConferenceInvitation(content->getParts())) return info;
		}
	}
	return nullptr;
}
