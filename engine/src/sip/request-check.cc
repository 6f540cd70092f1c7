/*
 * Screens a parsed SIP request and gives the first fault found as text, or an empty string. The
 * order matters: the header loop comes first, so the later steps can use From and CSeq without a
 * null check.
 */
#include "sip/request-check.hh"

#include <re.h>

#include <cstdint>

namespace tessaron {

namespace {
// The decimal value of text when it is digits only and at most max; -1 otherwise.
int64_t boundedNumber(const struct pl &text, int64_t max) {
	// Empty text gives -1, not 0, so a header without a value counts as a fault.
	if (!pl_isset(&text)) return -1;
	int64_t value = 0;
	for (size_t i = 0; i < text.l; ++i) {
		if (text.p[i] < '0' || text.p[i] > '9') return -1;
		value = value * 10 + (text.p[i] - '0');
		// Testing after each digit keeps value far from overflow however long the text is: with
		// max 255, "256" goes 2, 25, 256 and stops.
		if (value > max) return -1;
	}
	return value;
}
} // namespace

std::string requestFault(const struct sip_msg *msg) {
	static const std::pair<enum sip_hdrid, const char *> mandatory[] = {{SIP_HDR_VIA, "Via"},
	                                                                    {SIP_HDR_FROM, "From"},
	                                                                    {SIP_HDR_TO, "To"},
	                                                                    {SIP_HDR_CALL_ID, "Call-ID"},
	                                                                    {SIP_HDR_CSEQ, "CSeq"}};
	for (const auto &header : mandatory)
		if (!sip_msg_hdr(msg, header.first)) return std::string("Missing ") + header.second + " header";
	if (!pl_isset(&msg->from.tag)) return "Missing From tag";

	// libre keeps the CSeq number modulo 2^32: the header's own text is read again.
	struct pl number, method;
	const struct sip_hdr *cseq = sip_msg_hdr(msg, SIP_HDR_CSEQ);
	// The nullptr skips the blanks between number and method; number is read only once the pattern
	// has matched.
	if (re_regex(cseq->val.p, cseq->val.l, "[^ \t\r\n]+[ \t\r\n]+[^ \t\r\n]+", &number, nullptr, &method) != 0 ||
	    boundedNumber(number, INT32_MAX) < 0)
		return "CSeq number out of range";
	if (pl_cmp(&method, &msg->met) != 0) return "CSeq method does not match the request";

	// Max-Forwards may be absent; only a present one is checked.
	if (sip_msg_hdr(msg, SIP_HDR_MAX_FORWARDS) && boundedNumber(msg->maxfwd, 255) < 0)
		return "Max-Forwards out of range";
	if (pl_strcmp(&msg->met, "REGISTER") != 0 && sip_msg_hdr_has_value(msg, SIP_HDR_CONTACT, "*"))
		return "Wildcard Contact outside REGISTER";
	return "";
}

} // namespace tessaron
