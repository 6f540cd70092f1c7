// AppUtils: calls from the interface, dial-pad tones and the downloadable codecs, which go through the application
// object to the engine thread.
#include "core/utils/AppUtils.hpp"

#include <QDebug>
#include <QMetaEnum>

#include <tessaron/config.hh>
#include <tessaron/core.hh>

#include "core/App.hpp"
#include "core/payload-type/DownloadablePayloadTypeCore.hpp"
#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Constants.hpp"

void AppUtils::createCall(const QString &sipAddress,
                          const QVariantMap &options,
                          TessaronEnums::MediaEncryption mediaEncryption,
                          const QString &prepareTransfertAddress,
                          const QHash<QString, QString> &headers) {
	qInfo().noquote() << "[Utils] create call with uri :" << sipAddress
	                  << QMetaEnum::fromType<TessaronEnums::MediaEncryption>().valueToKey(int(mediaEncryption));
	// None asks for nothing: the call takes the configured encryption.
	const auto asked = mediaEncryption == TessaronEnums::MediaEncryption::None
	                       ? std::nullopt
	                       : std::optional<tessaron::MediaEncryption>(TessaronEnums::toTessaron(mediaEncryption));
	App::postModelAsync([sipAddress, options, asked, prepareTransfertAddress, headers]() {
		QString errorMessage;
		bool waiting = false;
		if (ToolModel::createCall(sipAddress, options, prepareTransfertAddress, headers, asked, &errorMessage,
		                          &waiting))
			return;
		// Not a failure: the call starts once the account has registered.
		if (waiting) {
			showInformationPopup(Utils::tr("information_popup_call_waiting_title"),
			                     Utils::tr("information_popup_call_waiting_message"), true);
			return;
		}
		if (errorMessage.isEmpty()) errorMessage = Utils::tr("information_popup_call_not_created_message");
		// The reason may quote the address as it was typed: shown as text.
		showInformationPopup(Utils::tr("information_popup_error_title"), errorMessage.toHtmlEscaped(), false);
	});
}

void AppUtils::createGroupCall(const QString &subject, const QStringList &participantAddresses) {
	App::postModelAsync([subject, participantAddresses]() {
		QString message;
		// A conference made whose invitations were refused says so as well.
		if (ToolModel::createGroupCall(subject, participantAddresses, &message) && message.isEmpty()) return;
		if (message.isEmpty()) message = Utils::tr("information_popup_group_call_not_created_message");
		showInformationPopup(Utils::tr("information_popup_error_title"), message, false);
	});
}

void AppUtils::playDtmf(const QString &dtmf) {
	const char tone = dtmf.isEmpty() ? 0 : dtmf.at(0).toLatin1();
	App::postModelSync([tone]() {
		if (auto core = CoreModel::getInstance()->getCore()) core->playDtmf(tone, 200);
	});
}

QList<QSharedPointer<DownloadablePayloadTypeCore>> AppUtils::getDownloadableVideoPayloadTypes() {
	auto core = CoreModel::getInstance()->getCore();
	auto config = core ? core->getConfig() : nullptr;
	const auto value = [&](const char *key, const char *fallback) {
		return coreStringToAppString(config ? config->getString("app", key, fallback) : fallback);
	};
	return {DownloadablePayloadTypeCore::create(
	    PayloadTypeCore::Family::Video, QStringLiteral("H264"), QString::fromLatin1(Constants::H264Description),
	    value("h264_plugin_url", Constants::PluginUrlH264), QString::fromLatin1(Constants::H264InstallName),
	    value("h264_plugin_sha256", ""))};
}

void AppUtils::checkDownloadedCodecsUpdates() {
	for (const auto &codec : getDownloadableVideoPayloadTypes()) {
		if (!codec->shouldDownloadUpdate()) continue;
		App::postCoreAsync([codec]() {
			// The connections of the run hold the codec until its run has ended.
			auto run = new QObject(codec.get());
			const auto end = [run, codec]() { run->deleteLater(); };
			QObject::connect(codec.get(), &DownloadablePayloadTypeCore::downloadError, run, end);
			QObject::connect(codec.get(), &DownloadablePayloadTypeCore::extractError, run, end);
			QObject::connect(codec.get(), &DownloadablePayloadTypeCore::loaded, run, end);
			codec->downloadAndExtract(true);
		});
	}
}
