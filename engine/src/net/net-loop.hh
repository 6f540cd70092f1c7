// The network thread "tsr-net": one per process, shared by the started cores. It runs libre's loop and owns
// every libre object; other threads reach it only through post() and call().
#pragma once

#include <functional>
#include <memory>

namespace tessaron {

class NetLoop {
public:
	// Starts the thread when no started core holds it yet; the last holder's release stops it.
	static std::shared_ptr<NetLoop> acquire();
	~NetLoop();

	// Runs fn in the network thread, later.
	void post(std::function<void()> fn);
	// Runs fn in the network thread and waits for it. Never from the network thread itself.
	void call(const std::function<void()> &fn);
	bool isNetworkThread() const;

	// Runs fn in the network thread when the loop stops, before libre is released (last chance to free
	// libre objects).
	void addShutdownHook(std::function<void()> fn);

	struct Impl;

private:
	NetLoop();
	std::unique_ptr<Impl> mImpl;
};

} // namespace tessaron
