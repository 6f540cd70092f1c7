// The conference state a focus sends in its NOTIFYs (RFC 4575 conference-info): the subject, and the users with
// their roles and endpoints. Parsing only; the remote conference applies it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tessaron {

struct ConferenceInfoDocument {
	struct Endpoint {
		std::string entity;
		// "connected", "on-hold", "alerting", "dialing-out", "pending", "disconnecting", "disconnected".
		std::string status;
		bool audio = false;
	};
	struct User {
		std::string entity;
		std::string displayText;
		// "full", "partial" or "deleted".
		std::string state;
		bool admin = false;
		std::vector<Endpoint> endpoints;
	};

	// "full" or "partial".
	std::string state;
	int version = 0;
	std::optional<std::string> subject;
	std::vector<User> users;

	// Null when the text is no conference-info document.
	static std::optional<ConferenceInfoDocument> parse(const std::string &text);
};

} // namespace tessaron
