/*
 * Keeps the list of remote contact directories in step with numbered configuration sections, and
 * the LDAP bind passwords with the store of auth infos. load() builds the directories once at
 * construction, and save() rewrites the sections after an addition or removal and at stop.
 * Passwords are stored under server and bind DN, so mSavedBinds remembers the pair each LDAP
 * params object was last saved with; that is how a password follows an edit of either. A stored
 * password is removed only when no other directory binds with the same pair.
 */
#include "ldap/remote-directories.hh"

#include <algorithm>
#include <map>

#include "account/account-service.hh"
#include "auth/auth-info-impl.hh"
#include "config/numbered-sections.hh"
#include "logging/log.hh"

namespace tessaron {

namespace {
const char *const kSectionPrefix = "remote_directory_";
// The keys accepted when a section is read and when it is written; a new setting needs its name
// here as well as in load() and save(). "password" is accepted for reading old sections, while
// save() gives it no value.
const char *const kKeys[] = {"type",          "server_url",        "bind_dn",     "password", "auth_method",
                             "tls",           "cert_verification", "base_object", "filter",   "name_attribute",
                             "sip_attribute", "sip_domain",        "debug",       "limit",    "timeout",
                             "delay",         "min_chars",         "enabled"};

bool isDirectoryKey(const std::string &key) {
	return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

int number(const std::map<std::string, std::string> &values, const char *key, int fallback) {
	const auto found = values.find(key);
	return found == values.end() ? fallback : Config::Impl::parseInt(found->second, fallback, key);
}

// The fallback stands in for a missing key only: a key that is present but empty gives the empty
// text, so a filter the user cleared stays cleared.
std::string text(const std::map<std::string, std::string> &values, const char *key, const std::string &fallback) {
	const auto found = values.find(key);
	return found == values.end() ? fallback : found->second;
}
} // namespace

// load() may look up and store passwords, so the core's configuration and accounts must exist
// before this object is made.
RemoteDirectories::RemoteDirectories(Core::Impl &core) : mCore(core), mLdap(core.events) {
	load();
}

// The save catches edits made directly on a directory or its params, which do not trigger one
// themselves.
void RemoteDirectories::stop() {
	mLdap.stop();
	save();
}

void RemoteDirectories::load() {
	NumberedSections sections(mCore.cfg(), kSectionPrefix);
	const size_t count = sections.normalise().size();
	bool passwordInSection = false;
	for (size_t i = 0; i < count; ++i) {
		const auto values = sections.read(i, isDirectoryKey);
		passwordInSection = passwordInSection || values.count("password") != 0;
		const std::string type = text(values, "type", "");
		std::shared_ptr<LdapParams> params;
		std::shared_ptr<RemoteContactDirectory> directory;
		if (type == "ldap") {
			params = std::make_shared<LdapParams>();
			directory = std::make_shared<RemoteContactDirectory>(params);
		} else if (type == "carddav") {
			directory = std::make_shared<RemoteContactDirectory>(text(values, "server_url", ""));
		} else {
			log::warning("ldap", "section " + sections.name(i) + " names no known directory type; not loaded");
			continue;
		}
		directory->setServerUrl(text(values, "server_url", ""));
		// Negative numbers are raised to 0 before the cast; -5 would otherwise become a limit of
		// over four billion.
		directory->setLimit(static_cast<unsigned int>(std::max(0, number(values, "limit", 50))));
		directory->setTimeout(static_cast<unsigned int>(std::max(0, number(values, "timeout", 5))));
		directory->setDelay(static_cast<unsigned int>(std::max(0, number(values, "delay", 2000))));
		directory->setMinCharacters(static_cast<unsigned int>(std::max(0, number(values, "min_chars", 0))));
		directory->enable(number(values, "enabled", 1) != 0);
		if (params) {
			const LdapParams defaults;
			params->setBindDn(text(values, "bind_dn", ""));
			params->setPassword(text(values, "password", ""));
			// Anything but 0 is read as 1, so the cast cannot produce a value outside the two
			// methods.
			params->setAuthMethod(static_cast<Ldap::AuthMethod>(
			    number(values, "auth_method", static_cast<int>(defaults.getAuthMethod())) == 0 ? 0 : 1));
			params->enableTls(number(values, "tls", 0) != 0);
			// Values outside -1 to 1 fall back to -1: a 7 in the section is loaded as -1.
			const int verification = number(values, "cert_verification", -1);
			params->setServerCertificatesVerificationMode(
			    static_cast<Ldap::CertVerificationMode>(verification >= -1 && verification <= 1 ? verification : -1));
			params->setBaseObject(text(values, "base_object", ""));
			params->setFilter(text(values, "filter", defaults.getFilter()));
			params->setNameAttribute(text(values, "name_attribute", defaults.getNameAttribute()));
			params->setSipAttribute(text(values, "sip_attribute", defaults.getSipAttribute()));
			params->setSipDomain(text(values, "sip_domain", ""));
			params->setDebugLevel(number(values, "debug", 0) == 1 ? Ldap::DebugLevel::Verbose : Ldap::DebugLevel::Off);
			// Needs the server, bind DN and the section's own password set above: that password
			// wins if there is one, otherwise the one from the auth infos is filled in.
			params->setPassword(bindPassword(*params));
			// The pair as loaded is the starting point from which keepPassword() notices a later
			// change.
			mSavedBinds.push_back({params, params->getServer(), params->getBindDn()});
		}
		mDirectories.push_back(directory);
	}
	// A bind password of the section, as it was kept before, goes to the auth infos.
	if (passwordInSection) save();
}

// Writes the directories to sections 0, 1, 2 and so on in list order, then drops the sections left
// over from a longer list. Bind passwords go to the auth infos on the way.
void RemoteDirectories::save() {
	NumberedSections sections(mCore.cfg(), kSectionPrefix);
	const size_t old = sections.count();
	size_t index = 0;
	for (const auto &directory : mDirectories) {
		std::map<std::string, std::string> values;
		values["type"] = directory->getType() == RemoteContactDirectory::Type::Ldap ? "ldap" : "carddav";
		values["server_url"] = directory->getServerUrl();
		values["limit"] = std::to_string(directory->getLimit());
		values["timeout"] = std::to_string(directory->getTimeout());
		values["delay"] = std::to_string(directory->getDelay());
		values["min_chars"] = std::to_string(directory->getMinCharacters());
		values["enabled"] = directory->enabled() ? "1" : "0";
		if (const auto params = directory->getLdapRemoteContactDirectory()) {
			keepPassword(params);
			values["bind_dn"] = params->getBindDn();
			values["auth_method"] = std::to_string(static_cast<int>(params->getAuthMethod()));
			values["tls"] = params->tlsEnabled() ? "1" : "0";
			values["cert_verification"] =
			    std::to_string(static_cast<int>(params->getServerCertificatesVerificationMode()));
			values["base_object"] = params->getBaseObject();
			values["filter"] = params->getFilter();
			values["name_attribute"] = params->getNameAttribute();
			values["sip_attribute"] = params->getSipAttribute();
			values["sip_domain"] = params->getSipDomain();
			values["debug"] = std::to_string(static_cast<int>(params->getDebugLevel()));
		}
		sections.write(index++, values, isDirectoryKey);
	}
	// Removes from the highest number down: with 5 old sections and 3 directories, section 4 goes
	// first and then section 3.
	for (size_t i = old; i > index; --i)
		sections.remove(i - 1);
	mCore.markConfigChanged();
}

// Looks in three places: the params themselves, the auth info of the current server and bind DN,
// and the auth info of the pair last saved, which still has the password right after an edit.
// Without a bind DN there is nothing to look up. An empty result means none is known.
std::string RemoteDirectories::bindPassword(const LdapParams &params) const {
	if (!params.getPassword().empty() || params.getBindDn().empty()) return params.getPassword();
	const AuthInfoStore &infos = mCore.accounts->authInfos();
	if (const auto kept = infos.find(AuthInfo::Kind::Ldap, params.getServer(), params.getBindDn()))
		if (!kept->getPassword().empty()) return kept->getPassword();
	const SavedBind *saved = savedBind(params);
	const auto before = saved ? infos.find(AuthInfo::Kind::Ldap, saved->server, saved->bindDn) : nullptr;
	return before ? before->getPassword() : "";
}

// Matches by object and not by content, so two directories with equal settings have separate
// records. The pointer goes into mSavedBinds and is valid only until that list changes.
const RemoteDirectories::SavedBind *RemoteDirectories::savedBind(const LdapParams &params) const {
	for (const auto &saved : mSavedBinds)
		if (saved.params.lock().get() == &params) return &saved;
	return nullptr;
}

// Stores the password under the current pair, then retires the pair saved before if it differs.
// The password must be fetched first, because it may exist only under the old pair that is removed
// further down.
void RemoteDirectories::keepPassword(const std::shared_ptr<LdapParams> &params) {
	AuthInfoStore &infos = mCore.accounts->authInfos();
	const std::string password = bindPassword(*params);
	if (!password.empty() && !params->getBindDn().empty()) {
		const auto kept = infos.find(AuthInfo::Kind::Ldap, params->getServer(), params->getBindDn());
		// An unchanged password is not added again, so repeated saves leave the store alone.
		if (!kept || kept->getPassword() != password) {
			Credentials c;
			c.kind = AuthInfo::Kind::Ldap;
			c.server = params->getServer();
			c.username = params->getBindDn();
			c.password = password;
			infos.add(*AuthInfo::Impl::create(c));
		}
	}
	// Records of params that no longer exist are dropped here; mSavedBinds holds weak references
	// and does not keep them alive.
	mSavedBinds.erase(std::remove_if(mSavedBinds.begin(), mSavedBinds.end(),
	                                 [](const SavedBind &saved) { return saved.params.expired(); }),
	                  mSavedBinds.end());
	const auto saved = std::find_if(mSavedBinds.begin(), mSavedBinds.end(),
	                                [&](const SavedBind &saved) { return saved.params.lock() == params; });
	if (saved == mSavedBinds.end()) {
		mSavedBinds.push_back({params, params->getServer(), params->getBindDn()});
		return;
	}
	if (saved->server == params->getServer() && saved->bindDn == params->getBindDn()) return;
	// The server or bind DN changed: the password of the previous ones was carried over, or the bind is anonymous
	// now. One that is not known yet (a keyring that has not answered) stays for the next save to carry, and one
	// another directory binds with stays for it.
	const auto before = infos.find(AuthInfo::Kind::Ldap, saved->server, saved->bindDn);
	if (before && password.empty() && !params->getBindDn().empty()) return;
	// These params are left out of the check because their own record still names the old pair,
	// which would make it look in use.
	if (before && !bound(saved->server, saved->bindDn, params.get())) infos.remove(before);
	saved->server = params->getServer();
	saved->bindDn = params->getBindDn();
}

// Null and a directory already in the list are ignored; the comparison is by object, so a second
// one with the same settings is accepted.
void RemoteDirectories::add(const std::shared_ptr<RemoteContactDirectory> &directory) {
	if (!directory || std::find(mDirectories.begin(), mDirectories.end(), directory) != mDirectories.end()) return;
	mDirectories.push_back(directory);
	save();
}

void RemoteDirectories::remove(const std::shared_ptr<RemoteContactDirectory> &directory) {
	const auto found = std::find(mDirectories.begin(), mDirectories.end(), directory);
	if (found == mDirectories.end()) return;
	mDirectories.erase(found);
	save();
	const auto params = directory->getLdapRemoteContactDirectory();
	if (!params) return mCore.forgetAddressBookCredentials(directory->getServerUrl());
	// Its bind password goes once no directory binds so: looked at after the call that removed it, as a form saves
	// an edit by adding a new directory over the same settings just after (which carries the password over).
	std::vector<std::pair<std::string, std::string>> binds{{params->getServer(), params->getBindDn()}};
	// The params may have been edited since the last save, in which case the password is still
	// stored under the saved pair; both pairs are candidates. The save above leaves this record in
	// place, as directory still holds the params.
	if (const SavedBind *saved = savedBind(*params)) binds.emplace_back(saved->server, saved->bindDn);
	// The pairs are copied into the event, and bound() is asked only when it runs, so a directory
	// added in the meantime counts.
	mCore.events.push([this, binds] {
		AuthInfoStore &infos = mCore.accounts->authInfos();
		for (const auto &bind : binds)
			if (!bound(bind.first, bind.second))
				if (const auto kept = infos.find(AuthInfo::Kind::Ldap, bind.first, bind.second)) infos.remove(kept);
	});
}

// Looks at the current pair of each LDAP directory and also at its saved one: after an edit not
// saved yet, the password is still under the saved pair and must stay until keepPassword() has
// carried it over.
bool RemoteDirectories::bound(const std::string &server, const std::string &bindDn, const LdapParams *except) const {
	return std::any_of(mDirectories.begin(), mDirectories.end(), [&](const auto &directory) {
		const auto params = directory->getLdapRemoteContactDirectory();
		if (!params || params.get() == except) return false;
		const SavedBind *saved = savedBind(*params);
		return (params->getServer() == server && params->getBindDn() == bindDn) ||
		       (saved && saved->server == server && saved->bindDn == bindDn);
	});
}

} // namespace tessaron
