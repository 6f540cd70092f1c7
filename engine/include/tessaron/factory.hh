// Process singleton that creates cores, configurations and value objects, and holds the engine's folders.
#pragma once

#include <ctime>
#include <list>
#include <memory>
#include <string>

#include "object.hh"

namespace tessaron {

class Address;
class AuthInfo;
class BearerToken;
class Config;
class Core;
class DialPlan;
class ErrorInfo;
class FriendPhoneNumber;
class VideoSourceDescriptor;

class Factory : public Object {
public:
	static std::shared_ptr<Factory> get();
	// Drops the singleton (tests only).
	static void clean();

	void setTspluginsDir(const std::string &path);
	std::string getTspluginsDir() const;
	void setTopResourcesDir(const std::string &path);
	std::string getTopResourcesDir() const;
	void setDataDir(const std::string &path);
	std::string getDataDir() const;
	void setDownloadDir(const std::string &path);
	std::string getDownloadDir() const;
	void setConfigDir(const std::string &path);
	std::string getConfigDir() const;
	// <top resources>/sounds/tessaron when the installation has it, else the sounds of the source tree.
	std::string getSoundResourcesDir() const;

	// Reads configPath (created empty, with its folder, when missing) over the read-only factory file. Never
	// null: an unusable configuration gives a core whose start() fails. The calling thread becomes the
	// core's engine thread. systemContext must be null.
	std::shared_ptr<Core>
	createCore(const std::string &configPath, const std::string &factoryConfigPath, void *systemContext);
	std::shared_ptr<Core> createCoreWithConfig(const std::shared_ptr<Config> &config, void *systemContext);
	std::shared_ptr<Config> createConfig(const std::string &path);
	std::shared_ptr<Config> createConfigWithFactory(const std::string &path, const std::string &factoryPath);

	// Null when the text is not a SIP/SIPS/tel URI or a name-addr.
	std::shared_ptr<Address> createAddress(const std::string &text) const;
	std::shared_ptr<AuthInfo> createAuthInfo(const std::string &username,
	                                         const std::string &userid,
	                                         const std::string &password,
	                                         const std::string &ha1,
	                                         const std::string &realm,
	                                         const std::string &domain) const;
	// algorithm: "MD5" or "SHA-256", the algorithm of ha1.
	std::shared_ptr<AuthInfo> createAuthInfo(const std::string &username,
	                                         const std::string &userid,
	                                         const std::string &password,
	                                         const std::string &ha1,
	                                         const std::string &realm,
	                                         const std::string &domain,
	                                         const std::string &algorithm) const;
	std::shared_ptr<BearerToken> createBearerToken(const std::string &token, time_t expirationTime) const;
	std::shared_ptr<ErrorInfo> createErrorInfo() const;
	std::shared_ptr<FriendPhoneNumber> createFriendPhoneNumber(const std::string &phoneNumber,
	                                                           const std::string &label) const;
	std::list<std::shared_ptr<DialPlan>> getDialPlans() const;
	std::shared_ptr<VideoSourceDescriptor> createVideoSourceDescriptor() const;

	~Factory() override;

private:
	Factory();
	struct Impl;
	std::unique_ptr<Impl> mImpl;
};

} // namespace tessaron
