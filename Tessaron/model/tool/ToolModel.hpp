// Engine-thread helpers shared by every engine-side object: reading typed addresses, the configuration section
// of an account, the conversion of presences, the user agent the engine sends, the installation of the codec
// libraries downloaded into the codecs folder, and the audio devices as the interface names them. Stateless:
// every operation is static and runs in the engine thread.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <memory>

#include <tessaron/audio-device.hh>

#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"

namespace tessaron {
class Account;
class Address;
class Config;
class PresenceModel;
} // namespace tessaron

class ToolModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	// The engine address of a typed or stored address text, or null; "sip:alice" is retried as "alice".
	static std::shared_ptr<tessaron::Address> interpretUrl(const QString &address);

	// The engine's own configuration section of the account: "proxy_<position in the core's account list>", or
	// "account" for an account the core does not list.
	static std::string configAccountSection(const std::shared_ptr<tessaron::Account> &account);

	// A new engine presence model showing the presence (basic status open, the presence as activity) with the
	// note in the default locale's language when it is not empty; null for Undefined.
	static std::shared_ptr<tessaron::PresenceModel> appPresenceToCorePresenceModel(TessaronEnums::Presence presence,
	                                                                               const QString &presenceNote);
	// The presence an engine presence model shows; Undefined for none, a closed status or another activity.
	static TessaronEnums::Presence
	corePresenceModelToAppPresence(const std::shared_ptr<const tessaron::PresenceModel> &presenceModel);

	// "<application> (<device name>) <system> Qt/<version> TessaronSDK", without any "'".
	static QString computeUserAgent(const std::shared_ptr<tessaron::Config> &config);

	// Puts in place a downloaded codec library that waits under its name followed by ".in".
	static void updateCodecs();
	// Loads into the process the codec libraries of the codecs folder whose content is the one recorded at
	// download.
	static void loadDownloadedCodecs();
	// The file beside a codec library that records the SHA-256 digest (hexadecimal) of the library downloaded.
	static QString getCodecDigestFilePath(const QString &libraryPath);

	// The first audio device of the core, in the engine's order, that has the capability and carries exactly
	// this identifier; null when there is none (or no core).
	static std::shared_ptr<tessaron::AudioDevice> findAudioDevice(const QString &id,
	                                                              tessaron::AudioDevice::Capabilities capability);
	// The device map of the interface: {"id": identifier, "display_name": "<driver>: <name>"}; without a
	// device the identifier is empty and the name says the device is unknown.
	static QVariantMap createVariant(const std::shared_ptr<const tessaron::AudioDevice> &device);

	DECLARE_ABSTRACT_OBJECT(ToolModel)
};
