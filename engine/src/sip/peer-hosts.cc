#include "sip/peer-hosts.hh"

#include <re.h>

namespace tessaron {

namespace {
// The address a host names; false for a name.
bool addressOf(const struct pl &host, struct sa &out) {
	return pl_isset(&host) && sa_set(&out, &host, 0) == 0;
}
} // namespace

std::vector<struct sa> peerHostsOf(const struct sip_msg *msg) {
	std::vector<struct sa> hosts;
	if (!msg) return hosts;
	struct sa host;
	const struct sip_hdr *contact = sip_msg_hdr(msg, SIP_HDR_CONTACT);
	struct sip_addr addr;
	if (contact && sip_addr_decode(&addr, &contact->val) == 0 && addressOf(addr.uri.host, host)) hosts.push_back(host);
	if (!msg->req) return hosts;
	// Applied from the last, the first Via taken is the one the peer wrote.
	const struct sip_hdr *written = sip_msg_hdr_apply(
	    msg, false, SIP_HDR_VIA, [](const struct sip_hdr *, const struct sip_msg *, void *) { return true; }, nullptr);
	struct sip_via via;
	if (written && sip_via_decode(&via, &written->val) == 0) {
		struct pl received;
		if (msg_param_decode(&via.params, "received", &received) == 0 && addressOf(received, host))
			hosts.push_back(host);
		else if (sa_isset(&via.addr, SA_ADDR))
			hosts.push_back(via.addr);
	}
	if (sip_msg_hdr_count(msg, SIP_HDR_VIA) == 1) hosts.push_back(msg->src);
	return hosts;
}

} // namespace tessaron
