// Two homes behind NATs and a public network between them, made for one test in network namespaces of its own
// (root only) and removed with everything in them when the object goes, also when the test fails:
//   public  203.0.113.1/24 on a bridge, where the servers run (kamailio, coturn);
//   home 1  the phone at 192.0.2.2, leaving as 203.0.113.11 through an endpoint-independent NAT (masquerade);
//   home 2  the phone at 198.51.100.2, leaving as 203.0.113.12 through a symmetric NAT (a new random port for
//           every peer).
// Both NATs drop what comes in from outside on no connection the phone opened.
// Only documentation addresses, no route out of the test's namespaces. The names carry the process id and a
// counter, so that tests running at once do not meet.
#pragma once

#include <string>
#include <vector>

namespace test {

class NatNetwork {
public:
	enum class Place { Public = 0, Home1 = 1, Home2 = 2 };
	static constexpr const char *kPublicAddress = "203.0.113.1";

	NatNetwork();
	~NatNetwork();
	NatNetwork(const NatNetwork &) = delete;
	NatNetwork &operator=(const NatNetwork &) = delete;

	// False when the namespaces could not be made (not root, no ip or nft): why() says why.
	bool available() const {
		return mAvailable;
	}
	const std::string &why() const {
		return mWhy;
	}
	// The address a phone at home binds to, and the one its NAT gives it outside.
	static std::string homeAddress(Place home);
	static std::string outsideAddress(Place home);

	// Moves the calling thread into the place (the threads and processes it starts afterwards stay there);
	// false when it could not.
	bool enter(Place place);
	// Back to where the thread was when the network was made.
	void leave();
	// UDP from the home to that port of the public network is dropped (a network that lets only TCP through there;
	// once per network).
	bool blockUdp(Place home, int port);

private:
	bool run(const std::vector<std::string> &argv);
	std::string name(Place place) const;

	bool mAvailable = false;
	std::string mWhy;
	std::string mPrefix;
	std::vector<std::string> mMade; // namespaces made, removed at the end
	int mOriginal = -1;             // the namespace the test started in
};

} // namespace test
