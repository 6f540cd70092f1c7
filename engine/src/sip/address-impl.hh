// The parsed form of an address, with the SIP URI grammar the engine accepts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <tessaron/address.hh>

namespace tessaron {

struct Address::Impl {
	using Params = std::vector<std::pair<std::string, std::optional<std::string>>>;

	std::string displayName;
	std::string scheme; // "sip", "sips" or "tel", lower case
	std::string user;   // decoded
	std::string password;
	std::string host; // IPv6 literals without brackets
	int port = 0;
	Params uriParams;
	std::vector<std::pair<std::string, std::string>> headers; // decoded values
	Params headerParams;

	static std::optional<Impl> parse(const std::string &text);
	std::string uriString(bool withParams) const;
	std::string toString() const;
	int effectivePort() const;
};

// The URI of an address without its parameters, as stored and compared; "" for none.
inline std::string uriOf(const std::shared_ptr<const Address> &address) {
	return address ? address->asStringUriOnly() : "";
}

// One text for every address weakly equal to this one (their ports may still differ): to file addresses by it.
std::string weakKey(const Address &address);
// The user and domain of a SIP address's weak key; false for the key of a tel: address or one not of that form.
bool sipPartsOfWeakKey(const std::string &key, std::string &user, std::string &domain);

} // namespace tessaron
