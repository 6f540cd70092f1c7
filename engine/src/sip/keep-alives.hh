// Keeps the flows of registrations open (network thread): once a REGISTER got its 2xx, a double CRLF goes to the
// registrar over the same flow every "sip"/"keepalive_period" ms, so that the NATs and firewalls on the way keep
// the binding the registrar reaches us by. Over TCP and TLS the registrar answers each with a CRLF (RFC 5626,
// 4.4.1, through libre); a flow that closes or stops answering is reported, for the registration to be refreshed
// at once over a new one. One flow per registration, named by its Call-ID.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct sip;
struct sip_msg;

namespace tessaron {

class KeepAlives {
public:
	using Failed = std::function<void()>;

	KeepAlives();
	~KeepAlives();
	KeepAlives(const KeepAlives &) = delete;
	KeepAlives &operator=(const KeepAlives &) = delete;

	// Keeps the flow the response msg came by (replacing what key kept before); failed runs in the network
	// thread, once, when that flow fails. periodMs 0: nothing is kept.
	void start(struct sip *sip, const std::string &key, const struct sip_msg *msg, uint32_t periodMs, Failed failed);
	void stop(const std::string &key);
	void clear();

private:
	struct Flow;
	std::map<std::string, std::unique_ptr<Flow>> mFlows;
};

} // namespace tessaron
