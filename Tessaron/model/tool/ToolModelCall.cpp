// ToolModel: placing calls.
#include "ToolModel.hpp"

#include <QDebug>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/call-params.hh>
#include <tessaron/conference-info.hh>
#include <tessaron/core.hh>

#include "model/core/AppNotifications.hpp"
#include "model/core/CoreModel.hpp"
#include "model/setting/SettingsModel.hpp"
#include "tool/SavedMessages.hpp"
#include "tool/Utils.hpp"
#include "tool/path/Paths.hpp"

namespace {
// The call asked for while the default account could not place it: one at a time, the last one asked for, so
// that a user who asks again while waiting never gets two calls.
QMetaObject::Connection gWaitingCall;
int gRegistrationWaitMs = 30000;

// Ends the wait of the waiting call when the account does not register in time. Engine thread.
QTimer *waitLimit() {
	static QPointer<QTimer> timer;
	if (!timer) {
		timer = new QTimer(CoreModel::getInstance().get());
		timer->setSingleShot(true);
		QObject::connect(timer, &QTimer::timeout, []() {
			QObject::disconnect(gWaitingCall);
			qWarning().noquote() << QStringLiteral("[%1] The account did not register in time: the waiting call is "
			                                       "given up")
			                            .arg(ToolModel::gClassName);
			if (auto notifications = CoreModel::getInstance()->getAppNotifications())
				notifications->showInformationPopup(ToolModel::tr("information_popup_call_waiting_timeout_title"),
				                                    ToolModel::tr("information_popup_call_waiting_timeout_message"),
				                                    false);
		});
	}
	return timer;
}

// The address to call, or null with the reason given (and logged).
std::shared_ptr<tessaron::Address> callableAddress(const QString &sipAddress, QString *errorMessage) {
	auto address = ToolModel::interpretUrl(sipAddress);
	if (!address) {
		qCritical().noquote() << QStringLiteral("[%1] The calling address is not an interpretable SIP address: %2")
		                             .arg(ToolModel::gClassName, sipAddress);
		if (errorMessage) *errorMessage = ToolModel::tr("call_error_uninterpretable_sip_address").arg(sipAddress);
		return nullptr;
	}
	if (SavedMessages::isSavedMessages(std::shared_ptr<const tessaron::Address>(address))) {
		qWarning().noquote() << QStringLiteral("[%1] Calls to the saved messages contact are not allowed, aborting")
		                            .arg(ToolModel::gClassName);
		if (errorMessage) *errorMessage = ToolModel::tr("call_error_saved_messages");
		return nullptr;
	}
	return address;
}
} // namespace

void ToolModel::setRegistrationWait(int milliseconds) {
	gRegistrationWaitMs = milliseconds;
}

bool ToolModel::createCall(const QString &sipAddress,
                           const QVariantMap &options,
                           const QString &prepareTransfertAddress,
                           const QHash<QString, QString> &headers,
                           std::optional<tessaron::MediaEncryption> mediaEncryption,
                           QString *errorMessage,
                           bool *waiting) {
	// Any new request replaces the call still waiting, and waits from now on.
	QObject::disconnect(gWaitingCall);
	bool waits = false;
	const bool placed =
	    placeOrWait(sipAddress, options, prepareTransfertAddress, headers, mediaEncryption, errorMessage, &waits);
	if (waits)
		waitLimit()->start(gRegistrationWaitMs);
	else
		waitLimit()->stop();
	if (waiting) *waiting = waits;
	return placed;
}

std::string ToolModel::recordFileFor(const std::shared_ptr<const tessaron::Address> &peer) {
	const QString user = peer ? Utils::coreStringToAppString(peer->getUsername()) : QString();
	const auto settings = SettingsModel::getInstance();
	const QString folder = settings ? settings->getSavedCallsFolder() : Paths::getCapturesDirPath();
	// A recording started within the second of another of the same peer's gets the next number.
	for (int number = 1;; ++number) {
		const QString path = folder + Utils::generateSavedFilename(user, QString(), number) + QStringLiteral(".mkv");
		if (!QFileInfo::exists(path)) return Utils::appStringToCoreString(path);
	}
}

bool ToolModel::placeOrWait(const QString &sipAddress,
                            const QVariantMap &options,
                            const QString &prepareTransfertAddress,
                            const QHash<QString, QString> &headers,
                            std::optional<tessaron::MediaEncryption> mediaEncryption,
                            QString *errorMessage,
                            bool *waiting) {
	*waiting = false;
	auto core = getCore();
	if (!core) return false;
	const auto defaultAccount = core->getDefaultAccount();
	std::shared_ptr<tessaron::Address> address;
	// With a default account an address reads the same before and after its registration: refused at once.
	if (defaultAccount && !(address = callableAddress(sipAddress, errorMessage))) return false;

	if (!defaultAccount || defaultAccount->getState() != tessaron::RegistrationState::Ok) {
		auto coreModel = CoreModel::getInstance();
		gWaitingCall = QObject::connect(
		    coreModel.get(), &CoreModel::accountRegistrationStateChanged, coreModel.get(),
		    [sipAddress, options, prepareTransfertAddress, headers, mediaEncryption]() {
			    // Still within the wait of the first request.
			    bool waits = false;
			    placeOrWait(sipAddress, options, prepareTransfertAddress, headers, mediaEncryption, nullptr, &waits);
			    if (!waits) waitLimit()->stop();
		    },
		    Qt::SingleShotConnection);
		*waiting = true;
		return false;
	}

	if (SettingsModel::dndEnabled(core->getConfig())) {
		if (auto settings = SettingsModel::getInstance()) settings->setCallToneIndicationsEnabled(true);
	}

	auto params = core->createCallParams(nullptr);
	const bool video = options.value(QStringLiteral("localVideoEnabled"), false).toBool();
	params->enableVideo(video);
	params->enableCamera(video);
	params->setVideoDirection(video ? tessaron::MediaDirection::SendRecv : tessaron::MediaDirection::RecvOnly);
	params->enableMic(options.value(QStringLiteral("microEnabled"), true).toBool());
	// A scheduled meeting's address is called with ZRTP, whatever was asked.
	if (tessaron::meetings::findConferenceInformationFromUri(core, address))
		params->setMediaEncryption(tessaron::MediaEncryption::ZRTP);
	else if (mediaEncryption)
		params->setMediaEncryption(*mediaEncryption);
	for (auto header = headers.cbegin(); header != headers.cend(); ++header)
		params->addCustomHeader(Utils::appStringToCoreString(header.key()),
		                        Utils::appStringToCoreString(header.value()));
	params->setAccount(defaultAccount);
	return core->inviteAddressWithParams(address, params) != nullptr;
}
