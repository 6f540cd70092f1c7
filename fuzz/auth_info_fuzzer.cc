// Fuzz target of the credential sections ("auth_info_<n>", which remote provisioning writes): the input as the
// configuration, whose credentials are loaded and saved, then loaded and saved again. The first save may change what
// the file said (a SIP password whose realm is known becomes its hash, credentials without user name go); from then
// on the file is what it says: the second save writes the same sections, read as the same credentials.
#include <tuple>
#include <vector>

#include <tessaron/core.hh>

#include "account/account-service.hh"
#include "auth/auth-info-impl.hh"
#include "config/config-impl.hh"
#include "core/core-impl.hh"
#include "fuzz-input.hh"

namespace {
using tessaron::Credentials;

auto fieldsOf(const Credentials &c) {
	return std::tie(c.kind, c.server, c.username, c.userid, c.password, c.ha1, c.realm, c.domain, c.algorithm,
	                c.authorizationServer, c.clientId, c.clientSecret, c.tokenEndpointUri, c.accessToken,
	                c.accessTokenExpires, c.refreshToken, c.refreshTokenExpires);
}

bool sameCredentials(const std::vector<Credentials> &a, const std::vector<Credentials> &b) {
	if (a.size() != b.size()) return false;
	for (size_t i = 0; i < a.size(); ++i)
		if (fieldsOf(a[i]) != fieldsOf(b[i])) return false;
	return true;
}

std::vector<Credentials> load(tessaron::AuthInfoStore &store) {
	store.load();
	std::vector<Credentials> all;
	for (const auto &info : store.list())
		all.push_back(info->impl().credentials);
	return all;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
	fuzz::quietEngine();
	tessaron::Core::Impl &core = fuzz::engineCore().impl();
	tessaron::Config::Impl &config = core.cfg();
	config.user.parse(std::string(reinterpret_cast<const char *>(data), size));
	tessaron::AuthInfoStore &store = core.accounts->authInfos();
	const auto first = load(store);
	store.save();
	const std::string saved = config.user.serialize();
	const auto second = load(store);
	fuzz::check(second.size() == first.size(), "a save keeps every credential that was loaded");
	store.save();
	fuzz::check(config.user.serialize() == saved, "the credentials saved again write the same sections");
	fuzz::check(sameCredentials(load(store), second), "the credentials saved again read the same");
	// The configuration lives in memory: nothing to write as it goes.
	config.dirty = false;
	return 0;
}
