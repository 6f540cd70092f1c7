// A SIP address: a sip:/sips: URI (or a tel: URI) with an optional display name, URI parameters,
// URI headers and header parameters. A value object: every getter that hands one out gives a copy.
#pragma once

#include <memory>
#include <string>

#include "enums.hh"
#include "object.hh"

namespace tessaron {

class Address : public Object {
public:
	// Null when the text is neither a SIP/SIPS/tel URI nor a name-addr holding one.
	static std::shared_ptr<Address> parse(const std::string &text);
	~Address() override;

	std::shared_ptr<Address> clone() const;
	bool isValid() const;
	bool isSip() const;
	std::string asString() const;
	std::string asStringUriOnly() const;
	std::string getScheme() const;
	std::string getUsername() const;
	int setUsername(const std::string &username);
	std::string getDomain() const;
	int setDomain(const std::string &domain);
	int getPort() const;
	int setPort(int port);
	std::string getDisplayName() const;
	int setDisplayName(const std::string &displayName);
	TransportType getTransport() const;
	int setTransport(TransportType transport);
	bool getSecure() const;
	void setSecure(bool secure);
	std::string getUriParam(const std::string &name) const;
	void setUriParam(const std::string &name, const std::string &value);
	bool hasUriParam(const std::string &name) const;
	void removeUriParam(const std::string &name);
	std::string getParam(const std::string &name) const;
	void setParam(const std::string &name, const std::string &value);
	bool hasParam(const std::string &name) const;
	std::string getHeader(const std::string &name) const;
	void setHeader(const std::string &name, const std::string &value);
	void clean();
	bool weakEqual(const std::shared_ptr<const Address> &other) const;
	bool equal(const std::shared_ptr<const Address> &other) const;

	struct Impl;
	explicit Address(std::unique_ptr<Impl> impl);

private:
	std::unique_ptr<Impl> mImpl;
};

} // namespace tessaron
