/*
 * Keeps the settings of one account as text under the key names of its configuration section, and
 * turns that text into addresses, numbers and switches when a getter is called. Setters write text
 * back into the same map. The NAT policy is the exception: it is an object beside the map, named
 * there by nat_policy_ref. The account service fills and saves the map as a whole, clones
 * parameters so that the application's object and the account's stay apart, and compares the texts
 * of two sets to decide what an edit restarts.
 */
#include "account/account-params-impl.hh"

#include <tessaron/address.hh>

#include <sstream>

#include "config/config-impl.hh"

namespace tessaron {

namespace {
// The account service reads and writes account sections through isEngineKey(), so a setting added
// below needs its key here or it is not loaded back. The Contact user is absent because the
// service stores it by a separate call.
const char *const gEngineKeys[] = {"reg_identity",
                                   "reg_proxy",
                                   "reg_route",
                                   "reg_expires",
                                   "reg_sendregister",
                                   "publish",
                                   "publish_expires",
                                   "avpf",
                                   "rtp_bundle",
                                   "nat_policy_ref",
                                   "contact_parameters",
                                   "contact_uri_parameters",
                                   "mwi_server_uri",
                                   "voicemail_uri",
                                   "conference_factory_uri",
                                   "audio_video_conference_factory_uri",
                                   "cpim_in_basic_chat_rooms_enabled",
                                   "vesk_server_url",
                                   "vesk_algo",
                                   "ccmp_server_url",
                                   "im_encryption_mandatory",
                                   "picture_uri",
                                   "international_prefix",
                                   "international_prefix_iso_country_code",
                                   "dial_escape_plus",
                                   "realm",
                                   "idkey",
                                   "refkey"};

bool isSipAddress(const std::shared_ptr<const Address> &address) {
	return address && address->isSip() && address->isValid();
}
} // namespace

bool AccountParams::Impl::isEngineKey(const std::string &key) {
	for (const char *engineKey : gEngineKeys)
		if (key == engineKey) return true;
	// 18 is the length of the prefix: quality_reporting_x matches, while a shorter key such as
	// quality compares unequal and is refused.
	return key.compare(0, 18, "quality_reporting_") == 0;
}

std::shared_ptr<AccountParams> AccountParams::Impl::create() {
	return std::make_shared<AccountParams>(std::make_unique<Impl>());
}

// The copy keeps the ref, so both objects stand for the same stored policy, but edits to one do
// not reach the other. A field missing from this list is lost by clone() and setNatPolicy().
std::shared_ptr<NatPolicy> AccountParams::Impl::copyPolicy(const std::shared_ptr<const NatPolicy> &policy) {
	if (!policy) return nullptr;
	auto copy = std::make_shared<NatPolicy>(policy->getRef());
	copy->setStunServer(policy->getStunServer());
	copy->enableStun(policy->stunEnabled());
	copy->enableIce(policy->iceEnabled());
	copy->enableTurn(policy->turnEnabled());
	copy->setTurnServer(policy->getTurnServer());
	copy->setStunServerUsername(policy->getStunServerUsername());
	return copy;
}

std::string AccountParams::Impl::text(const std::string &key, const std::string &fallback) const {
	// The fallback stands in for an absent key. A key stored with an empty value gives empty text,
	// not the fallback.
	const auto it = values.find(key);
	return it == values.end() ? fallback : it->second;
}

int AccountParams::Impl::integer(const std::string &key, int fallback) const {
	return Config::Impl::parseInt(text(key), fallback, key);
}

bool AccountParams::Impl::flag(const std::string &key, bool fallback) const {
	return Config::Impl::parseBool(text(key), fallback);
}

void AccountParams::Impl::set(const std::string &key, const std::string &value) {
	// An empty value is stored like any other and the key stays present, whereas setAddress()
	// erases it. Presence matters where the account service counts a key to see whether a default
	// is still needed.
	values[key] = value;
}

std::shared_ptr<const Address> AccountParams::Impl::address(const std::string &key) const {
	// Parsed anew at each call. Callers have to test for null, which is what an absent or empty
	// key gives.
	const std::string value = text(key);
	return value.empty() ? nullptr : Address::parse(value);
}

void AccountParams::Impl::setAddress(const std::string &key, const std::shared_ptr<const Address> &address) {
	// No SIP check is made here: the identity and server setters make it before calling, the
	// macro-built setters below do not.
	if (address)
		values[key] = address->asString();
	else
		values.erase(key);
}

AccountParams::AccountParams(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {
	setImplPtr(mImpl.get());
}

AccountParams::~AccountParams() = default;

AccountParams::Impl &AccountParams::impl() const {
	return *mImpl;
}

std::shared_ptr<AccountParams> AccountParams::clone() const {
	// The policy object is copied as well, since sharing it would let an edit of the copy change
	// the original's NAT settings.
	auto copy = Impl::create();
	copy->impl().values = mImpl->values;
	copy->impl().natPolicy = Impl::copyPolicy(mImpl->natPolicy);
	return copy;
}

std::shared_ptr<const Address> AccountParams::getIdentityAddress() const {
	return mImpl->address("reg_identity");
}

int AccountParams::setIdentityAddress(const std::shared_ptr<const Address> &identity) {
	// Null is refused like a non-SIP address, so the identity can be replaced but not cleared
	// here; on -1 the old one stays.
	if (!isSipAddress(identity)) return -1;
	mImpl->setAddress("reg_identity", identity);
	return 0;
}

std::string AccountParams::getDomain() const {
	const auto identity = getIdentityAddress();
	return identity ? identity->getDomain() : "";
}

std::shared_ptr<const Address> AccountParams::getServerAddress() const {
	return mImpl->address("reg_proxy");
}

int AccountParams::setServerAddress(const std::shared_ptr<const Address> &server) {
	if (server && !isSipAddress(server)) return -1;
	mImpl->setAddress("reg_proxy", server);
	return 0;
}

std::list<std::shared_ptr<Address>> AccountParams::getRoutesAddresses() const {
	std::list<std::shared_ptr<Address>> routes;
	std::stringstream stream(mImpl->text("reg_route"));
	std::string item;
	// Items keep their stored order, which matters because the account service takes the first
	// route as the next hop. An item that does not parse is skipped and the rest are still
	// returned.
	while (std::getline(stream, item, ','))
		if (auto address = Address::parse(item)) routes.push_back(address);
	return routes;
}

int AccountParams::setRoutesAddresses(const std::list<std::shared_ptr<Address>> &routes) {
	std::string joined;
	for (const auto &route : routes) {
		// One bad or null route refuses the whole list. The text is built aside and stored after
		// the loop, so a failure leaves the stored routes as they were.
		if (!isSipAddress(route)) return -1;
		joined += (joined.empty() ? "" : ",") + route->asString();
	}
	if (joined.empty())
		mImpl->values.erase("reg_route");
	else
		mImpl->set("reg_route", joined);
	return 0;
}

TransportType AccountParams::getTransport() const {
	const auto server = getServerAddress();
	return server ? server->getTransport() : TransportType::Udp;
}

void AccountParams::setTransport(TransportType transport) {
	const auto server = getServerAddress();
	// The transport is part of the server address and has no key of its own, so without a server
	// the call changes nothing.
	if (!server) return;
	auto changed = server->clone();
	changed->setTransport(transport);
	mImpl->setAddress("reg_proxy", changed);
}

int AccountParams::getExpires() const {
	return mImpl->integer("reg_expires", 3600);
}
void AccountParams::setExpires(int seconds) {
	mImpl->set("reg_expires", std::to_string(seconds));
}
bool AccountParams::registerEnabled() const {
	return mImpl->flag("reg_sendregister", true);
}
void AccountParams::enableRegister(bool enable) {
	mImpl->set("reg_sendregister", enable ? "1" : "0");
}
bool AccountParams::publishEnabled() const {
	return mImpl->flag("publish", false);
}
void AccountParams::enablePublish(bool enable) {
	mImpl->set("publish", enable ? "1" : "0");
}
int AccountParams::getPublishExpires() const {
	return mImpl->integer("publish_expires", 600);
}
void AccountParams::setPublishExpires(int seconds) {
	mImpl->set("publish_expires", std::to_string(seconds));
}
AVPFMode AccountParams::getAvpfMode() const {
	const int mode = mImpl->integer("avpf", -1);
	// Any number other than 0 and 1 reads as Default, 7 just as much as -1.
	return mode == 0 ? AVPFMode::Disabled : mode == 1 ? AVPFMode::Enabled : AVPFMode::Default;
}
void AccountParams::setAvpfMode(AVPFMode mode) {
	// Stores the enum's own number, which the getter compares with 0 and 1: renumbering Disabled
	// or Enabled would change how saved accounts are read.
	mImpl->set("avpf", std::to_string(static_cast<int>(mode)));
}
bool AccountParams::rtpBundleEnabled() const {
	return mImpl->flag("rtp_bundle", false);
}
void AccountParams::enableRtpBundle(bool enable) {
	mImpl->set("rtp_bundle", enable ? "1" : "0");
}

std::shared_ptr<NatPolicy> AccountParams::getNatPolicy() const {
	// This is the parameters' own object, not a copy: a change made through it takes effect here
	// without setNatPolicy().
	return mImpl->natPolicy;
}

void AccountParams::setNatPolicy(const std::shared_ptr<NatPolicy> &policy) {
	// Takes a copy, so later edits of the caller's object have no effect here. nat_policy_ref is
	// kept in step because the policy is looked up by it when the account is loaded again.
	mImpl->natPolicy = Impl::copyPolicy(policy);
	if (policy)
		mImpl->set("nat_policy_ref", policy->getRef());
	else
		mImpl->values.erase("nat_policy_ref");
}

// Defines a getter and setter pair over one text key. The setter checks nothing, and empty text
// leaves the key present but empty. A key used here must also be in gEngineKeys to survive a
// reload.
#define TESSARON_PARAMS_TEXT(Getter, Setter, key)                                                                      \
	std::string AccountParams::Getter() const {                                                                        \
		return mImpl->text(key);                                                                                       \
	}                                                                                                                  \
	void AccountParams::Setter(const std::string &value) {                                                             \
		mImpl->set(key, value);                                                                                        \
	}
TESSARON_PARAMS_TEXT(getContactParameters, setContactParameters, "contact_parameters")
TESSARON_PARAMS_TEXT(getContactUriParameters, setContactUriParameters, "contact_uri_parameters")
TESSARON_PARAMS_TEXT(getVeskServerUrl, setVeskServerUrl, "vesk_server_url")
TESSARON_PARAMS_TEXT(getVeskAlgo, setVeskAlgo, "vesk_algo")
TESSARON_PARAMS_TEXT(getCcmpServerUrl, setCcmpServerUrl, "ccmp_server_url")
TESSARON_PARAMS_TEXT(getPictureUri, setPictureUri, "picture_uri")
TESSARON_PARAMS_TEXT(getInternationalPrefix, setInternationalPrefix, "international_prefix")
TESSARON_PARAMS_TEXT(getInternationalPrefixIsoCountryCode,
                     setInternationalPrefixIsoCountryCode,
                     "international_prefix_iso_country_code")
TESSARON_PARAMS_TEXT(getRealm, setRealm, "realm")
TESSARON_PARAMS_TEXT(getIdkey, setIdkey, "idkey")
#undef TESSARON_PARAMS_TEXT

#define TESSARON_PARAMS_ADDRESS(Getter, Setter, key)                                                                   \
	std::shared_ptr<const Address> AccountParams::Getter() const {                                                     \
		return mImpl->address(key);                                                                                    \
	}                                                                                                                  \
	void AccountParams::Setter(const std::shared_ptr<const Address> &address) {                                        \
		mImpl->setAddress(key, address);                                                                               \
	}
TESSARON_PARAMS_ADDRESS(getMwiServerAddress, setMwiServerAddress, "mwi_server_uri")
TESSARON_PARAMS_ADDRESS(getVoicemailAddress, setVoicemailAddress, "voicemail_uri")
TESSARON_PARAMS_ADDRESS(getConferenceFactoryAddress, setConferenceFactoryAddress, "conference_factory_uri")
TESSARON_PARAMS_ADDRESS(getAudioVideoConferenceFactoryAddress,
                        setAudioVideoConferenceFactoryAddress,
                        "audio_video_conference_factory_uri")
#undef TESSARON_PARAMS_ADDRESS

std::string AccountParams::getConferenceFactoryUri() const {
	return mImpl->text("conference_factory_uri");
}

bool AccountParams::cpimInBasicChatRoomEnabled() const {
	// The fallback counts when the key is absent. Parameters the account service loads or creates
	// have the key filled from the chat section's cpim_default first, so there the configured
	// default decides.
	return mImpl->flag("cpim_in_basic_chat_rooms_enabled", true);
}
void AccountParams::enableCpimInBasicChatRoom(bool enable) {
	mImpl->set("cpim_in_basic_chat_rooms_enabled", enable ? "1" : "0");
}
bool AccountParams::getInstantMessagingEncryptionMandatory() const {
	return mImpl->flag("im_encryption_mandatory", false);
}
void AccountParams::setInstantMessagingEncryptionMandatory(bool mandatory) {
	mImpl->set("im_encryption_mandatory", mandatory ? "1" : "0");
}
bool AccountParams::dialEscapePlusEnabled() const {
	return mImpl->flag("dial_escape_plus", false);
}
void AccountParams::enableDialEscapePlus(bool enable) {
	mImpl->set("dial_escape_plus", enable ? "1" : "0");
}

} // namespace tessaron
