// What the protocol code (the SIP stack and what goes through it: registrations, subscriptions, publications, the
// presence agent, the INVITE sessions) uses of its core. Core::Impl owns each piece and hands this view down, so
// that the protocol code sees neither the API objects nor the other services of the core.
#pragma once

#include <memory>
#include <string>

#include "config/config-impl.hh"
#include "core/event-queue.hh"
#include "core/timers.hh"
#include "net/net-loop.hh"

namespace tessaron {

struct ProtocolContext {
	// The network loop; null while the core is stopped.
	const std::shared_ptr<NetLoop> &net;
	// Engine-thread timers, run by iterate().
	Timers &timers;
	// What the network thread hands to the engine thread.
	EventQueue &events;
	const std::shared_ptr<Config> &config;
	// As the application set them: the User-Agent of our requests, the root CA file of TLS connections.
	const std::string &userAgent;
	const std::string &rootCa;

	Config::Impl &cfg() const {
		return config->impl();
	}
};

} // namespace tessaron
