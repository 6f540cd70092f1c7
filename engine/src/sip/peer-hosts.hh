// The hosts a SIP message of the peer names as the peer's own, which its media may come from (see SourceLatch):
// its Contact's host; of a request, also the host the first proxy saw it come from (the received of the Via the
// peer wrote, the last of them, else that Via's sent-by), and its source when no proxy is between (one Via). Hosts
// given as names are left out (they are not looked up). A response names its Contact's alone: its Vias are ours,
// and its source is the last proxy's.
#pragma once

#include <vector>

struct sa;
struct sip_msg;

namespace tessaron {

std::vector<struct sa> peerHostsOf(const struct sip_msg *msg);

} // namespace tessaron
