/*
 * Provides one shared factory that stores the application's folders, loads configurations, creates
 * small value objects and assembles a complete core. Assembly is the main part: services are built
 * one after another, each is handed to the core's service list, and a plain pointer to it stays in
 * the core's Impl for the others to use. Callbacks then link services that do not receive each
 * other directly. The order of construction therefore matters, and the core is set to Ready only
 * when the last service is in place. One mutex guards the shared instance, another the folder
 * strings.
 */
#include <tessaron/factory.hh>

#include <tessaron/account.hh>
#include <tessaron/address.hh>
#include <tessaron/auth-info.hh>
#include <tessaron/dial-plan.hh>
#include <tessaron/friend.hh>
#include <tessaron/misc.hh>
#include <tessaron/video-source-descriptor.hh>

#include <mutex>
#include <sys/stat.h>

#include "account/account-impl.hh"
#include "account/account-service.hh"
#include "auth/auth-info-impl.hh"
#include "call/calls-service.hh"
#include "carddav/carddav-book.hh"
#include "chat/chat-rooms-service.hh"
#include "conference/conferences-service.hh"
#include "conference/meetings-service.hh"
#include "core/core-impl.hh"
#include "friends/friends-service.hh"
#include "ldap/remote-directories.hh"
#include "logging/log.hh"
#include "media/audio-devices.hh"
#include "media/payload-types.hh"
#include "presence/presence-subscriptions.hh"
#include "sip/sip-stack.hh"
#include "trellisa2/factory.hh"

