// What every incoming request must show before anything answers it: the headers each request carries, a From
// tag, a CSeq of the request's own method with a number below 2^31, a Max-Forwards of 0 to 255, and a wildcard
// Contact only in a REGISTER. A request that fails is refused with 400 and the fault as the reason phrase.
#pragma once

#include <string>

struct sip_msg;

namespace tessaron {

// The fault of the request, worded as a reason phrase; empty when it has none. Network thread.
std::string requestFault(const struct sip_msg *msg);

} // namespace tessaron
