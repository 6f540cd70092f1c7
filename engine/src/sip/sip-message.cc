/*
 * Turns a decoded libre message into plain strings that outlive it, and looks headers up by name.
 * copy() stores each header name in its full form, and the two lookups expand and lower-case the
 * name they are asked for, so either spelling finds the header. transportOf() gives the transport
 * in the engine's terms.
 */
#include "sip/sip-message.hh"

#include <re.h>

#include "util/pl-text.hh"
#include "util/strings.hh"

namespace tessaron {

namespace {
using strings::lower;

// RFC 3261 compact header names.
std::string fullName(const std::string &name) {
	static const std::pair<const char *, const char *> compact[] = {
	    {"m", "Contact"},  {"f", "From"},         {"t", "To"},
	    {"i", "Call-ID"},  {"c", "Content-Type"}, {"l", "Content-Length"},
	    {"v", "Via"},      {"k", "Supported"},    {"e", "Content-Encoding"},
	    {"s", "Subject"},  {"o", "Event"},        {"u", "Allow-Events"},
	    {"r", "Refer-To"}, {"b", "Referred-By"},  {"x", "Session-Expires"}};
	// Compact names have one letter, so longer names skip the table; "M" gives "Contact", and a
	// letter not listed comes back unchanged.
	if (name.size() == 1)
		for (const auto &entry : compact)
			if (lower(name) == entry.first) return entry.second;
	return name;
}
} // namespace

std::string SipMessage::header(const std::string &name) const {
	const std::string wanted = lower(fullName(name));
	for (const auto &h : headers)
		if (lower(h.name) == wanted) return h.value;
	return "";
}

std::vector<std::string> SipMessage::headerValues(const std::string &name) const {
	const std::string wanted = lower(fullName(name));
	std::vector<std::string> values;
	for (const auto &h : headers)
		if (lower(h.name) == wanted) values.push_back(h.value);
	return values;
}

SipMessage SipMessage::copy(const struct sip_msg *msg) {
	SipMessage copy;
	copy.isRequest = msg->req;
	// A response has no method of its own; its CSeq names the request it answers.
	copy.method = msg->req ? plText(msg->met) : plText(msg->cseq.met);
	copy.requestUri = plText(msg->ruri);
	copy.requestUser = plText(msg->uri.user);
	copy.code = msg->scode;
	copy.reason = plText(msg->reason);
	for (struct le *le = list_head(&msg->hdrl); le; le = le->next) {
		const auto *hdr = static_cast<const struct sip_hdr *>(le->data);
		copy.headers.push_back({fullName(plText(hdr->name)), plText(hdr->val)});
	}
	// Decoding leaves the read position after the headers, so what remains is the body.
	if (msg->mb) copy.body.assign(reinterpret_cast<const char *>(mbuf_buf(msg->mb)), mbuf_get_left(msg->mb));
	struct pl value;
	if (msg_param_decode(&msg->via.params, "received", &value) == 0) copy.viaReceived = plText(value);
	// A bare rport, as a client first sends it, leaves 0 as well.
	if (msg_param_decode(&msg->via.params, "rport", &value) == 0) copy.viaRport = static_cast<int>(pl_u32(&value));
	char source[64];
	if (re_snprintf(source, sizeof source, "%J", &msg->src) > 0) copy.source = source;
	copy.transport = transportOf(msg->tp);
	return copy;
}

TransportType transportOf(int tp) {
	return tp == SIP_TRANSP_TCP ? TransportType::Tcp : tp == SIP_TRANSP_TLS ? TransportType::Tls : TransportType::Udp;
}

} // namespace tessaron
