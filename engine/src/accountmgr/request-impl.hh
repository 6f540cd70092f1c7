// Implementation side of AccountManagerServicesRequest: what one request sends (built by
// AccountManagerServices) and how its answer becomes a listener callback.
#pragma once

#include <tessaron/account-manager-services.hh>
#include <tessaron/core.hh>

#include <list>
#include <memory>
#include <string>

namespace tessaron {

class Dictionary;
struct HttpResponse;

struct AccountManagerServicesRequest::Impl {
	using Self = std::shared_ptr<AccountManagerServicesRequest>;

	std::weak_ptr<Core> core;
	Type type = Type::AccountCreationRequestToken;
	std::string method;
	std::string path; // relative to the service's base URL
	std::string body; // JSON; empty for GET and DELETE
	std::string language;
	// The account the request is about (its "From" and its credentials); null for account creation.
	std::shared_ptr<const Address> identity;
	// Why the request cannot be sent (reported at submission), "" when it can.
	std::string invalid;
	bool inFlight = false;

	void send(const Self &self, Core &core, const std::string &url, const std::string &authorization);
	void answer(const Self &self, const std::string &url, const HttpResponse &response, bool authenticated);
	// Answers a digest challenge; false when it cannot be answered.
	bool authenticate(const Self &self, const std::string &url, const HttpResponse &response);
	void succeed(const Self &self, const HttpResponse &response);
	// Queues the error: callbacks never run inside submit().
	void failLater(const Self &self, Core &core, int status, const std::string &message);
	void fail(const Self &self, int status, const std::string &message, std::shared_ptr<const Dictionary> errors);
};

} // namespace tessaron
