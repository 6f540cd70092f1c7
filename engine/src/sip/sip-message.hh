// A copy of a received SIP message, made in the network thread so that the engine thread can read it after
// libre has released the original.
#pragma once

#include <string>
#include <vector>

#include <tessaron/enums.hh>

struct sip_msg;

namespace tessaron {

struct SipHeader {
	std::string name; // full form ("Contact" for "m")
	std::string value;
};

struct SipMessage {
	bool isRequest = false;
	std::string method;     // requests, and the CSeq method of responses
	std::string requestUri; // requests
	std::string requestUser;
	int code = 0; // responses
	std::string reason;
	std::vector<SipHeader> headers;
	std::string body;
	std::string viaReceived;                      // "received" of the top Via, empty when absent
	int viaRport = 0;                             // "rport" of the top Via, 0 when absent
	std::string source;                           // "ip:port" the message came from (the previous hop)
	TransportType transport = TransportType::Udp; // what it came over

	// The first header of that name (case-insensitive, compact forms understood); empty when absent.
	std::string header(const std::string &name) const;
	std::vector<std::string> headerValues(const std::string &name) const;

	// Network thread only.
	static SipMessage copy(const struct sip_msg *msg);
};

// libre's transport (an enum sip_transp) as the engine names it.
TransportType transportOf(int libreTransport);

} // namespace tessaron
