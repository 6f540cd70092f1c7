// Implementation side of AccountParams: the engine's keys of an account section ("proxy_<n>") as text, plus
// the account's NAT policy. Keys the engine does not know (the application's) never enter it.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <tessaron/account.hh>

namespace tessaron {

struct AccountParams::Impl {
	std::map<std::string, std::string> values;
	std::shared_ptr<NatPolicy> natPolicy;

	// True for the keys this engine reads in an account section.
	static bool isEngineKey(const std::string &key);
	static std::shared_ptr<AccountParams> create();
	static std::shared_ptr<NatPolicy> copyPolicy(const std::shared_ptr<const NatPolicy> &policy);

	std::string text(const std::string &key, const std::string &fallback = "") const;
	int integer(const std::string &key, int fallback) const;
	bool flag(const std::string &key, bool fallback) const;
	void set(const std::string &key, const std::string &value);
	std::shared_ptr<const Address> address(const std::string &key) const;
	// Null or empty clears the key.
	void setAddress(const std::string &key, const std::shared_ptr<const Address> &address);
};

} // namespace tessaron
