#include "nat-network.hh"

#include <atomic>
#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

namespace {
const char *const kHomeAddresses[] = {"", "192.0.2.2", "198.51.100.2"};
const char *const kOutsideAddresses[] = {"", "203.0.113.11", "203.0.113.12"};

std::atomic<int> gNetworks{0};
} // namespace

NatNetwork::NatNetwork() : mPrefix("nt" + std::to_string(::getpid() % 100000) + "x" + std::to_string(gNetworks++)) {
	if (::geteuid() != 0) {
		mWhy = "network namespaces need root (the CI runs the test as root)";
		return;
	}
	mOriginal = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
	const std::string pub = name(Place::Public);
	for (const Place place : {Place::Public, Place::Home1, Place::Home2}) {
		if (!run({"ip", "netns", "add", name(place)})) {
			mWhy = "ip netns add failed: namespaces cannot be made here";
			return;
		}
		mMade.push_back(name(place));
		run({"ip", "-n", name(place), "link", "set", "lo", "up"});
	}
	bool ok = run({"ip", "-n", pub, "link", "add", "br0", "type", "bridge"}) &&
	          run({"ip", "-n", pub, "addr", "add", std::string(kPublicAddress) + "/24", "dev", "br0"}) &&
	          run({"ip", "-n", pub, "link", "set", "br0", "up"}) &&
	          // What the servers send to a home's own address (ICE checks a phone's host candidate through a relay)
	          // is lost on the way, as on the Internet, without an error (coturn ends a whole allocation when a send
	          // to its peer fails). A link to nowhere takes it: its other end has no address and nothing forwards
	          // there.
	          run({"ip", "-n", pub, "link", "add", "void", "type", "veth", "peer", "name", "void-end"}) &&
	          run({"ip", "-n", pub, "link", "set", "void", "arp", "off", "up"}) &&
	          run({"ip", "-n", pub, "link", "set", "void-end", "up"}) &&
	          run({"ip", "-n", pub, "route", "add", "192.0.2.0/24", "dev", "void"}) &&
	          run({"ip", "-n", pub, "route", "add", "198.51.100.0/24", "dev", "void"});
	for (const Place home : {Place::Home1, Place::Home2}) {
		if (!ok) break;
		const int i = static_cast<int>(home);
		const std::string ns = name(home);
		const std::string out = "out" + std::to_string(i);
		// The link out of the home, into the public bridge; the phone's own address inside, which nothing outside
		// has a route to.
		ok = run({"ip", "link", "add", out, "netns", ns, "type", "veth", "peer", "name", "port" + std::to_string(i),
		          "netns", pub}) &&
		     run({"ip", "-n", pub, "link", "set", "port" + std::to_string(i), "master", "br0", "up"}) &&
		     run({"ip", "-n", ns, "addr", "add", std::string(kOutsideAddresses[i]) + "/24", "dev", out}) &&
		     run({"ip", "-n", ns, "link", "set", out, "up"}) &&
		     run({"ip", "-n", ns, "addr", "add", std::string(kHomeAddresses[i]) + "/32", "dev", "lo"}) &&
		     // A socket bound to no address (baresip's media) leaves from the phone's address too, so through the
		     // NAT: else it took the outside one, which the NAT leaves alone.
		     run({"ip", "-n", ns, "route", "replace", "203.0.113.0/24", "dev", out, "src", kHomeAddresses[i]});
		// What leaves from the phone's address is rewritten to the outside one: keeping the port while it is free
		// (endpoint-independent), or a random port per peer (symmetric).
		const std::string rule = std::string("add rule ip nat post ip saddr ") + kHomeAddresses[i] + " oifname " + out +
		                         (home == Place::Home1 ? " masquerade" : " masquerade random");
		// What comes in unasked is dropped, as a home router's firewall does: it leaves no connection behind that
		// would take the port the phone's own packets are about to leave by.
		ok = ok && run({"ip", "netns", "exec", ns, "nft", "add", "table", "ip", "nat"}) &&
		     run({"ip", "netns", "exec", ns, "nft",
		          "add chain ip nat post { type nat hook postrouting priority 100 ; }"}) &&
		     run({"ip", "netns", "exec", ns, "nft", rule}) &&
		     run({"ip", "netns", "exec", ns, "nft", "add chain ip nat in { type filter hook input priority 0 ; }"}) &&
		     run({"ip", "netns", "exec", ns, "nft", "add rule ip nat in iifname " + out + " ct state new drop"});
	}
	if (!ok) {
		mWhy = "the namespaces' links or NAT rules could not be made (ip, nft)";
		return;
	}
	mAvailable = true;
}

NatNetwork::~NatNetwork() {
	leave();
	if (mOriginal >= 0) ::close(mOriginal);
	// Removing a namespace removes its links and rules; the processes the test started there are gone by now.
	for (const auto &ns : mMade)
		run({"ip", "netns", "del", ns});
}

std::string NatNetwork::homeAddress(Place home) {
	return kHomeAddresses[static_cast<int>(home)];
}

std::string NatNetwork::outsideAddress(Place home) {
	return kOutsideAddresses[static_cast<int>(home)];
}

bool NatNetwork::enter(Place place) {
	if (!mAvailable) return false;
	const int fd = ::open(("/run/netns/" + name(place)).c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0) return false;
	const bool entered = ::setns(fd, CLONE_NEWNET) == 0;
	::close(fd);
	return entered;
}

void NatNetwork::leave() {
	if (mOriginal >= 0) ::setns(mOriginal, CLONE_NEWNET);
}

std::string NatNetwork::name(Place place) const {
	static const char *const kNames[] = {"pub", "home1", "home2"};
	return mPrefix + kNames[static_cast<int>(place)];
}

bool NatNetwork::blockUdp(Place home, int port) {
	// Dropped where it arrives, so the sender hears nothing (a filter on its own way out would refuse the send).
	const std::string ns = name(Place::Public);
	return run({"ip", "netns", "exec", ns, "nft", "add", "table", "ip", "blocked"}) &&
	       run({"ip", "netns", "exec", ns, "nft", "add chain ip blocked in { type filter hook input priority 0 ; }"}) &&
	       run({"ip", "netns", "exec", ns, "nft",
	            "add rule ip blocked in ip saddr " + outsideAddress(home) + " udp dport " + std::to_string(port) +
	                " drop"});
}

bool NatNetwork::run(const std::vector<std::string> &argv) {
	const pid_t pid = ::fork();
	if (pid < 0) return false;
	if (pid == 0) {
		// The commands run where the test started, whichever namespace this thread is in.
		if (mOriginal >= 0) ::setns(mOriginal, CLONE_NEWNET);
		const int null = ::open("/dev/null", O_WRONLY);
		if (null >= 0) {
			::dup2(null, STDOUT_FILENO);
			::dup2(null, STDERR_FILENO);
		}
		std::vector<char *> args;
		for (const auto &arg : argv)
			args.push_back(const_cast<char *>(arg.c_str()));
		args.push_back(nullptr);
		::execvp(args[0], args.data());
		::_exit(127);
	}
	int status = 0;
	while (::waitpid(pid, &status, 0) < 0) {
	}
	return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace test
