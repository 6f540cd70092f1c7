// A media relay between two peers on the loopback, for tests of calls over a lossy network: each peer is told
// (through the SDP the registrar rewrites) to send to one of the relay's two ports; the relay forwards what one
// side sends to the other from the opposite port, so that each peer only ever sees the relay, and drops every
// n-th packet of each direction, or changes them on the way (a man in the middle). It may also play the caller's or
// the callee's NAT (their packets then reach the other from a port of their own, on another loopback address when
// asked, and what is sent to the address their SDP names, a private one, is lost), rebind a NAT's port, and lose the
// caller for a while. The first packets forwarded are kept for the tests to look at.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class UdpRelay {
public:
	// dropEvery: 10 drops one packet in ten (0: none). rewrite, when given, may change each packet forwarded (in
	// the relay's thread). callerPort, when known beforehand, is the caller's loopback port: the relay forwards to
	// it before the caller sends anything (a DTLS server sends nothing first).
	explicit UdpRelay(int dropEvery, std::function<void(std::string &packet)> rewrite = nullptr, int callerPort = 0);
	~UdpRelay();
	UdpRelay(const UdpRelay &) = delete;
	UdpRelay &operator=(const UdpRelay &) = delete;

	// Where the callee sends (the port the caller's offer names once rewritten) and where the caller sends.
	int calleeSidePort() const {
		return mPorts[0];
	}
	int callerSidePort() const {
		return mPorts[1];
	}
	// The caller behind a NAT from now on, on host (127.0.0.1, or another loopback address: a host the signalling
	// does not name): its packets reach the callee from the NAT's port, not the one the callee was told to send to;
	// what the callee sends to the NAT's port reaches the caller, what it sends to the other is lost.
	void putCallerBehindNat(const char *host = "127.0.0.1");
	// Likewise the callee: its packets reach the caller from its NAT's port.
	void putCalleeBehindNat(const char *host = "127.0.0.1");
	// The caller's NAT gives it another port on the same host (a rebinding): the former one is gone.
	void rebindCallerNat();
	// The packets that reached the caller's (the callee's) NAT since it last took a port: those the other sends it.
	long toCallerNat() const {
		return mToNat[0];
	}
	long toCalleeNat() const {
		return mToNat[1];
	}
	// The caller's packets are lost while silent (the caller fell silent, as far as the callee knows).
	void silenceCaller(bool silent) {
		mCallerSilent = silent;
	}
	long forwarded() const {
		return mForwarded;
	}
	long dropped() const {
		return mDropped;
	}
	// The peers learnt so far are forgotten: a new call's peers are learnt afresh. The ports of an ended call may
	// be taken by the next one, and forwarding to them could hand a peer its own packets.
	void forgetPeers() {
		mForget = true;
	}
	// The caller's loopback port, known from the next call on before it sends anything: the callee's packets reach
	// it from the first (behind a NAT, they would come whether the caller sent first or not).
	void knowCallerAt(int port) {
		mCallerPort = port;
	}
	// The first 100 packets forwarded, either way, as they were on the wire.
	std::vector<std::string> firstPackets() const;

private:
	void run();
	// The NAT's socket (2: the caller's, 3: the callee's) bound anew on host (the same when null) by the relay's
	// thread, which rebindWanted() does there when asked; true when it did.
	void rebind(int nat, const char *host);
	bool rebindWanted();

	int mFds[4] = {-1, -1, -1, -1};
	int mPorts[4] = {0, 0, 0, 0};
	int mDropEvery;
	std::atomic<int> mCallerPort;
	std::function<void(std::string &packet)> mRewrite;
	std::atomic<long> mForwarded{0};
	std::atomic<long> mDropped{0};
	std::atomic<bool> mStop{false};
	std::atomic<bool> mForget{false};
	std::atomic<bool> mCallerBehindNat{false};
	std::atomic<bool> mCalleeBehindNat{false};
	std::atomic<bool> mCallerSilent{false};
	std::atomic<long> mToNat[2] = {{0}, {0}};
	std::string mNatHosts[2] = {"127.0.0.1", "127.0.0.1"};
	int mRebind = -1; // the NAT socket to bind anew; its host is in mNatHosts
	std::condition_variable mRebound;
	mutable std::mutex mMutex;
	std::vector<std::string> mKept;
	std::thread mThread;
};

} // namespace test
