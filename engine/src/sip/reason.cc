/*
 * Translates SIP statuses into the engine's Reason and picks the SIP status out of a Reason
 * header.
 */
#include "sip/reason.hh"

#include <cstdlib>

#include "sip/header-values.hh"
#include "util/strings.hh"

namespace tessaron {

Reason reasonFromStatus(int code) {
	// Provisional codes and 0 count as no failure too.
	if (code < 300) return Reason::None;
	switch (code) {
		case 301:
			return Reason::MovedPermanently;
		case 401:
		case 407:
			return Reason::Unauthorized;
		case 403:
			return Reason::Forbidden;
		case 404:
		case 604:
			return Reason::NotFound;
		case 408:
			return Reason::NotAnswered;
		case 410:
			return Reason::Gone;
		case 412:
			return Reason::ConditionalRequestFailed;
		case 415:
			return Reason::UnsupportedContent;
		case 422:
			return Reason::SessionIntervalTooSmall;
		case 480:
			return Reason::TemporarilyUnavailable;
		case 484:
			return Reason::AddressIncomplete;
		case 486:
			return Reason::Busy;
		case 488:
		case 606:
			return Reason::NotAcceptable;
		case 489:
			return Reason::BadEvent;
		case 501:
			return Reason::NotImplemented;
		case 502:
			return Reason::BadGateway;
		case 503:
			return Reason::IOError;
		case 504:
			return Reason::ServerTimeout;
		case 600:
			return Reason::DoNotDisturb;
		case 603:
			return Reason::Declined;
		default:
			return Reason::Unknown;
	}
}

// The first item that passes every check wins: "Q.850;cause=16, SIP;cause=486" skips the first for
// its protocol and returns 486.
int sipCause(const std::string &reasonHeader) {
	for (const auto &item : header::splitList(reasonHeader)) {
		const std::string protocol = strings::trim(item.substr(0, item.find(';')));
		if (!strings::equalsNoCase(protocol, "SIP")) continue;
		const std::string cause = header::param(item, "cause");
		// Exactly three digits are required, because atoi would read "48x" as 48 without
		// complaint.
		if (cause.size() != 3 || cause.find_first_not_of("0123456789") != std::string::npos) continue;
		const int code = std::atoi(cause.c_str());
		// Three digits may still lie outside the SIP range, such as 099 or 700; the search then
		// goes on.
		if (code >= 100 && code < 700) return code;
	}
	return 0;
}

} // namespace tessaron