namespace tessaron {

struct Factory::Impl {
	// Mutable so that the const getters can lock it too.
	mutable std::mutex mutex;
	std::string tspluginsDir, topResourcesDir, dataDir, downloadDir, configDir;
};

namespace {
std::mutex gFactoryMutex;
std::shared_ptr<Factory> gFactory;

// False for a missing or unreadable path as well as for a plain file. stat() follows symbolic
// links, so a link to a directory counts as one.
bool isDirectory(const std::string &path) {
	struct stat st {};
	return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

Factory::Factory() : mImpl(new Impl) {}

Factory::~Factory() = default;

std::shared_ptr<Factory> Factory::get() {
	std::lock_guard<std::mutex> lock(gFactoryMutex);
	// Created on first use, under the lock, so two threads calling at once get the same instance.
	if (!gFactory) gFactory.reset(new Factory);
	return gFactory;
}

// Drops only the shared reference held here. Code that still holds the old factory keeps it alive,
// while the next get() creates a new one whose folders are empty until set again.
void Factory::clean() {
	std::lock_guard<std::mutex> lock(gFactoryMutex);
	gFactory.reset();
}

// Defines a setter and getter pair for one Impl string. For example (DataDir, dataDir) yields
// setDataDir() and getDataDir(). The getter returns a copy made under the lock, so a later set
// call cannot change a string already handed out.
#define TESSARON_FACTORY_DIR(Name, member)                                                                             \
	void Factory::set##Name(const std::string &path) {                                                                 \
		std::lock_guard<std::mutex> lock(mImpl->mutex);                                                                \
		mImpl->member = path;                                                                                          \
	}                                                                                                                  \
	std::string Factory::get##Name() const {                                                                           \
		std::lock_guard<std::mutex> lock(mImpl->mutex);                                                                \
		return mImpl->member;                                                                                          \
	}
TESSARON_FACTORY_DIR(TspluginsDir, tspluginsDir)
TESSARON_FACTORY_DIR(TopResourcesDir, topResourcesDir)
TESSARON_FACTORY_DIR(DataDir, dataDir)
TESSARON_FACTORY_DIR(DownloadDir, downloadDir)
TESSARON_FACTORY_DIR(ConfigDir, configDir)
#undef TESSARON_FACTORY_DIR

std::string Factory::getSoundResourcesDir() const {
	// The application hands its installation's share folder as the top resources folder.
	const std::string top = getTopResourcesDir();
	// With "/opt/app/share" as the top folder, this gives "/opt/app/share/sounds/tessaron" if that
	// directory exists. The disk is checked on each call, so an unset folder or a missing
	// directory leads to the built-in path.
	if (!top.empty() && isDirectory(top + "/sounds/tessaron")) return top + "/sounds/tessaron";
	return TESSARON_SOUNDS_DIR;
}

std::shared_ptr<Config> Factory::createConfig(const std::string &path) {
	return createConfigWithFactory(path, "");
}

std::shared_ptr<Config> Factory::createConfigWithFactory(const std::string &path, const std::string &factoryPath) {
	auto impl = std::make_unique<Config::Impl>();
	// Both paths are stored before load(), which takes no arguments.
	impl->path = path;
	impl->factoryPath = factoryPath;
	impl->load();
	return std::make_shared<Config>(std::move(impl));
}

std::shared_ptr<Core>
Factory::createCore(const std::string &configPath, const std::string &factoryConfigPath, void *systemContext) {
	return createCoreWithConfig(createConfigWithFactory(configPath, factoryConfigPath), systemContext);
}

// Assembles the core step by step. A service that receives *raw gets an Impl that is still being
// filled, so its constructor can rely only on the members assigned above it. Anything that needs a
// later service is connected through a callback once both exist.
std::shared_ptr<Core> Factory::createCoreWithConfig(const std::shared_ptr<Config> &config, void *systemContext) {
	if (systemContext) log::warning("core", "a system context is not used on this platform");
	auto impl = std::make_unique<Core::Impl>();
	impl->config = config;
	// Taken before impl is moved into the Core below, since impl is null afterwards. The object
	// itself stays where it is, so raw remains usable.
	Core::Impl *raw = impl.get();
	raw->payloadTypes = std::make_unique<PayloadTypes>(raw->serviceContext);
	auto audio = std::make_unique<media::AudioDevices>(raw->serviceContext);
	// The plain pointer is saved before the unique_ptr moves into services. The same pattern
	// repeats for each service below; these pointers do not own and must not outlive the list's
	// entries.
	raw->audio = audio.get();
	raw->tsFactory = std::make_shared<_TSFactory>(*raw->audio);
	raw->services.push_back(std::move(audio));
	auto core = std::make_shared<Core>(std::move(impl));
	raw->self = core;
	auto sipStack = std::make_unique<SipStack>(raw->protocol);
	raw->sipStack = sipStack.get();
	// Needs the SIP stack by reference, so the stack is built first. Both are moved into the list
	// only after the callbacks below are set, and moving a unique_ptr does not move the service.
	auto accounts = std::make_unique<AccountService>(raw->serviceContext, *sipStack);
	raw->accounts = accounts.get();
	// Looks the default account up at each call, so a change of account or of its parameters takes
	// effect without setting the callback again. With no default account the context keeps its
	// initial values.
	raw->addressContext = [accounts = raw->accounts] {
		AddressContext context;
		const auto account = accounts->defaultAccount();
		if (!account) return context;
		const auto &params = account->impl().params;
		context.domain = params->getDomain();
		context.internationalPrefix = params->getInternationalPrefix();
		context.dialEscapePlus = params->dialEscapePlusEnabled();
		return context;
	};
	raw->httpCredentials = [accounts = raw->accounts](const std::string &username, const std::string &domain,
	                                                  const std::string &realm) -> std::optional<Credentials> {
		// The argument order differs: the callback receives username, domain, realm, while find()
		// takes realm, username, domain. All three are strings, so the compiler would not notice a
		// mix-up.
		const auto info = accounts->authInfos().find(realm, username, domain);
		if (!info) return std::nullopt;
		return info->impl().credentials;
	};
	raw->services.push_back(std::move(sipStack));
	raw->services.push_back(std::move(accounts));
	auto friends = std::make_unique<FriendsService>(*raw);
	raw->friends = friends.get();
	raw->services.push_back(std::move(friends));
	auto presence = std::make_unique<PresenceSubscriptions>(*raw);
	raw->presence = presence.get();
	raw->accounts->subscriberChanged = [subscriptions = raw->presence] { subscriptions->scheduleUpdate(); };
	// Takes over the callback the accounts hold at this moment, so it must follow the line above.
	// Changes to accounts and to friends then both end in scheduleUpdate().
	raw->friends->subscriptionsChanged = raw->accounts->subscriberChanged;
	// Each call creates a new book for the given list.
	raw->friends->openBook = [raw](const std::shared_ptr<FriendList> &list) -> std::shared_ptr<RemoteBook> {
		return std::make_shared<CardDavBook>(*raw, list);
	};
	raw->services.push_back(std::move(presence));
	auto directories = std::make_unique<RemoteDirectories>(*raw);
	raw->directories = directories.get();
	raw->services.push_back(std::move(directories));
	auto chatRooms = std::make_unique<ChatRoomsService>(*raw, *raw->sipStack, *raw->accounts);
	raw->chatRooms = chatRooms.get();
	// Set through the local pointer, so it must come before the move into services. The result is
	// null when accountFor() finds no account.
	chatRooms->localIdentity =
	    [accounts = raw->accounts](const std::shared_ptr<Account> &requested) -> std::shared_ptr<const Address> {
		const auto account = accounts->accountFor(requested);
		return account ? account->getParams()->getIdentityAddress() : nullptr;
	};
	raw->services.push_back(std::move(chatRooms));
	auto calls = std::make_unique<CallsService>(*raw, *raw->sipStack, *raw->accounts);
	raw->calls = calls.get();
	raw->services.push_back(std::move(calls));
	auto conferences = std::make_unique<ConferencesService>(*raw);
	raw->conferences = conferences.get();
	// Calls are built before conferences, so the link is made here, once the conferences pointer
	// can be captured.
	raw->calls->stateChanged = [conferences = raw->conferences](const std::shared_ptr<Call> &call, Call::State state) {
		conferences->callStateChanged(call, state);
	};
	raw->services.push_back(std::move(conferences));
	auto meetings = std::make_unique<MeetingsService>(*raw);
	raw->meetings = meetings.get();
	// Passes calendar text that arrives through chat on to the meetings service, which did not
	// exist when the chat service was built.
	raw->chatRooms->meetingReceived =
	    [meetings = raw->meetings](const std::string &identity, const std::shared_ptr<const Address> &sender,
	                               const std::string &calendar) { meetings->received(identity, sender, calendar); };
	raw->services.push_back(std::move(meetings));
	// Last on purpose: by now the services and callbacks above are in place for whatever reacts to
	// the state.
	raw->setState(GlobalState::Ready, "");
	return core;
}

std::shared_ptr<Address> Factory::createAddress(const std::string &text) const {
	return Address::parse(text);
}

std::shared_ptr<AuthInfo> Factory::createAuthInfo(const std::string &username,
                                                  const std::string &userid,
                                                  const std::string &password,
                                                  const std::string &ha1,
                                                  const std::string &realm,
                                                  const std::string &domain) const {
	// Shorter form that fixes the digest algorithm to MD5.
	return createAuthInfo(username, userid, password, ha1, realm, domain, "MD5");
}

std::shared_ptr<AuthInfo> Factory::createAuthInfo(const std::string &username,
                                                  const std::string &userid,
                                                  const std::string &password,
                                                  const std::string &ha1,
                                                  const std::string &realm,
                                                  const std::string &domain,
                                                  const std::string &algorithm) const {
	Credentials credentials;
	credentials.username = username;
	credentials.userid = userid;
	credentials.password = password;
	credentials.ha1 = ha1;
	credentials.realm = realm;
	credentials.domain = domain;
	// An empty algorithm also means MD5, so both overloads give the same result for it. The other
	// fields are stored as given, including a password and an ha1 supplied together.
	credentials.algorithm = algorithm.empty() ? "MD5" : algorithm;
	return AuthInfo::Impl::create(credentials);
}

std::shared_ptr<BearerToken> Factory::createBearerToken(const std::string &token, time_t expirationTime) const {
	return std::make_shared<BearerToken>(token, expirationTime);
}

std::shared_ptr<ErrorInfo> Factory::createErrorInfo() const {
	return std::make_shared<ErrorInfo>();
}

std::shared_ptr<FriendPhoneNumber> Factory::createFriendPhoneNumber(const std::string &phoneNumber,
                                                                    const std::string &label) const {
	return std::make_shared<FriendPhoneNumber>(phoneNumber, label);
}

std::list<std::shared_ptr<DialPlan>> Factory::getDialPlans() const {
	// The generic plan is not in this list.
	return DialPlan::all();
}

std::shared_ptr<VideoSourceDescriptor> Factory::createVideoSourceDescriptor() const {
	return std::make_shared<VideoSourceDescriptor>();
}

} // namespace tessaron
