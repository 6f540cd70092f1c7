// What the services behind the API objects (the accounts and their auth infos, the sound devices, the payload types)
// use of their core besides what the protocol code uses: the HTTP worker, the core their objects belong to, the core's
// listeners, the engine-thread check and the write of the configuration. Core::Impl hands this view down, so that
// these services reach neither the other services nor the core's own state.
#pragma once

#include <functional>
#include <memory>

#include <tessaron/core.hh>

#include "core/protocol-context.hh"
#include "net/http-worker.hh"

namespace tessaron {

struct ServiceContext {
	using ListenerCall = std::function<void(const std::shared_ptr<CoreListener> &, const std::shared_ptr<Core> &)>;

	const ProtocolContext &protocol;
	HttpWorker &http;
	const std::weak_ptr<Core> &self;
	// Queues a notification of every core listener, run by the next iterate().
	std::function<void(ListenerCall)> notify;
	// An API call made from another thread than the engine thread (Core::Impl::checkThread).
	std::function<void(const char *method)> checkThread;
	// The engine changed one of its own sections (Core::Impl::markConfigChanged).
	std::function<void()> configChanged;

	std::shared_ptr<Core> core() const {
		return self.lock();
	}
	Config::Impl &cfg() const {
		return protocol.cfg();
	}
};

} // namespace tessaron
